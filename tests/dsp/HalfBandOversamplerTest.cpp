/*
 * Checks HalfBandOversampler against juce::dsp::Oversampling built with the equiripple half-band
 * FIR, to the bit. Each case runs the same test material through three paths: the JUCE reference,
 * a baseline register variant and a wide register variant. Every block goes up, through a
 * level-dependent shaping, then down, and all three are reset once halfway through. Cases cover
 * four factor indexes (1x to 8x), one or two channels and three block-size patterns, 24 in all.
 * The up and down outputs are compared block by block at every step.
 */
#include <gtest/gtest.h>

#include "dsp/HalfBandOversampler.h"

#include <cstring>
#include <iostream>
#include <utility>
#include <tuple>
#include <vector>

namespace
{
    // Both the reference and the tested oversamplers are sized for two channels and 256-sample
    // blocks; cases may use fewer channels.
    constexpr size_t maximumChannels = 2;
    constexpr size_t maximumBlock = 256;
    constexpr int totalSamples = 6000;
    constexpr int resetAt = totalSamples / 2;

    struct BlockPattern { const char* name; std::vector<int> sizes; };

    // Sizes are cycled; "mixed" covers 575 samples per cycle and never exceeds maximumBlock.
    const BlockPattern blockPatterns[] = {
        { "chunks32", { 32 } },
        { "single", { 1 } },
        { "mixed", { 7, 1, 64, 256, 32, 13, 200, 2 } },
    };

    /** Noise with what tends to break a hand-written filter: impulses, huge and tiny values,
        negative zeros and runs of silence. */
    juce::AudioBuffer<double> makeMaterial (int numChannels)
    {
        juce::AudioBuffer<double> b (numChannels, totalSamples);
        juce::Random random (8);
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < totalSamples; ++i)
                b.setSample (ch, i, random.nextDouble() * 2.0 - 1.0);

        constexpr double hugeValue = 1.0e12;
        constexpr double tinyValue = 1.0e-310; // subnormal
        for (int ch = 0; ch < numChannels; ++ch)
        {
            // The impulse falls on a different sample per channel, so a channel mix-up changes the
            // result.
            b.setSample (ch, 100 + ch, 1.0);
            // A huge positive and negative pair, then a subnormal and a negative zero, probe
            // rounding and sign handling.
            b.setSample (ch, 1000, hugeValue);
            b.setSample (ch, 1001, -hugeValue);
            b.setSample (ch, 2000, tinyValue);
            b.setSample (ch, 2001, -0.0);
            // Clears 600 samples from 4000, then puts a lone -1 at 4300 inside the silence.
            b.clear (ch, 4000, 600);
            b.setSample (ch, 4300, -1.0);
        }
        return b;
    }

    /** What the engine would do to the upsampled block: a level-dependent change. */
    void shape (const juce::dsp::AudioBlock<double>& block)
    {
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            for (size_t i = 0; i < block.getNumSamples(); ++i)
            {
                auto& s = block.getChannelPointer (ch)[i];
                // A nonlinear change, so any difference in the upsampled samples also reaches the
                // downsampled ones.
                s = s * 0.7 + 0.1 * s * s;
            }
    }

    // Compares bit patterns, so 0.0 against -0.0 also counts as a difference.
    juce::uint64 bitsOf (double v)
    {
        juce::uint64 b;
        std::memcpy (&b, &v, sizeof (v));
        return b;
    }

    /** Empty when every sample of the first `channels` channels is the same to the bit. */
    std::string firstDifference (const juce::dsp::AudioBlock<double>& expected,
                                 const juce::dsp::AudioBlock<double>& actual, size_t channels)
    {
        // Different lengths or too few channels are reported rather than read out of range.
        if (expected.getNumSamples() != actual.getNumSamples() || actual.getNumChannels() < channels)
            return "block shapes differ";
        for (size_t ch = 0; ch < channels; ++ch)
            for (size_t i = 0; i < expected.getNumSamples(); ++i)
                if (bitsOf (expected.getSample ((int) ch, (int) i)) != bitsOf (actual.getSample ((int) ch, (int) i)))
                    return "channel " + std::to_string (ch) + " sample " + std::to_string (i) + ": "
                         + juce::String (expected.getSample ((int) ch, (int) i), 20).toStdString() + " vs "
                         + juce::String (actual.getSample ((int) ch, (int) i), 20).toStdString();
        return {};
    }
}

using OversamplerCase = std::tuple<int, int, int>; // factor index, channels, block pattern

class HalfBandOversamplerMatchesJuce : public ::testing::TestWithParam<OversamplerCase> {};

TEST_P (HalfBandOversamplerMatchesJuce, BitForBitUpAndDownAcrossBlocksAndReset)
{
    const auto [factorIndex, numChannels, patternIndex] = GetParam();
    const auto& pattern = blockPatterns[patternIndex].sizes;

    // Built the way the compressor engine builds its oversamplers.
    juce::dsp::Oversampling<double> reference (maximumChannels, (size_t) factorIndex,
                                               juce::dsp::Oversampling<double>::filterHalfBandFIREquiripple, true, false);
    // Limits the reference's processing to the case's channel count.
    reference.numChannels = (size_t) numChannels;
    reference.initProcessing (maximumBlock);

    // Both register widths, whichever the processor would pick.
    HalfBandOversampler baseline (maximumChannels, (size_t) factorIndex, false);
    HalfBandOversampler wide (maximumChannels, (size_t) factorIndex, true);
    ASSERT_FALSE (baseline.isUsingWideRegisters());
    // Factor index 0 does no filtering, so the message only matters for the other cases.
    if (factorIndex > 0 && ! wide.isUsingWideRegisters())
        std::cout << "this processor has no 4-wide registers: only the baseline sums are checked\n";

    const auto material = makeMaterial (numChannels);
    juce::AudioBuffer<double> expectedOut;
    // The reference works in place on its own copy of the material; each tested path gets another
    // copy.
    expectedOut.makeCopyOf (material);

    for (auto* oversampler : { &baseline, &wide })
    {
        SCOPED_TRACE (oversampler == &wide ? "wide" : "baseline");
        // Latency is compared as raw bits, so even a fractional difference fails.
        EXPECT_EQ (bitsOf (oversampler->getLatencyInSamples()), bitsOf (reference.getLatencyInSamples()));
        EXPECT_EQ (oversampler->getOversamplingFactor(), reference.getOversamplingFactor());
        oversampler->initProcessing (maximumBlock);
    }

    juce::AudioBuffer<double> baselineOut, wideOut;
    baselineOut.makeCopyOf (material);
    wideOut.makeCopyOf (material);
    const std::pair<HalfBandOversampler*, juce::AudioBuffer<double>*> paths[] = { { &baseline, &baselineOut }, { &wide, &wideOut } };

    bool wasReset = false;
    // blockIndex cycles through the pattern while start advances; the last block is cut to the
    // samples left.
    for (int start = 0, blockIndex = 0; start < totalSamples; ++blockIndex)
    {
        const auto n = juce::jmin (pattern[(size_t) blockIndex % pattern.size()], totalSamples - start);
        // The reset happens at the first block starting at or after sample 3000, which need not be
        // exactly 3000 for the "mixed" pattern.
        if (! wasReset && start >= resetAt)
        {
            reference.reset();
            baseline.reset();
            wide.reset();
            wasReset = true;
        }

        juce::dsp::AudioBlock<double> expectedBlock (expectedOut.getArrayOfWritePointers(), (size_t) numChannels, (size_t) start, (size_t) n);
        // The shaped upsampled block is what the reference's later down step reads back.
        auto expectedUp = reference.processSamplesUp (expectedBlock);
        shape (expectedUp);

        for (auto [oversampler, out] : paths)
        {
            SCOPED_TRACE (oversampler == &wide ? "wide" : "baseline");
            juce::dsp::AudioBlock<double> block (out->getArrayOfWritePointers(), (size_t) numChannels, (size_t) start, (size_t) n);
            auto up = oversampler->processSamplesUp (block);
            ASSERT_EQ (up.getNumChannels(), (size_t) numChannels);
            shape (up);
            const auto upDifference = firstDifference (expectedUp, up, (size_t) numChannels);
            // Both variants must equal the reference after shaping, before either goes down.
            ASSERT_TRUE (upDifference.empty()) << "up, block at " << start << ", " << upDifference;
        }

        // The reference goes down first, writing into expectedOut at the block's offset; the
        // variants then go down and are compared.
        reference.processSamplesDown (expectedBlock);
        for (auto [oversampler, out] : paths)
        {
            SCOPED_TRACE (oversampler == &wide ? "wide" : "baseline");
            juce::dsp::AudioBlock<double> block (out->getArrayOfWritePointers(), (size_t) numChannels, (size_t) start, (size_t) n);
            oversampler->processSamplesDown (block);
            const auto downDifference = firstDifference (expectedBlock, block, (size_t) numChannels);
            ASSERT_TRUE (downDifference.empty()) << "down, block at " << start << ", " << downDifference;
        }

        start += n;
    }
}

INSTANTIATE_TEST_SUITE_P (FactorsChannelsBlocks, HalfBandOversamplerMatchesJuce,
                          ::testing::Combine (::testing::Range (0, 4), ::testing::Values (1, 2), ::testing::Range (0, 3)),
                          [] (const ::testing::TestParamInfo<OversamplerCase>& param)
                          {
                              // Names read like "4x_2ch_mixed": the factor index becomes 1 <<
                              // index.
                              return std::to_string (1 << std::get<0> (param.param)) + "x_"
                                   + std::to_string (std::get<1> (param.param)) + "ch_"
                                   + blockPatterns[std::get<2> (param.param)].name;
                          });
