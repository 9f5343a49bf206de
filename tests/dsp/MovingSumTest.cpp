#include "dsp/MovingSum.h"

#include <gtest/gtest.h>

#include <deque>
#include <tuple>
#include <numeric>

namespace
{
    using RunCase = std::tuple<int, int>; // window length, run length
    class MovingSumRuns : public ::testing::TestWithParam<RunCase> {};
}

// Runs of any length, shorter or longer than the window and across its wrap, give the mean of
// exactly the last window's values, to within rounding, with no drift over many wraps.
TEST_P (MovingSumRuns, GiveTheMeanOfTheLastWindowsValues)
{
    const auto [windowLength, runLength] = GetParam();
    MovingSum sum;
    sum.setLength (windowLength);
    std::deque<double> last;

    juce::Random random (4);
    std::vector<double> run ((size_t) runLength);
    for (int round = 0; round < 20000 / runLength + 3; ++round)
    {
        for (auto& v : run)
            v = random.nextDouble() < 0.1 ? 0.0 : 1e-3 * random.nextDouble(); // attack-like times, some zeros
        sum.pushRun (run.data(), runLength);
        for (auto v : run)
        {
            last.push_back (v);
            if ((int) last.size() > windowLength)
                last.pop_front();
        }

        const auto exact = std::accumulate (last.begin(), last.end(), 0.0L) / (long double) last.size();
        ASSERT_EQ (sum.getFilledCount(), (int) last.size());
        ASSERT_NEAR (sum.average(), (double) exact, 1e-14 * (double) exact) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P (WindowsAndRuns, MovingSumRuns, ::testing::Combine (
    ::testing::Values (1, 32, 941, 1024),
    ::testing::Values (1, 31, 256, 2000)));

TEST (MovingSum, ClearForgetsEverything)
{
    MovingSum sum;
    sum.setLength (8);
    const double values[] { 1.0, 2.0, 3.0 };
    sum.pushRun (values, 3);
    sum.clear();
    EXPECT_EQ (sum.average(), 0.0);
    EXPECT_EQ (sum.getFilledCount(), 0);
    sum.push (4.0);
    EXPECT_EQ (sum.average(), 4.0);
}
