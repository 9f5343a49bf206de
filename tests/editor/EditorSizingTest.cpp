// The window's size rules against displays of known user areas, without a window.
#include "editor/EditorSizing.h"

#include <gtest/gtest.h>

namespace
{
    using Area = EditorSizing::DisplayArea;
    const Area fullHd = juce::Rectangle<int> (0, 0, 1920, 1080);
    const Area large = juce::Rectangle<int> (0, 0, 2560, 1440);
    // An empty area stands for "no display found", which removes every upper limit.
    const Area none = std::nullopt;

    struct WidthCase
    {
        const char* name;
        double requestedWidth;
        Area display;
        juce::Point<int> expected;
    };

    std::ostream& operator<< (std::ostream& os, const WidthCase& c) { return os << c.name; }
}

class SizeForWidth : public ::testing::TestWithParam<WidthCase>
{
};

TEST_P (SizeForWidth, KeepsTheAspectRatioWithinNinetyPercentOfTheDisplay)
{
    const auto& c = GetParam();
    // The requested width is always paired with the design height, so the result keeps the design
    // aspect ratio.
    EXPECT_EQ (EditorSizing::sizeForWidth (c.requestedWidth, EditorSizing::designHeight, c.display), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Cases, SizeForWidth, ::testing::Values (
    // 1000 wide would be 2024 high: 0.9 x 1080 = 972 high, 972 x 285 / 577 = 480.1 wide.
    WidthCase { "tooWideForFullHd", 1000.0, fullHd, { 480, 972 } },
    WidthCase { "wayTooWide", 5000.0, fullHd, { 480, 972 } },
    WidthCase { "storedDesignWidth", 285.0, large, { 285, 577 } },
    WidthCase { "fullCanvas", 570.0, large, { 570, 1154 } },
    WidthCase { "nothingStored", 0.0, fullHd, { 285, 577 } },
    WidthCase { "negative", -40.0, fullHd, { 285, 577 } },
    WidthCase { "smallDisplay", 285.0, Area (juce::Rectangle<int> (0, 0, 800, 600)), { 266, 540 } },
    // No display found: no limit, never a window of 0 x 0.
    WidthCase { "noDisplay", 1000.0, none, { 1000, 2024 } },
    WidthCase { "noDisplayNothingStored", 0.0, none, { 285, 577 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (EditorSizing, PanelWidthIsTheRoundedHalfCanvasShareOfTheHeight)
{
    // The width is the height scaled by 285/577 and rounded to the nearest integer: 400 gives
    // 197.57, which becomes 198. A height of 0 gives 0.
    EXPECT_EQ (EditorSizing::panelWidthForHeight (577), 285);
    EXPECT_EQ (EditorSizing::panelWidthForHeight (1154), 570);
    EXPECT_EQ (EditorSizing::panelWidthForHeight (400), 198); // 197.57
    EXPECT_EQ (EditorSizing::panelWidthForHeight (972), 480); // 480.07
    EXPECT_EQ (EditorSizing::panelWidthForHeight (0), 0);
}

TEST (EditorSizing, ResizeLimitsSpanHalfTheDesignSizeToNinetyPercentOfTheDisplay)
{
    // Minimum 142 x 288 is half of 285 x 577 rounded down (142.5 and 288.5). Maximum is 90% of
    // 1920 x 1080, which is 1728 x 972.
    const auto normal = EditorSizing::resizeLimits (false, fullHd);
    EXPECT_EQ (juce::Rectangle<int> (normal.minWidth, normal.minHeight, normal.maxWidth, normal.maxHeight),
               juce::Rectangle<int> (142, 288, 1728, 972));

    const auto expanded = EditorSizing::resizeLimits (true, fullHd);
    // With the browser open, the minimum width is half of 720, the expanded width at the design
    // height.
    EXPECT_EQ (expanded.minWidth, 360);
    EXPECT_EQ (expanded.maxWidth, 1728);

    // A display smaller than half the design size lowers the minimum too.
    const auto tiny = EditorSizing::resizeLimits (false, Area (juce::Rectangle<int> (0, 0, 150, 300)));
    EXPECT_EQ (juce::Rectangle<int> (tiny.minWidth, tiny.minHeight, tiny.maxWidth, tiny.maxHeight),
               juce::Rectangle<int> (135, 270, 135, 270));

    const auto unlimited = EditorSizing::resizeLimits (false, none);
    // With no display the minimum stays at half the design size, and the maximum is effectively
    // unlimited.
    EXPECT_EQ (unlimited.minWidth, 142);
    EXPECT_EQ (unlimited.minHeight, 288);
    EXPECT_GE (unlimited.maxWidth, 1 << 20);
    EXPECT_GE (unlimited.maxHeight, 1 << 20);
}

TEST (EditorSizing, FittingToANewDisplayShrinksOnlyWhatNoLongerFits)
{
    // This second display starts at x 1920, so its size limits apply and not its position. 90% of
    // 1280 x 720 is 1152 x 648.
    const Area hd = juce::Rectangle<int> (1920, 0, 1280, 720);
    const auto fit = [] (juce::Point<int> current, bool expanded, const Area& display) {
        return EditorSizing::fittedSize (current, expanded, EditorSizing::resizeLimits (expanded, display), display);
    };

    EXPECT_FALSE (fit ({ 480, 972 }, false, fullHd).has_value()) << "fits: stays";
    // 972 is higher than 648, so the height drops to 648 and the width follows the panel ratio:
    // 648 × 285/577 = 320.
    EXPECT_EQ (fit ({ 480, 972 }, false, hd), juce::Point<int> (320, 648)) << "too high for 720 lines";
    EXPECT_EQ (fit ({ 1213, 972 }, true, hd), juce::Point<int> (808, 648)) << "expanded, too wide and too high";
    const Area square = juce::Rectangle<int> (0, 0, 1000, 1000);
    // The limit is 900 x 900. A width of 900 at the expanded ratio of 720:577 gives 900 × 577/720
    // = 721.1, so 721 high.
    EXPECT_EQ (fit ({ 1000, 800 }, true, square), juce::Point<int> (900, 721)) << "too wide: the widest that fits";
    // The widest fit, 1728, would be 1384.8 high, which is over 972. The height is therefore held
    // at 972, and 972 × 720/577 = 1212.9 comes out as 1212.
    EXPECT_EQ (fit ({ 2000, 1000 }, true, fullHd), juce::Point<int> (1212, 972))
        << "too wide, and the widest would be too high: the highest that fits";
    EXPECT_FALSE (fit ({ 480, 972 }, false, none).has_value()) << "no display: no limit to fit";
    // A size of zero gets no fitted size.
    EXPECT_FALSE (fit ({ 0, 0 }, false, fullHd).has_value());
}

TEST (EditorSizing, OpeningAndClosingTheBrowserKeepsTheHeight)
{
    // The browser changes only the width: height × 720/577 when open (972 gives 1212.9, rounded to
    // 1213) or × 285/577 when closed.
    EXPECT_EQ (EditorSizing::sizeForLayout (972, true), juce::Point<int> (1213, 972));  // 1212.9
    EXPECT_EQ (EditorSizing::sizeForLayout (972, false), juce::Point<int> (480, 972));
    EXPECT_EQ (EditorSizing::sizeForLayout (577, true), juce::Point<int> (720, 577));
    EXPECT_EQ (EditorSizing::sizeForLayout (577, false), juce::Point<int> (285, 577));
}
