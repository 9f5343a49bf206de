#pragma once

#include "editor/ThemePalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The state the product keeps for the whole process rather than per instance: the current
    palette and the hooks an open editor installs (palette refresh, tooltips on), the desktop's
    default look-and-feel, the tooltip mode, the global theme (its file and the cached value),
    the bank's rename hook and the storage notices (none waiting after a test). A guard saves it when made and puts it back when destroyed,
    so whatever runs in between leaves it as it found it. The shared test main wraps every test
    of every test executable in one (installForEveryTest); a test that wants the state back
    part-way through makes one of its own. Message thread. */
class ProcessStateGuard
{
public:
    ProcessStateGuard();
    ~ProcessStateGuard();

    /** What differs now from when the guard was made, one word a piece (empty when nothing). */
    juce::StringArray changes() const;

    /** Registers a GoogleTest listener that wraps each test in a guard. Call once, after
        InitGoogleTest and before the tests run. */
    static void installForEveryTest();

private:
    ThemePalette palette;
    std::function<void()> paletteRefresh;
    std::function<bool()> tooltipsEnabled;
    bool desktopInUse = false;
    juce::WeakReference<juce::LookAndFeel> defaultLookAndFeel;
    int tooltipMode = 1;
    bool hadThemeFile = false;
    juce::String themeFileText;
    std::function<void (const juce::File&, const juce::File&)> beforeRename;
    int desktopWindows = 0;

    JUCE_DECLARE_NON_COPYABLE (ProcessStateGuard)
};
