/*
 * Checks the bounded random fraction, the drifting high-pass with its drawn output gain, and the
 * ratio drift's timing, each draw pinned to one point of its range by FrozenRandom. The filter
 * tests share setUpAsSubsonic (13.59 Hz corner, Q 0.575, 0.1 percent drift) and measureGainDb. A
 * draw reaches the filter in two steps: drawNow or the timer makes it, and applyNewDraw takes it
 * in and reports true once for it.
 */
#include "dsp/API5500.h"
#include "dsp/RandomFraction.h"
#include "dsp/RatioDrift.h"
#include "DspTestSupport.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

using DspTestSupport::FrozenRandom;

TEST (RandomFraction, StaysBelowAHundredthOfItsArgument)
{
    // Highest draw: the result stays strictly below 0.001, a hundredth of 0.1, landing 1e-7 short
    // of it; the lowest draw gives exactly zero.
    FrozenRandom highest (1.0);
    EXPECT_LT (nextRandomFraction (0.1), 0.001);
    EXPECT_NEAR (nextRandomFraction (0.1), 0.001 - 1e-7, 1e-12);
    FrozenRandom::set (0.0);
    EXPECT_EQ (nextRandomFraction (0.1), 0.0);
}

TEST (RandomFraction, RealGeneratorStaysInRange)
{
    // Over 100000 real draws nothing falls below zero, and the largest lands between 0.0009 and
    // 0.001, so the generator reaches the top tenth of its range without touching the bound.
    double largest = 0.0;
    for (int i = 0; i < 100000; ++i)
    {
        const auto u = nextRandomFraction (0.1);
        ASSERT_GE (u, 0.0);
        largest = std::max (largest, u);
    }
    EXPECT_LT (largest, 0.001);
    EXPECT_GT (largest, 0.0009);
}

namespace
{
    struct ResponseCase { double frequencyHz, expectedDb, toleranceDb; };
    class DriftingHighPass : public ::testing::TestWithParam<ResponseCase> {};

    double measureGainDb (API5500<double>& filter, double frequencyHz, double rate)
    {
        // Four seconds of tone; settledRms reads only the second half of each signal, so the
        // filter's start-up transient stays out of the ratio.
        const auto input = DspTestSupport::sine (frequencyHz, rate, (int) (rate * 4.0));
        std::vector<double> output (input.size());
        for (size_t i = 0; i < input.size(); ++i)
            output[i] = filter.processSample (0, input[i]);
        return DspTestSupport::toDb (DspTestSupport::settledRms (output) / DspTestSupport::settledRms (input));
    }

    void setUpAsSubsonic (API5500<double>& filter, double rate)
    {
        filter.prepare ({ rate, 32, 2 });
        filter.setFrequencyHz (13.59);
        filter.setQ (0.575);
        filter.updateCoefficients();
        // Until a draw is applied the output gain stays exactly 1, as the gain test below checks
        // first.
        filter.setDriftPercent (0.1);
    }
}

TEST_P (DriftingHighPass, AttenuatesSubsonicsAndPassesTheBand)
{
    FrozenRandom lowest (0.0);
    API5500<double> filter ("TXHP");
    setUpAsSubsonic (filter, 48000.0);
    EXPECT_NEAR (measureGainDb (filter, GetParam().frequencyHz, 48000.0), GetParam().expectedDb, GetParam().toleranceDb);
}

INSTANTIATE_TEST_SUITE_P (Frequencies, DriftingHighPass, ::testing::Values (
    ResponseCase { 5.0, -18.0, 0.3 },
    ResponseCase { 10.0, -8.0, 0.3 },
    ResponseCase { 1000.0, 0.0, 0.002 }));

TEST (DriftingHighPassGain, DrawsStayWithinATenthOfAPercentAndApplyOnce)
{
    FrozenRandom highest (1.0);
    API5500<double> filter ("TXHP");
    setUpAsSubsonic (filter, 48000.0);

    EXPECT_FALSE (filter.applyNewDraw());
    EXPECT_EQ (filter.getOutputGain(), 1.0);

    // The draw changes nothing until applyNewDraw takes it in, and a second call finds nothing
    // new.
    filter.drawNow();
    EXPECT_TRUE (filter.applyNewDraw());
    EXPECT_FALSE (filter.applyNewDraw());
    EXPECT_GT (filter.getOutputGain(), 1.0);
    EXPECT_LT (filter.getOutputGain(), 1.001);

    // toDb (1.001) is about 0.0087 dB, so the measured passband rise must stay under that.
    const auto gainDb = measureGainDb (filter, 1000.0, 48000.0);
    EXPECT_GT (gainDb, 0.0);
    EXPECT_LT (gainDb, DspTestSupport::toDb (1.001));
}

TEST (DriftingHighPassGain, TimerRedrawsEverySixtyMilliseconds)
{
    FrozenRandom highest (1.0);
    API5500<double> filter ("TXHP");
    setUpAsSubsonic (filter, 48000.0);
    filter.restartDrawing (60);
    EXPECT_TRUE (filter.applyNewDraw());

    int draws = 0;
    for (int i = 0; i < 30; ++i)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        // At most one draw counts per 20 ms pass, so ticks bunched inside one pass count once.
        draws += filter.applyNewDraw() ? 1 : 0;
    }
    // About ten ticks in 600 ms; a loaded machine may deliver fewer, never many more.
    EXPECT_GE (draws, 3);
    EXPECT_LE (draws, 12);
}

TEST (RatioDrift, FirstUpdateAppliesAtOnceThenAboutEveryThirtyNineMilliseconds)
{
    FrozenRandom lowest (0.0);
    RatioDrift drift;
    double ratio = 0.0;
    EXPECT_TRUE (drift.update (5, 4.854099, ratio));
    EXPECT_EQ (ratio, 4.854099);

    EXPECT_FALSE (drift.update (5 + 38, 4.854099, ratio));
    // Lowest draw: the period is exactly 39 ms, so 38 ms after the first update is too early and
    // 39 ms applies.
    EXPECT_TRUE (drift.update (5 + 39, 4.854099, ratio));

    FrozenRandom::set (1.0);
    // The longest period: 39 ms x (1 + 0.0015) = 39.06 ms.
    EXPECT_FALSE (drift.update (44 + 39, 4.854099, ratio));
    EXPECT_TRUE (drift.update (44 + 40, 4.854099, ratio));
    // 4.858953 is 4.854099 x 1.001, so the highest draw raises the ratio by just under a tenth of
    // a percent.
    EXPECT_LT (ratio, 4.858953);
    EXPECT_GT (ratio, 4.858);
}

TEST (RatioDrift, SurvivesTheMillisecondCounterWrapping)
{
    FrozenRandom lowest (0.0);
    RatioDrift drift;
    double ratio = 0.0;
    EXPECT_TRUE (drift.update (0xffffffffu - 10, 2.0, ratio));
    // From 0xffffffff - 10 the counter reaches 20 after 31 ms, short of 39, and 30 after 41 ms, so
    // the wrap is read as elapsed time.
    EXPECT_FALSE (drift.update (20, 2.0, ratio));
    EXPECT_TRUE (drift.update (30, 2.0, ratio));
}

// Both channels of the wet signal run through the drift high-pass side by side: each must come
// out as the one-channel, one-sample-at-a-time filter gives it, drawn gain included.
TEST (DriftingHighPass, StereoBlocksGiveEachChannelsSamplesAlone)
{
    FrozenRandom middle (0.5);
    constexpr double rate = 48000.0;
    API5500<double> stereo, alone;
    setUpAsSubsonic (stereo, rate);
    setUpAsSubsonic (alone, rate);
    stereo.drawNow();
    alone.drawNow();
    stereo.applyNewDraw();
    alone.applyNewDraw();

    juce::Random random (6);
    juce::AudioBuffer<double> block (2, 97);
    for (int b = 0; b < 200; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (ch, i, (ch == 0 ? 1.0 : 0.01) * (random.nextDouble() - 0.5) + 0.2);
        const auto input = block;
        stereo.processChannels (block.getArrayOfWritePointers(), 2, block.getNumSamples());
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                ASSERT_EQ (block.getSample (ch, i), alone.processSample (ch, input.getSample (ch, i)))
                    << "block " << b << " channel " << ch << " sample " << i;
    }
}
