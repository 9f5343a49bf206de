#pragma once

#include "support/WaitDeadline.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** Drives real windows for the GUI tests: puts a component (usually the built editor) on the
    X display as a top-level window, sends it real X pointer and key events through xdotool, and
    writes screenshots into the build tree. Needs an X server with a window manager
    (tools/with-display.sh); GUI tests skip themselves when isAvailable() is false.

    xdotool runs as a child process with an argument vector (never a shell) while JUCE's message
    loop keeps running, so the window answers the events as they arrive. GUI tests share one
    pointer and one keyboard focus: ctest runs them one at a time (RESOURCE_LOCK in
    cmake/Tests.cmake).

    Typical use:

        GuiHarness::DesktopWindow window (*editor);          // shown, mapped and focused
        GuiHarness::XInput input;
        input.click (menuButton);                            // centre of a component
        input.key ("Down");  input.key ("Return");
        EXPECT_TRUE (GuiHarness::waitFor ([&] { return something; }));
        GuiHarness::writeScreenshot (*editor, "editor-open-menu-dark-285");
*/
namespace GuiHarness
{
    /** A display, and xdotool and xprop (x11-utils) on the PATH. */
    bool isAvailable();

    /** How long a wait gives its condition unless told otherwise (support/WaitDeadline.h says why
        it is long). */
    constexpr int defaultTimeoutMs = WaitDeadline::defaultMs;

    /** Pumps the message loop until the condition holds or the time is up; the last answer. */
    bool waitFor (const std::function<bool()>& condition, int timeoutMs = defaultTimeoutMs);

    /** Pumps the message loop for a while, so timers and repaints run. */
    void pump (int milliseconds);

    /** Pumps the message loop until a short pump comes back on time: whatever the window's first
        paint does (decoding artwork) is done, so events sent next are answered promptly. */
    void settle();

    /** A component shown as a top-level window on the display; taken off the desktop again on
        destruction (the component itself stays alive). */
    class DesktopWindow
    {
    public:
        explicit DesktopWindow (juce::Component& content, juce::Point<int> topLeft = { 40, 40 });
        ~DesktopWindow();

        /** The X window id, for xdotool. */
        unsigned long getWindowId() const;

        /** True once the window is on screen, has the keyboard focus and has painted. */
        bool isReady() const { return ready; }

        /** The window's size as the X server reports it. */
        juce::Rectangle<int> getXGeometry() const;

        juce::Component& getContent() const { return content; }

    private:
        juce::Component& content;
        bool ready = false;
    };

    /** Real pointer and key events through xdotool. Positions are component-local logical
        pixels and are converted to the display's physical pixels. Each call returns whether
        xdotool succeeded, then lets the message loop handle the events. */
    class XInput
    {
    public:
        bool moveTo (juce::Component& target, juce::Point<int> local);
        bool moveTo (juce::Component& target) { return moveTo (target, target.getLocalBounds().getCentre()); }

        bool click (juce::Component& target, juce::Point<int> local, int button = 1);
        bool click (juce::Component& target) { return click (target, target.getLocalBounds().getCentre()); }

        /** Press at from, move there in a few steps, release at to. */
        bool drag (juce::Component& target, juce::Point<int> from, juce::Point<int> to, int button = 1);

        /** X key names as xdotool knows them: "Down", "Return", "Escape", "ctrl+a". The keys go
            to the window that has the keyboard focus; focus(...) first when in doubt. */
        bool key (const juce::String& keyName);
        bool type (const juce::String& text);

        /** Gives the window the keyboard focus and waits until the X server confirms it; also
            for a window the code under test opened itself (a dialog). */
        bool focus (const DesktopWindow& window);
        bool focus (juce::Component& onDesktop);

        /** Any other xdotool command; the output lands in lastOutput. */
        bool run (const juce::StringArray& arguments, int timeoutMs = defaultTimeoutMs);

        juce::String lastOutput;

    private:
        static juce::Point<int> toPhysicalScreen (juce::Component& target, juce::Point<int> local);
    };

    /** The folder screenshots go to: <build>/screenshots. */
    juce::File getScreenshotFolder();

    /** Renders the component with its children (as it shows on screen) into
        <build>/screenshots/<name>.png and returns the file. */
    juce::File writeScreenshot (juce::Component& component, const juce::String& name);

    /** Writes a picture taken otherwise (another program's window) the same way. */
    juce::File writeScreenshot (const juce::Image& image, const juce::String& name);
}
