/*
 * Tests GainStage and MixStage, both obtained from factory functions and prepared with a rate
 * before any processing. GainStage should reach a new gain along a linear 20 ms ramp, start
 * silent, and jump at once on snap. MixStage receives the processed signal through setWet before
 * each process call and blends it into the dry buffer it is given. The tests check the blend
 * weights, clamping, the glide after a change, and that a change made before the first block
 * applies at once.
 */
#include <gtest/gtest.h>

#include "dsp/GainStage.h"
#include "dsp/MixStage.h"

#include <cmath>

namespace
{
    // Fills every channel of a new buffer with one value.
    juce::AudioBuffer<double> constant (int channels, int n, double value)
    {
        juce::AudioBuffer<double> b (channels, n);
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), value, n);
        return b;
    }
}

TEST (GainStage, GlidesToANewGainInEqualStepsOverTwentyMilliseconds)
{
    constexpr double rate = 48000.0;
    auto stage = makeGainStage();
    stage->prepare (rate);
    stage->snap (1.0);
    // +6 dB is 10^0.3, about 1.99526.
    const auto target = std::pow (10.0, 6.0 / 20.0);
    stage->setGain (target);

    auto b = constant (2, 2000, 1.0);
    stage->process (b);
    // floor(0.02 * 48000) gives a ramp of 960 samples.
    const auto length = (int) std::floor (0.02 * rate);
    ASSERT_EQ (stage->getRampLengthSamples(), length);
    const auto step = b.getSample (0, 1) - b.getSample (0, 0);
    // Equal sample-to-sample steps within 1e-12 show the ramp is linear, not exponential.
    for (int i = 1; i < length; ++i)
        ASSERT_NEAR (b.getSample (0, i) - b.getSample (0, i - 1), step, 1.0e-12) << i;
    EXPECT_NEAR (b.getSample (0, length - 1), 1.9953, 1.0e-4);
    // Exact equality: the ramp lands on the target at its last step instead of drifting short of
    // it.
    EXPECT_EQ (b.getSample (0, length - 1), target); // reached exactly at the last step
    EXPECT_EQ (b.getSample (1, length - 1), b.getSample (0, length - 1));
    EXPECT_NEAR (b.getSample (0, length - 2), target - step, 1.0e-9);
    // After the ramp the gain holds: sample 1999 equals sample 959.
    EXPECT_EQ (b.getSample (0, 1999), b.getSample (0, length - 1));
}

// With neither setGain nor snap called, the stage's gain is zero and every sample comes out 0.
TEST (GainStage, WithFactorZeroOutputsSilence)
{
    auto stage = makeGainStage();
    stage->prepare (44100.0);
    auto b = constant (2, 64, 0.7);
    stage->process (b);
    EXPECT_EQ (b.getMagnitude (0, 64), 0.0);
}

TEST (GainStage, SnapJumpsWithoutAGlide)
{
    auto stage = makeGainStage();
    stage->prepare (44100.0);
    stage->snap (0.5);
    auto b = constant (1, 8, 1.0);
    stage->process (b);
    EXPECT_EQ (b.getSample (0, 0), 0.5);
    EXPECT_EQ (stage->getGain(), 0.5);
}

// A wet setting and the weights the dry and wet signals should then carry.
struct MixCase { double wet; double expectedDry, expectedWet; };

class MixStageRule : public ::testing::TestWithParam<MixCase> {};

TEST_P (MixStageRule, BlendsWithTheSin6dBRule)
{
    const auto c = GetParam();
    auto mix = makeMixStage();
    mix->setMix (c.wet);
    mix->prepare ({ 48000.0, 32, 2 });

    // 200 chunks of 32 samples is about 133 ms at 48 kHz, well past the 50 ms smoothing.
    for (int chunk = 0; chunk < 200; ++chunk) // past the mixer's own 50 ms smoothing
    {
        auto dry = constant (2, 32, 1.0);
        mix->setWet (constant (2, 32, 0.25));
        mix->process (dry);
        if (chunk == 199)
        {
            // The output is dryWeight * 1.0 + wetWeight * 0.25; for example, wet 0.5 gives 0.5 +
            // 0.125 = 0.625.
            EXPECT_NEAR (dry.getSample (1, 31), c.expectedDry * 1.0 + c.expectedWet * 0.25, 1.0e-12);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Proportions, MixStageRule, ::testing::Values (
    MixCase { 1.0, 0.0, 1.0 },  // Mix 0 %: the processed signal alone
    MixCase { 0.0, 1.0, 0.0 },  // Mix 100 %: the dry signal alone
    MixCase { 0.5, 0.5, 0.5 },  // each at -6 dB
    MixCase { 3.0, 0.0, 1.0 })); // held inside [0, 1]

TEST (MixStage, TakesOverANewMixAtTheNextProcess)
{
    auto mix = makeMixStage();
    mix->setMix (1.0);
    mix->prepare ({ 48000.0, 32, 1 });
    auto playing = constant (1, 32, 1.0);
    mix->setWet (constant (1, 32, 0.0));
    // With wet set to 1.0 the dry ones are dropped entirely and the zero wet signal comes through.
    mix->process (playing);
    ASSERT_EQ (playing.getSample (0, 31), 0.0) << "the processed signal alone";

    mix->setMix (0.0);
    auto dry = constant (1, 32, 1.0);
    mix->setWet (constant (1, 32, 0.0));
    mix->process (dry);
    // A mix set after processing glides: 32 samples later the output has left 0 but is still below
    // 0.5.
    EXPECT_GT (dry.getSample (0, 31), 0.0);  // gliding toward the dry signal
    EXPECT_LT (dry.getSample (0, 31), 0.5);
}

// A session restored after preparing sets the mix before the first block: it starts there, as
// a mix set before preparing does, instead of gliding from the prepared one.
TEST (MixStage, ANewMixBeforeTheFirstProcessAppliesAtOnce)
{
    auto mix = makeMixStage();
    mix->setMix (1.0);
    mix->prepare ({ 48000.0, 32, 1 });
    mix->setMix (0.0);
    auto dry = constant (1, 32, 1.0);
    mix->setWet (constant (1, 32, 0.0));
    mix->process (dry);
    // Sample 0 is already fully dry, so no glide starts from the prepared mix of 1.0.
    EXPECT_EQ (dry.getSample (0, 0), 1.0);
    EXPECT_EQ (dry.getSample (0, 31), 1.0);
}
