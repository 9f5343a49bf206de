/*
 * Checks RampedDelayLine as a whole-sample delay. The parameterised test feeds a counting ramp (1,
 * 2, 3 …, negated on the right channel) in blocks of varied size. It expects that ramp shifted by
 * the integer part of the requested delay, held between zero and length minus one. The other tests
 * cover per-channel delays, reset clearing stored audio, the clamp before prepare, and delays
 * changed between blocks reading back into stored history. Every test except the before-prepare
 * one calls prepare with rate, block size and channel count before process.
 */
#include <gtest/gtest.h>

#include "dsp/RampedDelayLine.h"

struct DelayCase { double delaySamples; int expectedShift; int blockSize; };

class RampedDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P (RampedDelay, ShiftsTheInputByTheIntegerDelay)
{
    const auto c = GetParam();
    // After prepare at this rate, the largest delay the cases reach is 999 samples.
    constexpr double rate = 1000.0; // one second of line = 1000 samples keeps the test short
    constexpr int total = 3000;
    RampedDelayLine line (500);
    line.prepare ({ rate, 512, 2 });
    line.setDelay (c.delaySamples);
    // getDelay reports the whole-sample delay after truncation and clamping: 64.9 gives 64, -3
    // gives 0, 5000 gives 999.
    EXPECT_EQ (line.getDelay (0), c.expectedShift);

    std::vector<double> left, right;
    for (int start = 0; start < total; start += c.blockSize)
    {
        // The last block may be short: with blockSize 33, 3000 = 90 × 33 + 30, so the final block
        // holds 30 samples.
        const auto n = juce::jmin (c.blockSize, total - start);
        juce::AudioBuffer<double> b (2, n);
        for (int i = 0; i < n; ++i)
            b.setSample (0, i, start + i + 1), b.setSample (1, i, -(start + i + 1));
        line.process (b);
        for (int i = 0; i < n; ++i)
            left.push_back (b.getSample (0, i)), right.push_back (b.getSample (1, i));
    }

    for (int i = 0; i < total; ++i)
    {
        // Output i carries input i - shift, whose value is i - shift + 1; with shift 64, output 64
        // is 1 and outputs 0..63 are 0.
        const double expected = i >= c.expectedShift ? i - c.expectedShift + 1 : 0.0;
        ASSERT_EQ (left[(size_t) i], expected) << i;
        ASSERT_EQ (right[(size_t) i], -expected) << i;
    }
}

// Block sizes that do and don't divide 3000 put block boundaries at varied points relative to the
// delay.
INSTANTIATE_TEST_SUITE_P (Delays, RampedDelay, ::testing::Values (
    DelayCase { 0.0, 0, 32 },
    DelayCase { 1.0, 1, 7 },
    DelayCase { 64.9, 64, 32 },
    DelayCase { 999.0, 999, 100 },
    DelayCase { 5000.0, 999, 33 }, // held at length - 1
    DelayCase { -3.0, 0, 1 }));

TEST (RampedDelayLine, DelaysEachChannelByItsOwnSetting)
{
    RampedDelayLine line (500);
    line.prepare ({ 1000.0, 32, 2 });
    // The second argument picks a channel; the one-argument form in the test above shifts both
    // channels alike.
    line.setDelay (2.0, 0);
    line.setDelay (5.0, 1);
    juce::AudioBuffer<double> b (2, 8);
    b.clear();
    b.setSample (0, 0, 1.0);
    b.setSample (1, 0, 1.0);
    line.process (b);
    // An impulse at sample 0 comes out at sample 2 on the left and at sample 5 on the right.
    EXPECT_EQ (b.getSample (0, 2), 1.0);
    EXPECT_EQ (b.getSample (1, 5), 1.0);
}

TEST (RampedDelayLine, ResetForgetsStoredAudio)
{
    RampedDelayLine line (500);
    line.prepare ({ 1000.0, 32, 2 });
    line.setDelay (4.0);
    juce::AudioBuffer<double> b (2, 4);
    for (int i = 0; i < 4; ++i)
        b.setSample (0, i, 1.0), b.setSample (1, i, 1.0);
    line.process (b);
    // With a 4-sample delay, the next block of zeros would otherwise emit the four stored ones.
    line.reset();
    b.clear();
    line.process (b);
    EXPECT_EQ (b.getMagnitude (0, 4), 0.0);
}

TEST (RampedDelayLine, BeforePrepareHoldsTheMaximumDelay)
{
    RampedDelayLine line (500);
    // Before prepare, the length is the constructor argument plus one, so delays clamp at 500.
    EXPECT_EQ (line.getLength(), 501);
    line.setDelay (600.0);
    EXPECT_EQ (line.getDelay (1), 500);
}

// A new delay reads further back into what the line has already stored, at once, across the
// line's wrap and whatever the block length.
TEST (RampedDelayLine, ANewDelayReadsTheStoredHistory)
{
    constexpr double rate = 1000.0;
    RampedDelayLine line (500);
    line.prepare ({ rate, 512, 2 });
    const int blocks[] { 7, 32, 1, 100, 333 };
    const int delays[] { 10, 700, 0, 999, 3 };

    int written = 0;
    // Each round sets a new delay before its block, so the first output of a block already reads
    // the new tap; a 700- or 999-sample delay early on reads only silence.
    for (int round = 0; round < 12; ++round)
    {
        const auto d = delays[round % 5];
        line.setDelay ((double) d);
        const auto n = blocks[round % 5];
        juce::AudioBuffer<double> b (2, n);
        for (int i = 0; i < n; ++i)
            b.setSample (0, i, written + i + 1), b.setSample (1, i, -(written + i + 1));
        line.process (b);
        for (int i = 0; i < n; ++i)
        {
            // In round 4, written is 40, n is 333 and d is 3, so output 0 carries input 37, whose
            // value is 38.
            const auto source = written + i - d; // index of the input this output must carry
            const double expected = source >= 0 ? source + 1 : 0.0;
            ASSERT_EQ (b.getSample (0, i), expected) << "round " << round << " sample " << i;
            ASSERT_EQ (b.getSample (1, i), -expected) << "round " << round << " sample " << i;
        }
        written += n;
    }
}
