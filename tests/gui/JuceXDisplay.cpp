// Gives tests JUCE's own X display connection, a way to make Xlib read everything pending on it
// into its queue, and a trace of selected X events as JUCE reads them. The trace swaps the
// xNextEvent entry in JUCE's X11Symbols table for nextEventTraced. That wrapper calls the saved
// original, formats the event with describe and hands any non-empty line to the logger.
// halvessaTraceJuceXEvents installs the wrapper on its first call; later calls only change the
// logger, and a null logger silences output while the wrapper stays installed.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1 // before any JUCE header: declares JUCE's X window system

#include "gui/JuceXDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

void* getJuceXDisplay()
{
    return juce::XWindowSystem::getInstance()->getDisplay();
}

void readJuceXConnectionAhead()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    // XSync makes a full round trip to the server, and with False any events that arrive meanwhile
    // stay in Xlib's queue rather than being discarded, so JUCE's next read finds them there
    // instead of on the socket.
    juce::X11Symbols::getInstance()->xSync (display, False);
}

//==============================================================================
// The X events JUCE reads, for support/GuiTrace.h: JUCE reads its connection through its own
// table of Xlib functions, and the entry for XNextEvent is wrapped.
#include <cstdio>

namespace
{
    constexpr int keyPressType = 2; // X's KeyPress, a name JUCE's headers take for a class of their own

    using NextEvent = int (*) (::Display*, XEvent*);
    // The original table entry, saved at install time; while it is null the wrapper is not
    // installed, which is also what guards against wrapping twice.
    NextEvent jucesNextEvent = nullptr;
    // May be null: events then pass through to JUCE with nothing logged.
    void (*traceLine) (const char*) = nullptr;

    // Types not listed here get an empty line, which nextEventTraced takes as "skip"; snprintf
    // cuts any line longer than size and always terminates it.
    void describe (const XEvent& e, char* line, size_t size)
    {
        switch (e.type)
        {
            case ButtonPress:
            case ButtonRelease:
                std::snprintf (line, size, "X %s window %lu at %d,%d (screen %d,%d) button %u, server time %lu",
                               e.type == ButtonPress ? "ButtonPress" : "ButtonRelease", e.xbutton.window, e.xbutton.x, e.xbutton.y,
                               e.xbutton.x_root, e.xbutton.y_root, e.xbutton.button, e.xbutton.time);
                break;
            case EnterNotify:
            case LeaveNotify:
                std::snprintf (line, size, "X %s window %lu at %d,%d (screen %d,%d) mode %d, server time %lu",
                               e.type == EnterNotify ? "EnterNotify" : "LeaveNotify", e.xcrossing.window, e.xcrossing.x,
                               e.xcrossing.y, e.xcrossing.x_root, e.xcrossing.y_root, e.xcrossing.mode, e.xcrossing.time);
                break;
            case keyPressType:
            case KeyRelease:
                std::snprintf (line, size, "X %s window %lu keycode %u state %u, server time %lu",
                               e.type == KeyRelease ? "KeyRelease" : "KeyPress", e.xkey.window, e.xkey.keycode, e.xkey.state, e.xkey.time);
                break;
            case FocusIn:
            case FocusOut:
                std::snprintf (line, size, "X %s window %lu mode %d detail %d", e.type == FocusIn ? "FocusIn" : "FocusOut",
                               e.xfocus.window, e.xfocus.mode, e.xfocus.detail);
                break;
            case ConfigureNotify:
                std::snprintf (line, size, "X ConfigureNotify window %lu at %d,%d size %dx%d", e.xconfigure.window,
                               e.xconfigure.x, e.xconfigure.y, e.xconfigure.width, e.xconfigure.height);
                break;
            case MapNotify:
            case UnmapNotify:
                std::snprintf (line, size, "X %s window %lu", e.type == MapNotify ? "MapNotify" : "UnmapNotify", e.xany.window);
                break;
            default:
                line[0] = 0;
                break;
        }
    }

    int nextEventTraced (::Display* display, XEvent* event)
    {
        // The original runs first so the event is filled before it is described, and its result is
        // returned unchanged, so JUCE sees the same behaviour with or without the trace.
        const int result = jucesNextEvent (display, event);
        char line[256];
        describe (*event, line, sizeof line);
        if (line[0] != 0 && traceLine != nullptr)
            traceLine (line);
        return result;
    }
}

extern "C" void halvessaTraceJuceXEvents (void (*log) (const char*))
{
    auto* symbols = juce::X11Symbols::getInstance();
    // Only the first call swaps; a second swap would save nextEventTraced as the original and make
    // it call itself without end.
    if (jucesNextEvent == nullptr)
    {
        jucesNextEvent = symbols->xNextEvent;
        symbols->xNextEvent = nextEventTraced;
    }
    // Replaced on every call, so the latest logger wins; passing null stops output.
    traceLine = log;
}
