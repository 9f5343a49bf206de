#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Linux hosts embed the editor's native window in an X11 window of their own: suil's GTK
    wrappers (jalv, Ardour's LV2 window) and Ardour's VST3 window. Two things JUCE 7.0.5 leaves
    wrong there are put right on that native window, and only there:

    - Size hints. JUCE writes no minimum or natural size, so suil takes the natural size from the
      window's first size and the minimum from the last resize request: once the browser had
      opened, the minimum exceeded the natural size and the host window could not follow the
      editor back. The window always carries the editor's minimum and its layout's own size,
      also in every hint JUCE writes, so what the host reads never contradicts itself.
    - Keyboard focus. A click into the window makes the window manager and the host's toolkit
      pass the X focus to the host window and back. JUCE answers the focus coming back by handing
      the keyboard to whatever had it before the click, so the field just clicked loses it and
      typing goes nowhere. JUCE is not told of X focus changes on the embedded window: a click
      still takes the X focus (JUCE brings the window to the front on every click), and keys the
      host forwards reach the component that was clicked last.

    Message thread only. */
class EmbeddedWindow
{
public:
    struct Hints
    {
        juce::Point<int> minimum, natural;
    };

    /** The hints come from the editor; nothing happens while disabled (the standalone app, a
        window of a test's own). */
    EmbeddedWindow (juce::Component& editor, std::function<Hints()> hints);
    ~EmbeddedWindow();

    void setEnabled (bool shouldBeEnabled);

    /** After the editor joined or left a window: follows its top-level component. */
    void update();

    /** After the layout changed shape: writes the hints again. */
    void refreshHints();

    /** The hints last written, for tests; empty before the first. */
    Hints getLastHints() const { return lastHints; }

private:
    void detach();

    juce::Component& editor;
    std::function<Hints()> hintsSource;
    bool enabled = false;
    void* nativeWindow = nullptr; // the top-level's window: focus events off, hints kept
    Hints lastHints;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedWindow)
};
