#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps JUCE 7.0.5's X11 input from waiting for the next event.

    JUCE reads the X connection when its socket becomes readable. Its own calls that wait for an
    answer from the X server (the check for finished paints after each repaint, window queries)
    read whatever has arrived meanwhile into Xlib's queue too; a click or a key that lands there
    leaves the socket empty, and JUCE does not look at the queue again until more arrives. A
    click made with a still mouse, or a key, then does nothing until the pointer moves or another
    key goes down.

    Every few milliseconds this looks at Xlib's queue; when events wait there it sends JUCE's
    hidden message window an empty message through the server, whose arrival wakes JUCE's
    reader, which takes the whole queue. One per process, shared by every editor
    (juce::SharedResourcePointer). Message thread. Does nothing without an X display. */
class PendingXEvents : private juce::Timer
{
public:
    PendingXEvents();
    ~PendingXEvents() override;

    /** How long an event may wait in the queue unseen, at most. */
    static constexpr int checkIntervalMs = 10;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PendingXEvents)
};
