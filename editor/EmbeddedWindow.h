#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Linux hosts embed the editor's native window in an X11 window of their own: suil's GTK
    wrappers (jalv, Ardour's LV2 window) and Ardour's VST3 window. What JUCE 7.0.5 leaves
    wrong there is put right on that native window, and only there:

    - The natural size. suil reads a window's natural size from its base size hint and, when
      there is none, keeps the size the window first had; its minimum is the size last asked
      for. JUCE writes no base size, so once the browser had opened the minimum exceeded the
      natural size. The window always carries the layout's own size as its base size, also in
      every hint JUCE writes, so the sizes a host reads agree. No minimum or maximum is written:
      suil's GTK 2 wrapper would keep a window from growing to a minimum, and the window fills
      whatever the host gives it.
    - The host's container. A host may size the window it holds ours in and leave ours smaller
      (Ardour's LV2 window, wider than the panel for its toolbar): the rest of it showed
      whatever lay behind. Ours then grows into the room left from where it sits (a host may
      place it below a toolbar of its own), and the editor lays the panel out in it.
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
    /** The natural size comes from the editor; nothing happens while disabled (the standalone
        app, whose window is its own). */
    EmbeddedWindow (juce::Component& editor, std::function<juce::Point<int>()> naturalSize);
    ~EmbeddedWindow();

    void setEnabled (bool shouldBeEnabled);

    /** After the editor joined or left a window: follows the window a plug-in wrapper put it in. */
    void update();

    /** After the layout changed shape: writes the natural size again when it changed. */
    void refreshHints();

    /** From the editor's display check: grows the window to the room the host's container
        leaves it from where it sits (the container's size less the window's position) when that
        is larger than the window in both directions. */
    void fillHostContainer();

    /** The natural size last written, for tests; (0, 0) before the first. */
    juce::Point<int> getWrittenNaturalSize() const { return writtenNaturalSize; }

private:
    void detach();

    juce::Component& editor;
    std::function<juce::Point<int>()> naturalSizeSource;
    bool enabled = false;
    void* nativeWindow = nullptr; // the wrapper's window: its focus events off, its hints kept
    juce::Point<int> writtenNaturalSize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedWindow)
};
