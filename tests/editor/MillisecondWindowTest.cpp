// The status hold and the help-strip click guard across the millisecond counter's wrap points.
#include "editor/MillisecondWindow.h"

#include <gtest/gtest.h>

namespace
{
    // Each case gives the counter reading at which the window opens, so one set of checks runs at
    // the start of the 32-bit range, in its middle, and just below both wrap points.
    struct WindowCase
    {
        const char* name;
        juce::uint32 openedAt;
    };

    std::ostream& operator<< (std::ostream& os, const WindowCase& c) { return os << c.name; }
}

class MillisecondWindowAt : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P (MillisecondWindowAt, LastsItsLengthWhereverTheCounterStands)
{
    constexpr juce::uint32 length = 4000;
    MillisecondWindow window (length);
    const auto start = GetParam().openedAt;
    window.open (start);

    EXPECT_TRUE (window.contains (start));
    EXPECT_TRUE (window.contains (start + 1));
    // The sums here are unsigned 32-bit sums, so at acrossWrap, start + length - 1 wraps past
    // zero: 0xffffff00 + 3999 gives 3743.
    EXPECT_TRUE (window.contains (start + length - 1));
    // The end bound is exclusive: a window of 4000 opened at 0 contains 3999 but not 4000.
    EXPECT_FALSE (window.contains (start + length));
    // This check comes after the expired reading, so it relies on that reading closing the window
    // for good, even though start + 1 alone would still lie inside.
    EXPECT_FALSE (window.contains (start + 1)) << "once found expired it stays closed";
}

INSTANTIATE_TEST_SUITE_P (Counter, MillisecondWindowAt, ::testing::Values (
    WindowCase { "start", 0 },
    WindowCase { "ordinary", 1000000 },
    WindowCase { "acrossSignedLimit", 0x7fffff00u },  // 24.8 days: int arithmetic turns negative here
    WindowCase { "acrossWrap", 0xffffff00u }),        // 49.7 days: the counter restarts at 0
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (MillisecondWindow, NeverOpenedOrClosedIsClosedAtEveryTime)
{
    MillisecondWindow window (60);
    for (juce::uint32 now : { 0u, 30u, 59u, 0x80000000u, 0xffffffffu })
        EXPECT_FALSE (window.contains (now)) << now;

    // The window is opened just below the wrap and then closed, so a reading one past its opening
    // must still count as outside.
    window.open (0xffffffe0u);
    window.close();
    EXPECT_FALSE (window.contains (0xffffffe1u));
}
