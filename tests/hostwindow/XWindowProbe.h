#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

/** Reads windows of another X client (a host) on a display of the test's own: the window tree,
    each window's place on the screen, and what it shows. Own connection; any thread. */
class XWindowProbe
{
public:
    using WindowId = unsigned long;

    struct WindowInfo
    {
        WindowId id = 0;
        juce::String name;
        juce::Rectangle<int> screenBounds; // on the root window
        bool viewable = false;
        std::vector<WindowInfo> children;
    };

    explicit XWindowProbe (const juce::String& displayName);
    ~XWindowProbe();

    bool isConnected() const;

    /** The top-level window (a direct child of the root, or of a window manager's frame) whose
        name is the given one; 0 when there is none. */
    WindowId findTopLevel (const juce::String& name);

    /** The window and all its descendants. */
    WindowInfo describe (WindowId window);

    juce::Rectangle<int> getScreenBounds (WindowId window);

    /** What the window shows, as the X server holds it (the window must be mapped). */
    juce::Image capture (WindowId window);
    /** The same, read over a connection of the caller's (a ::Display*). */
    static juce::Image capture (void* display, WindowId window);

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
