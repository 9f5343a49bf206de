/*
 * Tests a MatchStage that gets a dry and a wet buffer for each 32-sample chunk at 48 kHz and
 * learns a gain that brings the wet level back to the dry level. A Rig makes seeded pink noise as
 * the dry input and a compressed copy of it as the wet input. It passes both to match.process,
 * then measures the dry power against the power of the crossfaded output. prepare must come before
 * any process call. The tests read getMatchGainDb, getRampValue and isTracking, and check that
 * foldIntoOut moves the applied gain into an output gain without changing their product.
 */
#include <gtest/gtest.h>

#include "dsp/MatchStage.h"

#include <cmath>

namespace
{
    constexpr double rate = 48000.0;
    // Every process call gets this many samples, so a time converts to chunks as seconds times
    // rate over 32: 5 s is 7500 chunks.
    constexpr int chunk = 32;

    /** Reproducible stereo pink noise (economy three-pole filter on white noise). */
    class PinkNoise
    {
    public:
        // The same seed always gives the same noise, so two Rigs see identical input.
        explicit PinkNoise (juce::int64 seed) : random (seed) {}

        void fill (juce::AudioBuffer<double>& buffer, double gain)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            {
                // Channels past the first share the second filter state, but each channel draws
                // fresh white samples from the one generator.
                auto& s = state[(size_t) juce::jmin (ch, 1)];
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    const auto white = random.nextDouble() * 2.0 - 1.0;
                    // Three one-pole lowpasses with different poles, summed with a little white
                    // noise, shape the spectrum; the 0.25 scales the sum down.
                    s[0] = 0.99765 * s[0] + white * 0.0990460;
                    s[1] = 0.96300 * s[1] + white * 0.2965164;
                    s[2] = 0.57000 * s[2] + white * 1.0526913;
                    buffer.setSample (ch, i, gain * 0.25 * (s[0] + s[1] + s[2] + white * 0.1848));
                }
            }
        }

    private:
        juce::Random random;
        std::array<std::array<double, 3>, 2> state {};
    };

    /** A plain feed-forward peak compressor (4:1 above −24 dB), standing in for the chain. */
    class TestCompressor
    {
    public:
        void process (juce::AudioBuffer<double>& buffer)
        {
            // Per-sample smoothing coefficients from 5 ms and 100 ms time constants: attack =
            // exp(-1/240) ≈ 0.9958 at 48 kHz, release = exp(-1/4800) ≈ 0.99979.
            const auto attack = std::exp (-1.0 / (0.005 * rate));
            const auto release = std::exp (-1.0 / (0.1 * rate));
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            {
                auto& env = envelope[(size_t) juce::jmin (ch, 1)];
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    const auto x = buffer.getSample (ch, i);
                    const auto level = std::abs (x);
                    // Rising levels use the faster attack coefficient and falling ones the slower
                    // release.
                    const auto coefficient = level > env ? attack : release;
                    env = coefficient * env + (1.0 - coefficient) * level;
                    // Decibels of the envelope above -24 dBFS, zero below, with -200 dB as the
                    // floor for silence. The gain drops by three quarters of that excess, which
                    // makes the ratio 4:1. An envelope at -12 dB is 12 dB over and is cut by 9 dB
                    // to -21 dB.
                    const auto overDb = juce::jmax (0.0, juce::Decibels::gainToDecibels (env, -200.0) + 24.0);
                    buffer.setSample (ch, i, x * juce::Decibels::decibelsToGain (-overDb * 0.75));
                }
            }
        }

    private:
        // One envelope per channel, kept across process calls so the compressor runs continuously.
        std::array<double, 2> envelope {};
    };

    // Crossfade gains for wet proportion m. Dry is sin²(π/2·(1−m)) and wet is sin²(π/2·m), and the
    // two always add to one: m = 0.5 gives 0.5 each, and m = 1 gives all wet.
    double mixDryGain (double m) { return juce::square (std::sin (juce::MathConstants<double>::halfPi * (1.0 - m))); }
    double mixWetGain (double m) { return juce::square (std::sin (juce::MathConstants<double>::halfPi * m)); }

    struct Rig
    {
        MatchStage match;
        juce::AudioBuffer<double> dry { 2, chunk }, wet { 2, chunk };
        PinkNoise noise { 7 };
        TestCompressor compressor;

        // The stage is prepared once, before any chunk is processed.
        Rig() { match.prepare (rate); }

        /** One chunk of compressed pink noise; returns the dry and mixed output powers summed
            over both channels. */
        std::pair<double, double> runChunk (double wetProportion, bool matchOn, double wetTrimGain = 1.0)
        {
            noise.fill (dry, 1.0);
            wet.makeCopyOf (dry, true);
            compressor.process (wet);
            wet.applyGain (wetTrimGain);
            // match.process can change wet in place, and the output below is built from wet as it
            // leaves process.
            match.process (dry, wet, wetProportion, matchOn);

            double dryPower = 0, outPower = 0;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < chunk; ++i)
                {
                    const auto x = dry.getSample (ch, i);
                    dryPower += x * x;
                    // Summing squares over both channels gives the chunk energies that runSeconds
                    // compares.
                    outPower += juce::square (mixDryGain (wetProportion) * x + mixWetGain (wetProportion) * wet.getSample (ch, i));
                }
            return { dryPower, outPower };
        }

        /** Runs for the given time and returns output/dry power in dB over its last second. */
        double runSeconds (double seconds, double wetProportion, bool matchOn, double wetTrimGain = 1.0)
        {
            // Only whole chunks are run. At 5 s that is 7500 chunks, and lastSecond = 7500 − 1500
            // = 6000, so chunks 6000 to 7499 are measured.
            const auto chunks = (int) (seconds * rate) / chunk;
            const auto lastSecond = chunks - (int) rate / chunk;
            double dryPower = 0, outPower = 0;
            for (int c = 0; c < chunks; ++c)
            {
                const auto [d, o] = runChunk (wetProportion, matchOn, wetTrimGain);
                if (c >= lastSecond)
                {
                    dryPower += d;
                    outPower += o;
                }
            }
            // Output-to-dry energy ratio in dB: 0 means the mix is as loud as the input.
            return 10.0 * std::log10 (outPower / dryPower);
        }
    };
}

//==============================================================================
class MatchOnCompressedPinkNoise : public ::testing::TestWithParam<double> {};

// Each Rig is new, so both runs get identical noise from seed 7 and start from an empty compressor
// and stage.
TEST_P (MatchOnCompressedPinkNoise, BringsTheOutputToTheInputLevelWithinFiveSeconds)
{
    const auto wetProportion = GetParam();
    Rig unmatched;
    const auto before = unmatched.runSeconds (5.0, wetProportion, false);
    // Checks that the compressor alone leaves the output more than 3 dB down, so a near-0 dB
    // result below can only come from the learned gain.
    ASSERT_LT (before, -3.0) << "the compressor must lower the level for the test to mean anything";

    Rig rig;
    EXPECT_NEAR (rig.runSeconds (5.0, wetProportion, true), 0.0, 1.0);
}

// Mix 0 %, 25 % and 50 %: the dry share and the dry/wet correlation enter the solve.
INSTANTIATE_TEST_SUITE_P (Match, MatchOnCompressedPinkNoise, ::testing::Values (1.0, 0.75, 0.5));

// The wet signal is exactly half the dry (−6.02 dB), so after 4 s the gain should read +6.02 dB at
// both indices and the ramp should read linear 2.
TEST (Match, AQuieterWetSignalGetsTheMissingGain)
{
    MatchStage match;
    match.prepare (rate);
    juce::AudioBuffer<double> dry (2, chunk), wet (2, chunk);
    PinkNoise noise (3);
    for (int c = 0; c < (int) (4.0 * rate) / chunk; ++c)
    {
        noise.fill (dry, 1.0);
        wet.makeCopyOf (dry, true);
        wet.applyGain (0.5);
        match.process (dry, wet, 1.0, true);
    }
    EXPECT_NEAR (match.getMatchGainDb (0), 6.0206, 0.01);
    EXPECT_NEAR (match.getMatchGainDb (1), 6.0206, 0.01);
    EXPECT_NEAR (match.getRampValue (0), 2.0, 1e-3);
}

// After 4 s of learning, three seconds of near-silent dry against a single loud wet sample must
// leave the learned gain bitwise unchanged.
TEST (Match, KeepsItsGainsThroughSilence)
{
    Rig rig;
    rig.runSeconds (4.0, 1.0, true);
    const auto gainDb = rig.match.getMatchGainDb (0);
    const auto ramp = rig.match.getRampValue (0);
    ASSERT_GT (gainDb, 3.0);

    for (int c = 0; c < (int) (3.0 * rate) / chunk; ++c)
    {
        rig.dry.clear();
        rig.wet.clear();
        // Near silence on the dry side with a loud wet side must not move anything either.
        rig.dry.setSample (0, 0, 1e-4);
        rig.wet.setSample (0, 0, 0.5);
        rig.match.process (rig.dry, rig.wet, 1.0, true);
    }
    EXPECT_DOUBLE_EQ (rig.match.getMatchGainDb (0), gainDb);
    EXPECT_GT (rig.match.getRampValue (0), ramp * 0.999) << "the glide may finish but never falls back";
    // The settled ramp equals the learned dB gain in linear terms.
    EXPECT_NEAR (rig.match.getRampValue (0), juce::Decibels::decibelsToGain (gainDb), 1e-9);
}

// With wetProportion 0 the wet buffer, 12 dB down, must leave each process call bit-identical, and
// no gain is learned.
TEST (Match, DoesNothingAtMixOneHundredPercent)
{
    Rig rig;
    for (int c = 0; c < (int) (3.0 * rate) / chunk; ++c)
    {
        rig.noise.fill (rig.dry, 1.0);
        rig.wet.makeCopyOf (rig.dry, true);
        rig.wet.applyGain (0.25);
        // Copied before process so each chunk's output can be compared bitwise.
        juce::AudioBuffer<double> expected (rig.wet);
        rig.match.process (rig.dry, rig.wet, 0.0, true);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < chunk; ++i)
                ASSERT_EQ (rig.wet.getSample (ch, i), expected.getSample (ch, i));
    }
    EXPECT_EQ (rig.match.getMatchGainDb (0), 0.0);
}

// With matchOn false the stage still learns a gain of over 3 dB but keeps its ramp at unity, so
// the output stays more than 3 dB down.
TEST (Match, TracksWhileOffAndAppliesNothing)
{
    Rig rig;
    EXPECT_LT (rig.runSeconds (4.0, 1.0, false), -3.0);
    EXPECT_GT (rig.match.getMatchGainDb (0), 3.0);
    EXPECT_DOUBLE_EQ (rig.match.getRampValue (0), 1.0);

    // Switching on starts from the settled gain: within two seconds it is there.
    EXPECT_NEAR (rig.runSeconds (2.0, 1.0, true), 0.0, 1.0);
}

TEST (Match, FollowsAProgramChangeThroughTracking)
{
    Rig rig;
    rig.runSeconds (4.0, 1.0, true);
    // Once settled on steady noise, the stage is not tracking.
    ASSERT_FALSE (rig.match.isTracking());

    // The wet side drops by 12 dB: the 0.5 s averages leave the 3 s ones by more than 4 dB
    // after about 0.65 s, and 0.4 s later tracking starts.
    int chunksUntilTracking = 0;
    // Gives up after 2 s, which is 3000 chunks.
    while (! rig.match.isTracking() && chunksUntilTracking < (int) (2.0 * rate) / chunk)
    {
        // A wet trim of 0.25 lowers the wet side by 12 dB.
        rig.runChunk (1.0, true, 0.25);
        ++chunksUntilTracking;
    }
    ASSERT_TRUE (rig.match.isTracking());
    // 1.05 s is about 1575 chunks, and the bound allows 0.9 to 1.2 s.
    EXPECT_NEAR (chunksUntilTracking * chunk / rate, 1.05, 0.15);

    // After tracking has begun, two more seconds bring the output back within 1 dB of the input.
    EXPECT_NEAR (rig.runSeconds (2.0, 1.0, true, 0.25), 0.0, 1.0);
}

//==============================================================================
struct FoldCase { double appliedDb, outDb, expectedOutDb, expectedRemainderDb; };

class MatchFold : public ::testing::TestWithParam<FoldCase> {};

// The wet side is attenuated by appliedDb, so the stage learns +appliedDb. Folding moves it into
// the output gain, and the cases expect the new out to stop at ±24 dB with the rest left in the
// ramp: 22 + 3 = 24 + 1.
TEST_P (MatchFold, MovesTheAppliedGainIntoOutWithoutAStep)
{
    const auto& c = GetParam();
    MatchStage match;
    match.prepare (rate);
    juce::AudioBuffer<double> dry (2, chunk), wet (2, chunk);
    PinkNoise noise (5);
    for (int k = 0; k < (int) (5.0 * rate) / chunk; ++k)
    {
        noise.fill (dry, 1.0);
        wet.makeCopyOf (dry, true);
        wet.applyGain (juce::Decibels::decibelsToGain (-c.appliedDb));
        match.process (dry, wet, 1.0, true);
    }
    // The overall gain is ramp times output gain, and it must not change across the fold.
    const auto before = match.getRampValue (0) * juce::Decibels::decibelsToGain (c.outDb);

    const auto newOutDb = match.foldIntoOut (c.outDb);
    EXPECT_NEAR (newOutDb, c.expectedOutDb, 0.01);
    const auto after = match.getRampValue (0) * juce::Decibels::decibelsToGain (newOutDb);
    EXPECT_NEAR (after, before, before * 1e-9);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (match.getRampValue (1)), c.expectedRemainderDb, 0.01);

    // With Match now off the remainder glides back to unity over exactly 500 ms.
    juce::AudioBuffer<double> probe (2, 1);
    const auto rampSamples = (int) std::floor (MatchStage::rampSeconds * rate);
    // One sample short of the ramp length, a nonzero remainder has not yet reached unity, and the
    // final call lands it exactly.
    for (int i = 0; i < rampSamples - 1; ++i)
    {
        dry.clear();
        probe.setSample (0, 0, 1.0);
        probe.setSample (1, 0, 1.0);
        match.process (dry, probe, 1.0, false);
    }
    // With nothing left over the ramp is already unity, so the "not there yet" check would fail.
    if (c.expectedRemainderDb != 0.0)
    {
        EXPECT_NE (match.getRampValue (0), 1.0);
    }
    match.process (dry, probe, 1.0, false);
    EXPECT_DOUBLE_EQ (match.getRampValue (0), 1.0);
}

INSTANTIATE_TEST_SUITE_P (Match, MatchFold, ::testing::Values (
    FoldCase { 3.0, 0.0, 3.0, 0.0 },
    FoldCase { 3.0, 22.0, 24.0, 1.0 },
    FoldCase { -6.0, -20.0, -24.0, -2.0 }));
