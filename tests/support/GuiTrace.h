#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the GUI harness sent and what reached the windows, on stderr, when HALVESSA_GUI_TRACE
    is set: each xdotool call, the mouse presses, releases and entries JUCE handed to components,
    and in the GUI test binary the X events JUCE read (tests/gui/JuceXDisplay.cpp), each with the
    millisecond counter. ctest shows it for a test that fails:

        HALVESSA_GUI_TRACE=1 tools/with-display.sh ctest --test-dir build/release -L gui --output-on-failure

    A click that never arrived, one that arrived late or at another component tell apart there. */
namespace GuiTrace
{
    bool enabled();

    /** One line, stamped; starts the tracing of mouse events on first use. */
    void line (const juce::String& text);
}
