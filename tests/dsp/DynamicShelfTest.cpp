/*
 * Checks the dynamic shelf running at eight times a 48 kHz base rate: how its smoothed gain
 * approaches the level it is given, that it passes audio untouched at zero level, lifts high
 * frequencies by its gain, stays finite at extreme settings, and gives each stereo channel exactly
 * what a one-channel shelf gives. prepareShelf prepares at the base rate, moves to the oversampled
 * rate and redesigns the high-pass only when takeRedesignRequest reports a change; runFor feeds
 * silence, so the gain moves only by the level and offset set on it.
 */
#include "dsp/DynamicShelf.h"
#include "DspTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double baseRate = 48000.0;
    constexpr int factor = 8;
    constexpr double rate = baseRate * factor;
    // 256 samples at 384 kHz span the same time as 32 samples at the base rate.
    constexpr int block = 32 * factor;

    void prepareShelf (DynamicShelf& shelf, double residueCornerHz = 20.0)
    {
        shelf.prepare (baseRate, 32, 2);
        shelf.setResidueHighPassHz (residueCornerHz);
        shelf.setSampleRate (rate);
        if (shelf.takeRedesignRequest())
            shelf.updateHighPass();
    }

    /** Runs silence blocks for the given time; returns the smoothed gain after each block. */
    std::vector<double> runFor (DynamicShelf& shelf, double seconds)
    {
        juce::AudioBuffer<double> buffer (2, block);
        std::vector<double> gains;
        // Four seconds at 384 kHz in 256-sample blocks is 6000 blocks, one gain reading each.
        for (int b = 0; b < (int) (seconds * rate / block); ++b)
        {
            buffer.clear();
            shelf.process (juce::dsp::AudioBlock<double> (buffer));
            gains.push_back (shelf.getSmoothedShelfGainDb());
        }
        return gains;
    }

    struct ShelfCase { const char* name; double levelDb, offsetDb, expectedDb; };
    class DynamicShelfSettling : public ::testing::TestWithParam<ShelfCase> {};
}

TEST_P (DynamicShelfSettling, GainSettlesWithAPointFourSecondTimeConstant)
{
    const auto c = GetParam();
    DynamicShelf shelf;
    prepareShelf (shelf);
    shelf.setLevelDb (c.levelDb);
    shelf.setOffsetDb (c.offsetDb);

    const auto gains = runFor (shelf, 4.0);
    EXPECT_NEAR (gains.back(), c.expectedDb, 1e-3);

    // 0.4 x 384000 / 256 = 600 blocks; after that one time constant the gain should have covered 1
    // - 1/e, about 63 percent, of its way, within 1 percent of the target.
    const auto blocksPerTimeConstant = (size_t) std::lround (0.4 * rate / block);
    EXPECT_NEAR (gains[blocksPerTimeConstant - 1], c.expectedDb * (1.0 - std::exp (-1.0)), std::abs (c.expectedDb) * 0.01);
}

// tanh (2/12) x 12 is about 1.98 dB; a 1000 dB level saturates at 12 dB, and the 0.35 dB offset
// adds on top in each case.
INSTANTIATE_TEST_SUITE_P (Levels, DynamicShelfSettling, ::testing::Values (
    ShelfCase { "tenDecibels", 10.0, 0.0, std::tanh (2.0 / 12.0) * 12.0 },
    ShelfCase { "tenDecibelsWithHammer", 10.0, 0.35, std::tanh (2.0 / 12.0) * 12.0 + 0.35 },
    ShelfCase { "hammerAlone", 0.0, 0.35, 0.35 },
    ShelfCase { "hugeReduction", 1000.0, 0.35, 12.35 }),
    [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

TEST (DynamicShelf, WithoutReductionTheSignalPassesUnchanged)
{
    DynamicShelf shelf;
    prepareShelf (shelf);
    juce::AudioBuffer<double> buffer (2, block);
    for (int b = 0; b < 200; ++b)
    {
        // The sine restarts at phase zero in every block, so the jump at each block edge must pass
        // unchanged too; only channel 1 is compared.
        const auto input = DspTestSupport::sine (1000.0, rate, block, 0.9);
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, input.data(), block);
        shelf.process (juce::dsp::AudioBlock<double> (buffer));
        for (int i = 0; i < block; ++i)
            ASSERT_NEAR (buffer.getSample (1, i), input[(size_t) i], 1e-9);
    }
}

TEST (DynamicShelf, HighFrequenciesRiseByTheShelfGain)
{
    DynamicShelf shelf;
    prepareShelf (shelf);
    shelf.setLevelDb (10.0);
    runFor (shelf, 4.0);

    // A quiet tone keeps the saturation residue negligible, so only the shelf shows.
    const auto seconds = 0.05;
    // 50 ms at 384 kHz is 19200 samples, exactly 75 blocks, so the loop drops nothing.
    const auto input = DspTestSupport::sine (20000.0, rate, (int) (rate * seconds), 1.0e-3);
    std::vector<double> output;
    juce::AudioBuffer<double> buffer (1, block);
    for (size_t start = 0; start + block <= input.size(); start += block)
    {
        buffer.copyFrom (0, 0, input.data() + start, block);
        shelf.process (juce::dsp::AudioBlock<double> (buffer));
        output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }
    // The settled output peak over the 1e-3 input amplitude, in dB, must match the smoothed gain
    // within 0.1 dB.
    EXPECT_NEAR (DspTestSupport::toDb (DspTestSupport::settledPeak (output) / 1.0e-3), shelf.getSmoothedShelfGainDb(), 0.1);
}

TEST (DynamicShelf, ShelfCornerAboveTheRateIsClampedAndStable)
{
    DynamicShelf shelf;
    shelf.prepare (4000.0, 32, 1);
    // A 30 kHz corner lies far above the 2 kHz Nyquist of a 4 kHz rate; with no rate change the
    // high-pass is designed directly.
    shelf.setResidueHighPassHz (30000.0);
    shelf.updateHighPass();
    shelf.setLevelDb (30.0);
    juce::AudioBuffer<double> buffer (1, 32);
    for (int b = 0; b < 2000; ++b)
    {
        const auto input = DspTestSupport::sine (300.0, 4000.0, 32, 0.9);
        buffer.copyFrom (0, 0, input.data(), 32);
        shelf.process (juce::dsp::AudioBlock<double> (buffer));
        // 2000 blocks of 32 is 16 seconds of a 0.9 sine at 30 dB; every output must be finite and
        // below 10.
        for (int i = 0; i < 32; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)) && std::abs (buffer.getSample (0, i)) < 10.0);
    }
}

TEST (DynamicShelf, RateChangeReArmsTheFiltersOnce)
{
    DynamicShelf shelf;
    prepareShelf (shelf);
    // prepareShelf has already taken the request and the same rate raises none; only a new rate,
    // 192 kHz, raises one, and only once.
    EXPECT_FALSE (shelf.takeRedesignRequest());
    shelf.setSampleRate (rate);
    EXPECT_FALSE (shelf.takeRedesignRequest());
    shelf.setSampleRate (baseRate * 4);
    EXPECT_TRUE (shelf.takeRedesignRequest());
    EXPECT_FALSE (shelf.takeRedesignRequest());
}

TEST (DynamicShelf, UnsetResidueCornerStaysClean)
{
    // No residue corner is set here; a constant 0.5 at 20 dB must still give finite output on
    // channel 0.
    DynamicShelf shelf;
    shelf.prepare (baseRate, 32, 2);
    shelf.updateHighPass();
    shelf.setLevelDb (20.0);
    juce::AudioBuffer<double> buffer (2, 32);
    for (int b = 0; b < 100; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 32; ++i)
                buffer.setSample (ch, i, 0.5);
        shelf.process (juce::dsp::AudioBlock<double> (buffer));
        for (int i = 0; i < 32; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
    }
}

namespace
{
    class DynamicShelfRuns : public ::testing::TestWithParam<int> {};
}

// The two channels run side by side in one register pair, in runs: each must come out exactly as
// a shelf of its own would give it, whatever the block length.
TEST_P (DynamicShelfRuns, StereoGivesEachChannelsSamplesAlone)
{
    const auto blockLength = GetParam();
    DynamicShelf stereo, left, right;
    for (auto* shelf : { &stereo, &left, &right })
    {
        // Only the stereo shelf gets two channels; the left and right shelves get one each.
        shelf->prepare (baseRate, 32, shelf == &stereo ? 2 : 1);
        shelf->setResidueHighPassHz (25.0);
        shelf->setSampleRate (rate);
        if (shelf->takeRedesignRequest())
            shelf->updateHighPass();
    }

    juce::Random random (3);
    juce::AudioBuffer<double> both (2, blockLength), alone[] { { 1, blockLength }, { 1, blockLength } };
    // About 20000 samples whatever the length, e.g. 66 blocks of 300 give 19800.
    for (int b = 0; b < 20000 / blockLength; ++b)
    {
        // Level and offset are set before every block, so the smoothed gain keeps moving across
        // block edges.
        const auto levelDb = 30.0 * std::abs (std::sin (b * 0.05)); // the reduction swells and falls
        for (auto* shelf : { &stereo, &left, &right })
        {
            shelf->setLevelDb (levelDb);
            shelf->setOffsetDb (0.35);
        }
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockLength; ++i)
            {
                const auto v = (ch == 0 ? 0.9 : 0.4) * (random.nextDouble() * 2.0 - 1.0);
                both.setSample (ch, i, v);
                alone[ch].setSample (0, i, v);
            }
        stereo.process (juce::dsp::AudioBlock<double> (both));
        left.process (juce::dsp::AudioBlock<double> (alone[0]));
        right.process (juce::dsp::AudioBlock<double> (alone[1]));
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockLength; ++i)
                ASSERT_EQ (both.getSample (ch, i), alone[ch].getSample (0, i)) << "block " << b << " channel " << ch << " sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (BlockLengths, DynamicShelfRuns, ::testing::Values (1, 63, 64, 65, 256, 300));
