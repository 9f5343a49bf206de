/*
 * Tests the filter building blocks: the MSmoother glide, the BiquadPair designs and their two
 * per-channel sections, and KeyConditioner's stereo path. Two helpers check designs from outside.
 * One evaluates a coefficient set's magnitude analytically, and the other measures a settled
 * sine's peak through the left section. ReferenceSection rebuilds one channel from a smoother per
 * coefficient and a plain recursion. This lets the pair's own processing be required to match it
 * bit for bit, whether the coefficients are gliding or settled.
 */
#include <gtest/gtest.h>

#include "dsp/BiquadPair.h"
#include "dsp/KeyConditioner.h"
#include "dsp/MSmoother.h"

#include <array>
#include <cmath>
#include <complex>

namespace
{
    // Fixed 512-sample maximum block; the channel count defaults to two, one per section of the
    // pair.
    juce::dsp::ProcessSpec specAt (double rate, int channels = 2) { return { rate, 512, (juce::uint32) channels }; }

    /** Magnitude of a normalised biquad {b0, b1, b2, a1, a2} at a frequency. */
    double magnitudeAt (const SmoothedIIRFilter::Coefficients& c, double hz, double rate)
    {
        // Normalised angular frequency in radians per sample; for example, 1000 Hz at 48 kHz gives
        // about 0.1309.
        const auto w = 2.0 * juce::MathConstants<double>::pi * hz / rate;
        const std::complex<double> z1 = std::polar (1.0, -w), z2 = std::polar (1.0, -2.0 * w);
        // Evaluates H(z) on the unit circle as (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2),
        // so a1 and a2 are stored with the sign that is added in the denominator, the same
        // convention ReferenceSection's recursion subtracts.
        return std::abs ((c[0] + c[1] * z1 + c[2] * z2) / (1.0 + c[3] * z1 + c[4] * z2));
    }

    /** Peak amplitude of a settled sine through the pair's left section. */
    double measuredGain (BiquadPair& pair, double hz, double rate)
    {
        // A one-channel buffer, so only the left section is exercised.
        juce::AudioBuffer<double> b (1, 512);
        double peak = 0.0;
        // 200 blocks of 512 samples; the phase index block * 512 + i keeps the sine continuous
        // across block edges.
        for (int block = 0; block < 200; ++block)
        {
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (0, i, std::sin (2.0 * juce::MathConstants<double>::pi * hz * (block * 512 + i) / rate));
            pair.processBuffer (b);
            // Only the last 50 blocks count, after 76,800 samples (1.6 s at 48 kHz) for the
            // coefficient glide and the filter's transient to die out.
            if (block >= 150)
                peak = juce::jmax (peak, (double) b.findMinMax (0, 0, 512).getEnd());
        }
        return peak;
    }
}

// Reaching 1 - e^-1, about 0.632, after 1000 samples at 48 kHz means the smoother's time constant
// there is about 1000 samples, roughly 20.8 ms.
TEST (MSmoother, ClosesSixtyThreePercentOfAStepInAboutAThousandSamples)
{
    MSmoother s;
    s.prepare (specAt (48000.0));
    s.setCurrentValue (0.0);
    for (int i = 0; i < 1000; ++i)
        s.process (1.0);
    EXPECT_NEAR (s.getCurrentValue(), 1.0 - std::exp (-1.0), 1.0e-3);
}

// With rate 0.5 the gap of 0.75 halves each step; after 40 steps plain halving leaves about 0.25 +
// 6.8e-13, so exact equality needs the snap to have fired.
TEST (MSmoother, SnapsOntoTheTargetWhenCloserThanTheSnapDistance)
{
    MSmoother s;
    s.setRate (0.5);
    s.setCurrentValue (1.0);
    double v = 0.0;
    for (int i = 0; i < 40; ++i)
        v = s.process (0.25);
    EXPECT_EQ (v, 0.25);
}

// Out-of-range rates are clamped, not rejected: 5.0 becomes 0.9 and 1e-9 becomes 1e-6.
TEST (MSmoother, HoldsItsRateInsideTheAllowedRange)
{
    MSmoother s;
    s.setRate (5.0);
    EXPECT_FLOAT_EQ (s.getEffectiveRate(), 0.9f);
    s.setRate (1.0e-9);
    EXPECT_FLOAT_EQ (s.getEffectiveRate(), 1.0e-6f);
}

// 30000 Hz lies above the 22050 Hz Nyquist limit; the expected design sits at 20991.6 Hz, which is
// 0.476 of 44100 Hz.
TEST (BiquadPair, LimitsTheDesignFrequencyJustBelowNyquist)
{
    BiquadPair pair (BiquadPair::peak);
    pair.prepare (specAt (44100.0));
    pair.setGain (2.0f, 2.0f);
    pair.setFrequency (30000.0f, 30000.0f);
    const auto expected = BiquadPair::design (BiquadPair::peak, 44100.0, 20991.6f, 0.707f, 2.0f);
    // Targets are compared rather than current coefficients, since the section only glides toward
    // them.
    for (int k = 0; k < SmoothedIIRFilter::biquadSlots; ++k)
        EXPECT_NEAR (pair.getSection (0).getTargets()[(size_t) k], expected[(size_t) k], 1.0e-9) << k;
}

TEST (BiquadPair, ZeroFrequenciesBecomeFiveHertzAndTheRightFollowsTheLeft)
{
    BiquadPair pair (BiquadPair::highPass);
    pair.prepare (specAt (48000.0));
    // Zero on the left and -1 on the right must both end at 5 Hz.
    pair.setFrequency (0.0f, -1.0f);
    EXPECT_EQ (pair.frequencyLeft, 5.0f);
    EXPECT_EQ (pair.frequencyRight, 5.0f);
    // A right frequency of 0 takes the left's 200 Hz instead of being raised to 5 Hz.
    pair.setFrequency (200.0f, 0.0f);
    EXPECT_EQ (pair.frequencyRight, 200.0f);
}

TEST (BiquadPair, StartsAsAWireAndGlidesToThePeakDesign)
{
    constexpr double rate = 48000.0;
    BiquadPair pair (BiquadPair::peak);
    // Set before prepare so that the first design uses them.
    pair.frequencyLeft = pair.frequencyRight = 1000.0f;
    pair.gainLeft = pair.gainRight = 4.0f;
    pair.prepare (specAt (rate));

    juce::AudioBuffer<double> impulse (2, 32);
    impulse.clear();
    impulse.setSample (0, 0, 1.0);
    impulse.setSample (1, 0, 1.0);
    pair.processBuffer (impulse);
    EXPECT_NEAR (impulse.getSample (0, 0), 1.0, 1.0e-3); // barely moved from b0 = 1

    // At the 1000 Hz centre of a peak design with gain 4, the settled sine's peak amplitude should
    // be 4.
    const auto settled = measuredGain (pair, 1000.0, rate);
    EXPECT_NEAR (settled, 4.0, 0.02);
    // After 102,400 more samples, each current coefficient must sit within 1e-5 of its target.
    for (int k = 0; k < SmoothedIIRFilter::biquadSlots; ++k)
        EXPECT_NEAR (pair.getSection (0).getCurrentCoefficient (k), pair.getSection (0).getTargets()[(size_t) k], 1.0e-5);
}

// A design type, its frequency, Q and linear gain, then a probe frequency and the magnitude
// expected there.
struct DesignCase { int type; float hz, q, gain; double probeHz, expectedMagnitude; };

class BiquadDesign : public ::testing::TestWithParam<DesignCase> {};

TEST_P (BiquadDesign, MatchesTheTextbookResponse)
{
    const auto c = GetParam();
    const auto coefficients = BiquadPair::design (c.type, 48000.0, c.hz, c.q, c.gain);
    EXPECT_NEAR (magnitudeAt (coefficients, c.probeHz, 48000.0), c.expectedMagnitude, 0.01);
}

// Low and high pass at their cutoff with Q 0.7071 give -3 dB (sqrt 0.5, about 0.707); far into
// their pass bands they give 1. Peak and band pass are probed at their centres, and shelves are
// probed well inside the shelf.
INSTANTIATE_TEST_SUITE_P (Types, BiquadDesign, ::testing::Values (
    DesignCase { BiquadPair::lowPass, 1000.0f, 0.7071f, 1.0f, 1000.0, std::sqrt (0.5) },
    DesignCase { BiquadPair::lowPass, 1000.0f, 0.7071f, 1.0f, 20.0, 1.0 },
    DesignCase { BiquadPair::highPass, 1000.0f, 0.7071f, 1.0f, 1000.0, std::sqrt (0.5) },
    DesignCase { BiquadPair::highPass, 1000.0f, 0.7071f, 1.0f, 15000.0, 1.0 },
    DesignCase { BiquadPair::peak, 2000.0f, 1.0f, 2.0f, 2000.0, 2.0 },
    DesignCase { BiquadPair::bandPass, 2000.0f, 1.0f, 1.0f, 2000.0, 1.0 },
    DesignCase { BiquadPair::lowShelf, 200.0f, 0.7071f, 2.0f, 20.0, 2.0 },
    DesignCase { BiquadPair::highShelf, 2000.0f, 0.7071f, 2.0f, 20000.0, 2.0 },
    DesignCase { 2, 2000.0f, 0.7071f, 2.0f, 5000.0, 1.0 })); // unknown type: a wire

// Bypass must leave the samples unchanged and must also leave the recursion states at their
// prepared zero.
TEST (BiquadPair, BypassLeavesBufferAndStatesUntouched)
{
    BiquadPair pair (BiquadPair::lowPass);
    pair.prepare (specAt (48000.0));
    pair.bypassed = true;
    juce::AudioBuffer<double> b (2, 64);
    for (int i = 0; i < 64; ++i)
        b.setSample (0, i, 0.5), b.setSample (1, i, -0.5);
    juce::AudioBuffer<double> copy (b);
    pair.processBuffer (b);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ (b.getSample (ch, i), copy.getSample (ch, i));
    EXPECT_EQ (pair.getSection (0).getState()[0], 0.0);
    EXPECT_EQ (pair.getSection (1).getState()[1], 0.0);
}

// Inputs of 1e-12 leave the low-pass states near 1e-12; they must fall within flushLevel and read
// exactly zero after the block.
TEST (BiquadPair, FlushesTinyStatesToZeroAfterEveryBlock)
{
    BiquadPair pair (BiquadPair::lowPass);
    pair.prepare (specAt (48000.0));
    juce::AudioBuffer<double> b (3, 32);
    b.clear();
    for (int i = 0; i < 32; ++i)
        b.setSample (0, i, 1.0e-12), b.setSample (1, i, 1.0e-12), b.setSample (2, i, 0.25);
    pair.processBuffer (b);
    for (int ch = 0; ch < 2; ++ch)
        for (auto s : pair.getSection (ch).getState())
            EXPECT_EQ (s, 0.0);
    EXPECT_EQ (b.getSample (2, 31), 0.25); // a third channel is not touched
}

namespace
{
    /** One channel written out from its definition: every coefficient glides one step per
        sample, always, and the recursion runs on the glided values. */
    struct ReferenceSection
    {
        // One smoother per coefficient slot, each gliding its own coefficient independently.
        std::array<MSmoother, SmoothedIIRFilter::biquadSlots> smoothers;
        double s1 = 0.0, s2 = 0.0;

        explicit ReferenceSection (const juce::dsp::ProcessSpec& spec)
        {
            for (size_t i = 0; i < smoothers.size(); ++i)
            {
                smoothers[i].prepare (spec);
                // Starts as a wire: b0 = 1 and every other coefficient 0, as the pair starts.
                smoothers[i].setCurrentValue (i == 0 ? 1.0 : 0.0);
            }
        }

        // Each sample first steps every smoother toward its target, then filters with those
        // stepped values.
        void process (double* x, int n, const SmoothedIIRFilter::Coefficients& t)
        {
            for (int i = 0; i < n; ++i)
            {
                double c[SmoothedIIRFilter::biquadSlots];
                for (size_t k = 0; k < smoothers.size(); ++k)
                    c[k] = smoothers[k].process (t[k]);
                // Transposed direct form II: s1 must be updated from the old s2 before s2 is
                // overwritten; swapping the two lines changes the output.
                const auto y = c[0] * x[i] + s1;
                s1 = c[1] * x[i] - c[3] * y + s2;
                s2 = c[2] * x[i] - c[4] * y;
                x[i] = y;
            }
            // Flushes once, after the whole block, as the pair does; a per-sample flush would give
            // different bits.
            for (auto* s : { &s1, &s2 })
                if (std::abs (*s) <= SmoothedIIRFilter::flushLevel)
                    *s = 0.0;
        }
    };
}

// Settled sections skip the glide and the two channels run side by side: neither may change a
// single bit against the definition, while gliding, once settled, or after a new design.
TEST (BiquadPair, SettledAndSideBySideRunsGiveTheDefinitionsSamples)
{
    const auto spec = specAt (96000.0);
    BiquadPair pair (BiquadPair::peak);
    pair.prepare (spec);
    ReferenceSection left (spec), right (spec);

    // A fixed seed makes every run feed the same noise.
    juce::Random random (7);
    juce::AudioBuffer<double> block (2, 32), expected (2, 32);
    // 3000 blocks of 32 samples is one second at 96 kHz; designs change at blocks 0 and 1500,
    // leaving 48,000 samples to settle after each change.
    for (int b = 0; b < 3000; ++b)
    {
        if (b == 0 || b == 1500)
        {
            // Different left and right settings, so each section glides toward its own targets.
            pair.setFrequency (b == 0 ? 700.0f : 2500.0f, b == 0 ? 4000.0f : 90.0f);
            pair.setGain (b == 0 ? 2.0f : 0.5f, 3.0f);
        }
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 32; ++i)
                block.setSample (ch, i, random.nextDouble() * 2.0 - 1.0);
        expected.makeCopyOf (block);

        juce::dsp::AudioBlock<double> view (block);
        pair.processBlock (view);
        // The reference uses the pair's own targets, so only processing is compared, not design.
        left.process (expected.getWritePointer (0), 32, pair.getSection (0).getTargets());
        right.process (expected.getWritePointer (1), 32, pair.getSection (1).getTargets());

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 32; ++i)
                ASSERT_EQ (block.getSample (ch, i), expected.getSample (ch, i)) << "block " << b << " channel " << ch;
    }
    // Confirms both sections ended in the settled state, so the settled path was actually
    // exercised.
    EXPECT_TRUE (pair.getSection (0).hasSettled (pair.getSection (0).getTargets()));
    EXPECT_TRUE (pair.getSection (1).hasSettled (pair.getSection (1).getTargets()));
}

// Once its filters have settled, the key conditioner runs its whole stereo chain in one pass;
// each channel must come out exactly as the block-wise path gives it for that channel alone.
TEST (KeyConditioner, StereoChainInOnePassMatchesEachChannelAlone)
{
    // 192 kHz with 512-sample blocks; all three conditioners share this spec and the same
    // settings.
    const juce::dsp::ProcessSpec spec { 192000.0, 512, 2 };
    KeyConditioner stereo, leftAlone, rightAlone;
    for (auto* k : { &stereo, &leftAlone, &rightAlone })
    {
        k->prepare (spec, 512);
        k->setSidechainHighPassHz (120.0f);
        k->setHammer (true);
    }

    juce::Random random (11);
    juce::AudioBuffer<double> block (2, 64), left (1, 64), right (1, 64);
    for (int b = 0; b < 1500; ++b)
    {
        // The sidechain flag is off for blocks 0 to 199, on for 200 to 399, and so on, so the
        // filters change and settle several times during the run.
        const bool sidechainOn = (b / 200) % 2 == 1;
        for (int i = 0; i < 64; ++i)
        {
            // Left spans [-1, 1) and right [-0.5, 0.5), so a channel swap or a mix of the two
            // would show.
            const auto l = random.nextDouble() * 2.0 - 1.0, r = random.nextDouble() - 0.5;
            block.setSample (0, i, l);
            block.setSample (1, i, r);
            left.setSample (0, i, l);
            right.setSample (0, i, r);
        }
        juce::dsp::AudioBlock<double> both (block), l (left), r (right);
        // Each conditioner receives the same sidechain flag in the same block, so any difference
        // comes from channel handling alone.
        stereo.process (both, sidechainOn);
        leftAlone.process (l, sidechainOn);
        rightAlone.process (r, sidechainOn);
        for (int i = 0; i < 64; ++i)
        {
            ASSERT_EQ (block.getSample (0, i), left.getSample (0, i)) << "block " << b;
            ASSERT_EQ (block.getSample (1, i), right.getSample (0, i)) << "block " << b;
        }
    }
}
