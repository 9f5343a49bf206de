// JUCE's own X11 connection and symbols. Must come before the first JUCE include of this file
// (and keeps this file out of precompiled headers).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/PendingXEvents.h"

#if JUCE_LINUX || JUCE_BSD
namespace juce
{
    // The hidden window JUCE owns for its own messages; its reader drops what arrives there.
    extern ::Window juce_messageWindowHandle;
}
#endif

PendingXEvents::PendingXEvents()
{
   #if JUCE_LINUX || JUCE_BSD
    startTimer (checkIntervalMs);
   #endif
}

PendingXEvents::~PendingXEvents()
{
    stopTimer();
}

void PendingXEvents::timerCallback()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr || juce::juce_messageWindowHandle == 0)
        return;

    auto& x = *juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    // QueuedAlready: only what Xlib holds, no reading from the connection and no round trip.
    if (x.xEventsQueued (display, QueuedAlready) == 0)
        return;

    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.display = display;
    wake.xclient.window = juce::juce_messageWindowHandle;
    wake.xclient.format = 32;
    // No event mask: the server hands it to the window's owner, JUCE's own connection.
    x.xSendEvent (display, juce::juce_messageWindowHandle, False, NoEventMask, &wake);
    x.xFlush (display);
   #endif
}
