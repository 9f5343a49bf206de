/*
 * Plain functions over display areas and window sizes. findDesktopDisplayArea is the only one that
 * touches the desktop. Its result feeds sizeForWidth, resizeLimits and fittedSize, which cap sizes
 * at 90 % of the area. sizeForLayout and layoutHeightFor convert between height and width through
 * the current layout's width units.
 */
#include "editor/EditorSizing.h"

#include <algorithm>
#include <cmath>

namespace EditorSizing
{
namespace
{
    constexpr double canvasHeight = 2.0 * designHeight; // 1154
    constexpr double canvasWidth = 2.0 * normalWidthUnits; // 570

    DisplayArea usable (juce::Rectangle<int> area)
    {
        // A zero or negative side would give a 90 % limit of zero or less, so it counts as no
        // display.
        if (area.getWidth() < 1 || area.getHeight() < 1)
            return std::nullopt;
        return area;
    }

    float limitOf (int displayLength) noexcept { return displayShare * (float) displayLength; }
}

DisplayArea findDesktopDisplayArea (const juce::Component& editor)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // Without any display even asking where the mouse is would reach a missing X connection.
    if (displays.displays.isEmpty())
        return std::nullopt;

    const juce::Displays::Display* display = nullptr;
    // An editor not yet on screen has no bounds to locate, so the mouse position picks the display
    // instead.
    const auto screenBounds = editor.isShowing() ? editor.getScreenBounds() : juce::Rectangle<int>();
    if (! screenBounds.isEmpty())
        display = displays.getDisplayForRect (screenBounds);
    else
        display = displays.getDisplayForPoint (juce::Desktop::getMousePosition());

    if (display == nullptr)
        display = displays.getPrimaryDisplay();

    if (display != nullptr)
        return usable (display->userArea);
    // Reached only when there is no primary display either.
    return usable (displays.getRectangleList (true).getBounds());
}

double widthUnits (bool expanded) noexcept
{
    return expanded ? expandedWidthUnits : normalWidthUnits;
}

int panelWidthForHeight (int height) noexcept
{
    // Example: height 577 gives 577 / 1154 x 570 = 285.
    return (int) std::nearbyint ((double) height / canvasHeight * canvasWidth);
}

juce::Point<int> sizeForWidth (double width, double previousDesignHeight, const DisplayArea& display) noexcept
{
    double w = normalWidthUnits, h = previousDesignHeight;
    if (width > 0.0)
    {
        w = width;
        // Example: width 570 gives height 570 / 285 x 577 = 1154.
        h = width / normalWidthUnits * designHeight;
    }

    if (display.has_value())
    {
        const auto maxWidth = limitOf (display->getWidth());
        const auto maxHeight = limitOf (display->getHeight());
        if (w > maxWidth)
        {
            // Width is fitted first and height second, so a size too large both ways ends within
            // both limits with its aspect ratio kept.
            w = (int) maxWidth;
            h = (int) (maxWidth * designHeight / normalWidthUnits);
        }
        // Example: a 1920 x 1080 area gives limits of 1728 x 972; a height of 1154 exceeds 972, so
        // the size becomes 972 x 285 / 577 = 480 wide by 972 high.
        if (h > maxHeight)
        {
            h = (int) maxHeight;
            w = (int) (maxHeight * normalWidthUnits / designHeight);
        }
    }
    return { (int) w, (int) h };
}

Limits resizeLimits (bool expanded, const DisplayArea& display) noexcept
{
    const auto halfWidth = widthUnits (expanded) / 2.0;
    const auto halfHeight = designHeight / 2.0;
    if (! display.has_value())
        return { (int) halfWidth, (int) halfHeight, unlimitedPixels, unlimitedPixels };

    const auto maxWidth = limitOf (display->getWidth());
    const auto maxHeight = limitOf (display->getHeight());
    // Each minimum is capped at its maximum, so on a small display the minimum never exceeds the
    // maximum.
    return { (int) std::min ((double) maxWidth, halfWidth), (int) std::min ((double) maxHeight, halfHeight),
             (int) maxWidth, (int) maxHeight };
}

std::optional<juce::Point<int>> fittedSize (juce::Point<int> current, bool expanded,
                                            const Limits& limits, const DisplayArea& display) noexcept
{
    if (current.x < 1 || ! display.has_value())
        return std::nullopt;

    const auto units = widthUnits (expanded);
    if (current.x > limits.maxWidth)
    {
        // A window that is too wide first gets the largest width in the layout's aspect ratio,
        // provided its height then fits.
        const auto candidateHeight = (int) (limits.maxWidth * designHeight / units);
        if (limits.maxHeight >= candidateHeight)
            return juce::Point<int> { limits.maxWidth, candidateHeight };
    }
    if (limits.maxHeight >= current.y)
        return std::nullopt;

    const auto heightLimit = (double) limitOf (display->getHeight());
    // Height-bound case: the width comes from the unrounded 90 % height, e.g. 972 on a 1080-high
    // area gives 720 x 972 / 577 = 1212 when expanded.
    return juce::Point<int> { (int) (units * heightLimit / designHeight), limits.maxHeight };
}

juce::Point<int> sizeForLayout (int height, bool expanded) noexcept
{
    // Rounded to the nearest pixel: a height of 577 with the browser open gives a width of 720.
    return { (int) std::lround (height * widthUnits (expanded) / designHeight), height };
}

int layoutHeightFor (juce::Point<int> window, bool expanded) noexcept
{
    // An empty or negative window gives its own height, never below 0.
    if (window.x <= 0 || window.y <= 0)
        return std::max (0, window.y);

    const auto fits = [&] (int height) { return sizeForLayout (height, expanded).x <= window.x; };
    if (fits (window.y))
        return window.y;

    // The width rounds to the nearest pixel, so start just above the exact quotient and step down.
    auto height = std::min (window.y, (int) std::ceil ((window.x + 0.5) * designHeight / widthUnits (expanded)));
    while (height > 0 && ! fits (height))
        --height;
    return height;
}
}
