/*
 * Checks ColourModel, a stage of peaking band sections, a glided drive and gain-reduction-weighted
 * saturation residues, by feeding it sines, silence or noise through process() after prepare().
 * The peaking gains are measured at each band's centre and compared with closed-form values, the
 * drive glide is timed, and residue weights are read per gain reduction. Further tests check that
 * harmonics appear only under gain reduction, that output stays finite at every tested rate and
 * with bad model values, and that the band-pass design peaks at 0 dB. A last test checks that
 * block length and channel count never change a channel's samples.
 */
#include <gtest/gtest.h>

#include "dsp/ColourModel.h"
#include "support/TestHelpers.h"

#include <cmath>
#include <complex>
#include <limits>

namespace
{
    // Shared by the helpers and most tests; the model is prepared with block as its block size.
    constexpr double rate = 48000.0;
    constexpr int block = 32;

    /** Runs a sine through the model long enough for the drive to settle and returns the
        gain in dB over the last 0.2 s. */
    double measureGainDb (ColourModel& model, double frequencyHz, double amplitude, double seconds = 4.0)
    {
        // Both channels carry the same sine, but only channel 0 is measured.
        juce::AudioBuffer<double> buffer (2, block);
        const auto total = (int) (seconds * rate);
        // With the default 4 s, total is 192000 and measureFrom is 182400, which is a multiple of
        // 32, so exactly the last 300 blocks are measured.
        const auto measureFrom = total - (int) (0.2 * rate);
        double inPower = 0, outPower = 0;
        for (int start = 0; start < total; start += block)
        {
            for (int i = 0; i < block; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, amplitude * std::sin (juce::MathConstants<double>::twoPi * frequencyHz * (start + i) / rate));
            // Input power is summed before process(), because process() overwrites the buffer in
            // place.
            if (start >= measureFrom)
                for (int i = 0; i < block; ++i)
                    inPower += juce::square (buffer.getSample (0, i));
            model.process (buffer);
            if (start >= measureFrom)
                for (int i = 0; i < block; ++i)
                    outPower += juce::square (buffer.getSample (0, i));
        }
        // The sample counts are equal, so they cancel in the ratio; for example, an output power
        // twice the input power gives about 3.01 dB.
        return 10.0 * std::log10 (outPower / inPower);
    }

    /** Two far-apart narrow bands, so that each section can be read on its own at its centre. */
    const ModelValues separatedBands { 100.0, 4.0, 12000.0, 4.0, 900.0 };
}

//==============================================================================
struct LiftCase { double drive, gainReductionDb, expectedLow, expectedHigh; };

class ColourLift : public ::testing::TestWithParam<LiftCase> {};

TEST_P (ColourLift, SectionsRiseWithDriveAndGainReduction)
{
    const auto& c = GetParam();
    ColourModel model;
    model.prepare (rate, block, 2);
    model.setModelValues (separatedBands);
    model.setDrive (c.drive);
    model.setGainReductionDb (c.gainReductionDb);

    // A quiet sine keeps the saturation residues negligible, so only the peaking sections show.
    EXPECT_NEAR (measureGainDb (model, 100.0, 1e-3), c.expectedLow, 0.02);
    // The 12 kHz probe starts from a reset state instead of the tail left by the 100 Hz sine.
    model.reset();
    EXPECT_NEAR (measureGainDb (model, 12000.0, 1e-3), c.expectedHigh, 0.02);
}

// Section 1: 6·tanh((1.7·s + 0.22·G)/6) dB; section 2: 8·tanh(((0.33·s + 0.32)·G + 1.7·s)/8) dB;
// under gain reduction the broad 1400 Hz section adds a little at both probes, and the residues'
// linear part (−tanh²(0.22) of each band, high-passed) takes a little away.
INSTANTIATE_TEST_SUITE_P (ColourModel, ColourLift, ::testing::Values (
    LiftCase { ColourModel::hammerDrive, 0.0, 1.514, 1.528 },
    LiftCase { ColourModel::plainDrive,  0.0, 0.390, 0.391 },
    LiftCase { ColourModel::hammerDrive, 10.0, 3.294, 5.931 },
    LiftCase { ColourModel::plainDrive,  10.0, 2.404, 3.912 }));

// Settles the drive at plainDrive, steps it to hammerDrive, and expects a one-pole glide 1 − e⁻¹
// (about 63.2 %) of the way there after 400 ms.
TEST (ColourModel, HammerDriveGlidesWithItsTimeConstant)
{
    ColourModel model;
    model.prepare (rate, block, 2);
    model.setDrive (ColourModel::plainDrive);
    juce::AudioBuffer<double> buffer (2, block);
    buffer.clear();
    // Five seconds of silence is 7500 blocks, long enough for the smoothed drive to reach its
    // target within 1e-4.
    for (int i = 0; i < (int) (5.0 * rate) / block; ++i)
        model.process (buffer);
    ASSERT_NEAR (model.getSmoothedDrive (0), ColourModel::plainDrive, 1e-4);

    model.setDrive (ColourModel::hammerDrive);
    // 0.4 s at 48 kHz is 19200 samples, exactly 600 blocks of 32, so the elapsed time is exactly
    // 400 ms.
    const auto blocksIn400Ms = (int) (0.4 * rate) / block;
    for (int i = 0; i < blocksIn400Ms; ++i)
        model.process (buffer);

    const auto expected = ColourModel::hammerDrive
                        - (ColourModel::hammerDrive - ColourModel::plainDrive) * std::exp (-1.0);
    EXPECT_NEAR (model.getSmoothedDrive (0), expected, 2e-3);
    // Both channels must glide identically.
    EXPECT_NEAR (model.getSmoothedDrive (1), expected, 2e-3);
}

struct WeightCase { double gainReductionDb, w1, w2; };

class ResidueWeights : public ::testing::TestWithParam<WeightCase> {};

TEST_P (ResidueWeights, SaturateAtTheirPoints)
{
    const auto& c = GetParam();
    ColourModel model;
    // The weights are read without prepare(), so they depend only on the gain reduction passed in.
    const auto w = model.getResidueWeights (c.gainReductionDb);
    EXPECT_NEAR (w.w1, c.w1, 1e-3);
    EXPECT_NEAR (w.w2, c.w2, 1e-3);
}

// The cases fit w1 ≈ GR/27.3 and w2 = GR/25, each held at 1: at 12.5 dB they give 0.4583 and 0.5,
// and from 27.3 dB up both are 1.
INSTANTIATE_TEST_SUITE_P (ColourModel, ResidueWeights, ::testing::Values (
    WeightCase { 0.0, 0.0, 0.0 },
    WeightCase { 12.5, 0.4583, 0.5 },
    WeightCase { 25.0, 0.9167, 1.0 },
    WeightCase { 27.3, 1.0, 1.0 },
    WeightCase { 35.0, 1.0, 1.0 }));

TEST (ColourModel, ResiduesAddHarmonicsOnlyUnderGainReduction)
{
    // With the same peaking gains, a loud low tone gains energy outside its own frequency once
    // the residues are mixed in.
    auto harmonicShare = [] (double gainReductionDb)
    {
        ColourModel model;
        model.prepare (rate, block, 1);
        model.setGainReductionDb (gainReductionDb);
        model.setDrive (0.0);
        juce::AudioBuffer<double> buffer (1, block);
        const auto frequencyHz = 3000.0;
        const auto total = (int) (1.0 * rate);
        double fundamentalRe = 0, fundamentalIm = 0, power = 0;
        int counted = 0;
        for (int start = 0; start < total; start += block)
        {
            for (int i = 0; i < block; ++i)
                buffer.setSample (0, i, 0.8 * std::sin (juce::MathConstants<double>::twoPi * frequencyHz * (start + i) / rate));
            model.process (buffer);
            // The first 24000 samples (750 whole blocks) let the model settle and are not counted.
            if (start < total / 2)
                continue;
            for (int i = 0; i < block; ++i)
            {
                const auto phase = juce::MathConstants<double>::twoPi * frequencyHz * (start + i) / rate;
                const auto y = buffer.getSample (0, i);
                // 3 kHz over 24000 samples is 1500 whole cycles, so projecting onto cos and sin
                // picks out the fundamental with no leakage.
                fundamentalRe += y * std::cos (phase);
                fundamentalIm += y * std::sin (phase);
                power += y * y;
                ++counted;
            }
        }
        // For y = A·sin, the sums have magnitude A·N/2, so 2·(A·N/2)²/N² gives A²/2, the
        // fundamental's mean power.
        const auto fundamentalPower = 2.0 * (juce::square (fundamentalRe) + juce::square (fundamentalIm)) / juce::square ((double) counted);
        return 1.0 - fundamentalPower / (power / counted);
    };

    // With no gain reduction the output must be essentially a pure sine; at 30 dB the residues
    // must add measurable harmonics.
    EXPECT_LT (harmonicShare (0.0), 1e-6);
    EXPECT_GT (harmonicShare (30.0), 1e-4);
}

//==============================================================================
struct StabilityCase { double sampleRate; ModelValues values; };

class ColourModelStability : public ::testing::TestWithParam<StabilityCase> {};

TEST_P (ColourModelStability, StaysFiniteUnderHeavyDrive)
{
    const auto& c = GetParam();
    ColourModel model;
    model.prepare (c.sampleRate, 512, 2);
    model.setModelValues (c.values);
    model.setDrive (ColourModel::hammerDrive);

    juce::AudioBuffer<double> buffer (2, 512);
    // One second of 512-sample blocks, with the gain reduction stepping through 0 to 35 dB in 5 dB
    // steps and the noise seed changing every block.
    for (int i = 0; i < (int) c.sampleRate / 512; ++i)
    {
        model.setGainReductionDb ((i % 8) * 5.0);
        TestHelpers::fillNoise (buffer, 1.0f, i + 1);
        model.process (buffer);
        ASSERT_TRUE (TestHelpers::isCleanAudio (buffer)) << "block " << i;
        // The peak must stay below 20 for noise at amplitude 1 under hammerDrive.
        ASSERT_LT (buffer.getMagnitude (0, 512), 20.0) << "block " << i;
    }
}

constexpr auto notANumber = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P (ColourModel, ColourModelStability, ::testing::Values (
    StabilityCase { 22050.0, ModelValues {} },
    StabilityCase { 44100.0, ModelValues {} },
    StabilityCase { 48000.0, ModelValues {} },
    StabilityCase { 88200.0, ModelValues {} },
    StabilityCase { 96000.0, ModelValues {} },
    StabilityCase { 176400.0, ModelValues {} },
    StabilityCase { 192000.0, ModelValues {} },
    StabilityCase { 384000.0, ModelValues {} },
    StabilityCase { 22050.0, { 30000.0, 0.0, 11025.0, -1.0, 20000.0 } },
    StabilityCase { 48000.0, { notANumber, notANumber, notANumber, notANumber, notANumber } },
    StabilityCase { 48000.0, { 0.0, 1e-9, -5.0, 1e9, 0.0 } }));

TEST (ColourModel, StartsFromFiniteModelValues)
{
    ColourModel model;
    // The default model values must be finite and positive, and both band centres must be below
    // 9000 Hz.
    for (auto x : { model.c1, model.q1, model.c2, model.q2, model.fc })
        EXPECT_TRUE (std::isfinite (x) && x > 0.0);
    EXPECT_LT (model.c1, 9000.0);
    EXPECT_LT (model.c2, 9000.0);

    // A value that is written as NaN returns to its default at the next redesign.
    model.c2 = std::numeric_limits<double>::quiet_NaN();
    model.updateCoefficients();
    // c2 is restored from the bandPass2Hz field of a default ModelValues.
    EXPECT_EQ (model.c2, ModelValues{}.bandPass2Hz);
}

TEST (ColourModel, BandPassPeaksAtZeroDecibelsAndClampsItsCentre)
{
    const auto c = ColourModel::designBandPass (1000.0, rate, 2.0);
    const auto w = juce::MathConstants<double>::twoPi * 1000.0 / rate;
    // z stands for z⁻¹ = e^{−jw}, so h is the biquad's response at the centre frequency with a0
    // taken as 1.
    const std::complex<double> z = std::polar (1.0, -w);
    const auto h = (c.b0 + c.b1 * z + c.b2 * z * z) / (1.0 + c.a1 * z + c.a2 * z * z);
    EXPECT_NEAR (std::abs (h), 1.0, 1e-9);

    const auto high = ColourModel::designBandPass (40000.0, rate, 1.0);
    // The cases show that a 40000 Hz request designs the same filter as 0.49·rate, which is 23520
    // Hz.
    const auto clamped = ColourModel::designBandPass (0.49 * rate, rate, 1.0);
    EXPECT_DOUBLE_EQ (high.a1, clamped.a1);
    EXPECT_DOUBLE_EQ (high.b0, clamped.b0);
}

//==============================================================================
class ColourModelRuns : public ::testing::TestWithParam<int> {};

// The model works through a block in runs (filters, then residues, then their high-passes), both
// channels together: with steady inputs, any block length must give each channel exactly what a
// model of its own gives one sample at a time, the drive glide included.
TEST_P (ColourModelRuns, AnyBlockLengthGivesEachChannelsSamplesOneAtATime)
{
    const auto blockLength = GetParam();
    // A stereo model is compared against one single-channel model per channel, each fed the same
    // samples one at a time.
    ColourModel stereo, alone[2];
    for (auto* model : { &stereo, &alone[0], &alone[1] })
    {
        // All three models get identical settings, so any difference comes only from run grouping
        // or channel count.
        model->prepare (rate, block, model == &stereo ? 2 : 1);
        model->setModelValues (ModelValues {});
        model->setGainReductionDb (14.0);
        model->setDrive (ColourModel::hammerDrive);
    }

    // A fixed seed keeps the noise repeatable; the left channel is louder than the right so the
    // two channels saturate differently.
    juce::Random random (5);
    juce::AudioBuffer<double> both (2, blockLength), one (1, 1);
    // 12000 / blockLength whole blocks are run, for example 40 blocks of 300 or 190 blocks of 63.
    for (int b = 0; b < 12000 / blockLength; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockLength; ++i)
                both.setSample (ch, i, (ch == 0 ? 0.95 : 0.3) * (random.nextDouble() * 2.0 - 1.0));
        // The input is copied because stereo.process() overwrites both channels in place.
        const auto input = both;
        stereo.process (both);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockLength; ++i)
            {
                one.setSample (0, 0, input.getSample (ch, i));
                alone[ch].process (one);
                // The check requires exact equality, not closeness.
                ASSERT_EQ (both.getSample (ch, i), one.getSample (0, 0)) << "block " << b << " channel " << ch << " sample " << i;
            }
    }
}

// Lengths from single samples up to blocks far longer than the prepared 32.
INSTANTIATE_TEST_SUITE_P (BlockLengths, ColourModelRuns, ::testing::Values (1, 63, 64, 65, 256, 300));
