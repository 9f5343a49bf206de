/*
 * Writes stamped lines to stderr only while HALVESSA_GUI_TRACE is set to something non-empty. The
 * first line written also adds a global mouse listener, which logs presses, releases and entries.
 * Where the binary defines the X-event hook, it is handed the same writer. enabled() reads the
 * variable once; line() checks it, starts tracing once, then writes.
 */
#include "support/GuiTrace.h"

#include <cstdio>
#include <typeinfo>

// Defined by the GUI test binary, which may read JUCE's X declarations; absent elsewhere.
extern "C" void halvessaTraceJuceXEvents (void (*log) (const char*)) __attribute__ ((weak));

namespace GuiTrace
{
namespace
{
    void write (const juce::String& text)
    {
        std::fprintf (stderr, "[trace %u] %s\n", juce::Time::getMillisecondCounter(), text.toRawUTF8());
    }

    struct MouseTrace : juce::MouseListener
    {
        static juce::String describe (const juce::MouseEvent& e)
        {
            juce::String path;
            // Each step prepends the component's type name, plus its name in parentheses when set,
            // so the '/'-joined path reads outermost first.
            for (auto* c = e.eventComponent; c != nullptr; c = c->getParentComponent())
                path = juce::String (typeid (*c).name()) + (c->getName().isNotEmpty() ? "(" + c->getName() + ")" : juce::String())
                     + (path.isEmpty() ? "" : "/") + path;
            return path + " at " + e.getScreenPosition().toString() + ", clicks " + juce::String (e.getNumberOfClicks())
                 + ", event time " + juce::String (e.eventTime.toMilliseconds());
        }

        void mouseDown (const juce::MouseEvent& e) override { write ("mouseDown " + describe (e)); }
        void mouseUp (const juce::MouseEvent& e) override { write ("mouseUp " + describe (e)); }
        void mouseEnter (const juce::MouseEvent& e) override { write ("mouseEnter " + describe (e)); }
    };

    void startOnce()
    {
        static bool started = false;
        if (started)
            return;
        started = true;
        static MouseTrace mouse;
        juce::Desktop::getInstance().addGlobalMouseListener (&mouse);
        // The weak declaration leaves this null in binaries that do not define the hook, so X
        // tracing is skipped there.
        if (halvessaTraceJuceXEvents != nullptr)
            halvessaTraceJuceXEvents ([] (const char* text) { write (text); });
    }
}

bool enabled()
{
    // Read on the first call only; later changes to the variable are not seen.
    static const bool on = juce::SystemStats::getEnvironmentVariable ("HALVESSA_GUI_TRACE", {}).isNotEmpty();
    return on;
}

void line (const juce::String& text)
{
    if (! enabled())
        return;
    startOnce();
    write (text);
}
}
