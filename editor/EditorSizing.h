#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** The editor window's size rules as plain arithmetic, so they can be checked without a window.
    Heights map the 1154-unit canvas; widths are given in half-canvas units against a design
    height of 577: 285 for the panel alone, 720 while the preset browser is open. The window
    never grows past 90 % of the user area of the display that holds it; when no display can be
    found (no X server, or a host that reports none) there is no display limit at all, rather
    than a limit of zero. */
namespace EditorSizing
{
    inline constexpr double designHeight = 577.0;
    inline constexpr double normalWidthUnits = 285.0;
    inline constexpr double expandedWidthUnits = 720.0;
    inline constexpr float displayShare = 0.9f;

    /** JUCE's own "no maximum" for a constrainer. */
    inline constexpr int unlimitedPixels = 0x3fffffff;

    /** The user area (without task bars) of the display holding the editor, or nothing. */
    using DisplayArea = std::optional<juce::Rectangle<int>>;

    /** Finds the display area for an editor; tests install their own displays. */
    using DisplayLookup = std::function<DisplayArea (const juce::Component& editor)>;

    /** The desktop's displays: the one holding the editor's screen bounds while it shows, else
        the one nearest the mouse, else the main one, else the bounding box of all of them. An
        area smaller than one pixel counts as none. Message thread. */
    DisplayArea findDesktopDisplayArea (const juce::Component& editor);

    /** Width units of the window for the layout: 720 with the browser, else 285. */
    double widthUnits (bool expanded) noexcept;

    /** The panel's width in pixels for a window height: round (height / 1154 x 570), halves to
        even. */
    int panelWidthForHeight (int height) noexcept;

    /** The window size for a requested panel width w: (w, w / 285 x 577), or (285, the previous
        design height) for w <= 0, shrunk with its aspect ratio to fit 90 % of the display. */
    juce::Point<int> sizeForWidth (double width, double previousDesignHeight, const DisplayArea& display) noexcept;

    struct Limits
    {
        int minWidth = 0, minHeight = 0, maxWidth = unlimitedPixels, maxHeight = unlimitedPixels;
    };

    /** Resize limits: at least half the design size, at most 90 % of the display. */
    Limits resizeLimits (bool expanded, const DisplayArea& display) noexcept;

    /** The size a window of the given size takes after the display's limits changed, or nothing
        when it may stay as it is. */
    std::optional<juce::Point<int>> fittedSize (juce::Point<int> current, bool expanded,
                                                const Limits& limits, const DisplayArea& display) noexcept;

    /** The window size after the browser opened or closed: the height kept, the width in the
        new aspect ratio. */
    juce::Point<int> sizeForLayout (int height, bool expanded) noexcept;

    /** The height the layout takes in a window of any shape: hosts size the window themselves
        (a toolbar wider than the panel, a window that stays wide after the browser closed), so
        the layout keeps its aspect ratio at the largest height whose width fits, anchored top
        left. A window of the layout's own shape gets its whole height. */
    int layoutHeightFor (juce::Point<int> window, bool expanded) noexcept;
}
