#include "dsp/CrestFactorTiming.h"
#include "DspTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double rate = 48000.0;

    /** Runs the timing over a signal in 32-sample blocks, as the engine does. */
    void runInBlocks (CrestFactorTiming& timing, const std::vector<double>& signal)
    {
        for (size_t start = 0; start < signal.size(); start += 32)
            timing.process (signal.data() + start, (int) std::min<size_t> (32, signal.size() - start));
    }

    std::vector<double> square (double frequencyHz, int numSamples, double amplitude)
    {
        std::vector<double> v ((size_t) numSamples);
        const auto period = rate / frequencyHz;
        for (int i = 0; i < numSamples; ++i)
            v[(size_t) i] = std::fmod (i, period) < period / 2 ? amplitude : -amplitude;
        return v;
    }
}

TEST (CrestFactorTiming, SteadySineGivesOneAndNineHundredNinetyNineMilliseconds)
{
    CrestFactorTiming timing;
    timing.prepare (rate);
    runInBlocks (timing, DspTestSupport::sine (1000.0, rate, (int) rate * 3, 0.5));

    EXPECT_NEAR (timing.getSquaredCrestFactor(), 2.0, 0.02);
    EXPECT_NEAR (timing.getAverageAttackSeconds(), 0.001, 0.00001);
    EXPECT_NEAR (timing.getAverageReleaseSeconds(), 0.999, 0.01);
}

TEST (CrestFactorTiming, SquareWaveHasCrestFactorOneAndTheLongestTimes)
{
    CrestFactorTiming timing;
    timing.prepare (rate);
    runInBlocks (timing, square (100.0, (int) rate * 3, 0.5));

    EXPECT_NEAR (timing.getSquaredCrestFactor(), 1.0, 1e-6);
    EXPECT_NEAR (timing.getAverageAttackSeconds(), 0.002, 1e-6);
    EXPECT_NEAR (timing.getAverageReleaseSeconds(), 1.998, 1e-4);
}

TEST (CrestFactorTiming, ClickShortensTheAttackAtOnce)
{
    CrestFactorTiming timing;
    timing.prepare (rate);
    auto signal = DspTestSupport::sine (1000.0, rate, (int) rate * 2, 0.1);
    runInBlocks (timing, signal);
    const auto attackBefore = timing.getAttackSeconds();

    const double click[] { 1.0 };
    timing.process (click, 1);

    EXPECT_GT (timing.getSquaredCrestFactor(), 100.0);
    EXPECT_LT (timing.getAttackSeconds(), attackBefore / 50.0);
}

TEST (CrestFactorTiming, SilenceAfterResetPushesZeros)
{
    CrestFactorTiming timing;
    timing.prepare (rate);
    runInBlocks (timing, DspTestSupport::sine (1000.0, rate, (int) rate, 0.5));
    timing.reset();
    runInBlocks (timing, std::vector<double> (4096, 0.0));

    EXPECT_EQ (timing.getSquaredCrestFactor(), 0.0);
    EXPECT_EQ (timing.getAverageAttackSeconds(), 0.0);
    EXPECT_EQ (timing.getAverageReleaseSeconds(), 0.0);
}

// A negative first sample after a reset once drove the mean square below zero, so both times
// collapsed to 0 for up to a second and the compressor clamped down instantly. The timing
// depends on the power only, so a signal and its mirror image must give the same times.
TEST (CrestFactorTiming, NegativeFirstSampleAfterResetGivesTheSameTimesAsItsMirror)
{
    CrestFactorTiming positive, negative;
    for (auto* t : { &positive, &negative })
    {
        t->prepare (rate);
        runInBlocks (*t, DspTestSupport::sine (1000.0, rate, 4800, 0.5));
        t->reset();
    }

    auto signal = DspTestSupport::sine (1000.0, rate, 9600, 0.5);
    for (auto& s : signal)
        s = std::abs (s) + 0.01;
    auto mirrored = signal;
    for (auto& s : mirrored)
        s = -s;

    positive.process (signal.data(), 32);
    negative.process (mirrored.data(), 32);
    EXPECT_GE (negative.getSquaredCrestFactor(), 1.0);
    EXPECT_GT (negative.getAverageAttackSeconds(), 0.0);
    EXPECT_GT (negative.getAverageReleaseSeconds(), 0.0);

    runInBlocks (positive, signal);
    runInBlocks (negative, mirrored);
    EXPECT_EQ (negative.getAverageAttackSeconds(), positive.getAverageAttackSeconds());
    EXPECT_EQ (negative.getAverageReleaseSeconds(), positive.getAverageReleaseSeconds());
    EXPECT_GT (negative.getAverageAttackSeconds(), 0.0);
}

TEST (CrestFactorTiming, BlockSplitsDoNotChangeTheResult)
{
    CrestFactorTiming whole, split;
    whole.prepare (rate);
    split.prepare (rate);
    const auto signal = DspTestSupport::sine (440.0, rate, 9000, 0.3);

    whole.process (signal.data(), (int) signal.size());
    runInBlocks (split, signal);

    EXPECT_DOUBLE_EQ (whole.getAverageAttackSeconds(), split.getAverageAttackSeconds());
    EXPECT_DOUBLE_EQ (whole.getAverageReleaseSeconds(), split.getAverageReleaseSeconds());
}
