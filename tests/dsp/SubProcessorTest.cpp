/*
 * Exercises SubProcessor through a helper that prepares it at 48 kHz and sets ratio, knee, time
 * scale, oversampling and table selection. A runner feeds the same signal as audio and key in
 * 32-sample chunks and collects channel 0. The tests check the drifting ratio against a scripted
 * clock and random source, the sidechain high-pass table and switch, and the hammer key EQ gains.
 * They also check repeatable output, mono metering, latency across oversampling modes, static
 * slope, unity gain below threshold, and reset. A last test checks that process allocates nothing
 * while settings change.
 */
#include "dsp/SubProcessor.h"
#include "dsp/SignalPathTables.h"
#include "DspTestSupport.h"
#include "support/AllocationCounter.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

using DspTestSupport::FrozenRandom;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int chunk = 32;

    /** A sub-processor set up as the processor leaves it after prepare. */
    std::unique_ptr<SubProcessor> makeEngine (int channels = 2, float ratioIndex = 2.0f, float osMode = 1.0f)
    {
        auto engine = std::make_unique<SubProcessor>();
        engine->prepare (rate, 512, channels);
        engine->setParameter (SubProcessor::ratioIndex, ratioIndex);
        engine->setParameter (SubProcessor::kneeRatioIndex, ratioIndex);
        // The time scale follows the ratio index by 10/6: index 2 gives 3.333…, index 6 gives 10.
        engine->setParameter (SubProcessor::timeScaleValue, ratioIndex * 10.0f / 6.0f);
        engine->setParameter (SubProcessor::oversamplingMode, osMode);
        engine->setParameter (SubProcessor::ratioTableSelect, 1.0f);
        engine->setParameter (SubProcessor::cornerTableSelect, 1.0f);
        engine->setResidueHighPassHz (20.0);
        return engine;
    }

    /** Feeds a sine (as both audio and key) chunk by chunk; returns the output. */
    std::vector<double> run (SubProcessor& engine, const std::vector<double>& input, int channels = 2,
                             std::function<void (int)> beforeChunk = {})
    {
        // P is the audio and S the key; both get the same input, so the engine keys on its own
        // signal.
        juce::AudioBuffer<double> P (channels, chunk), S (channels, chunk);
        std::vector<double> output;
        output.reserve (input.size());
        // Only whole chunks run, and a trailing partial chunk of input is dropped, so the output
        // can be shorter than the input.
        for (size_t start = 0, index = 0; start + chunk <= input.size(); start += chunk, ++index)
        {
            // The callback sees the chunk index before that chunk is copied and processed, so a
            // test can move the clock or read engine state between chunks.
            if (beforeChunk)
                beforeChunk ((int) index);
            for (int ch = 0; ch < channels; ++ch)
            {
                P.copyFrom (ch, 0, input.data() + start, chunk);
                S.copyFrom (ch, 0, input.data() + start, chunk);
            }
            engine.process (P, S);
            output.insert (output.end(), P.getReadPointer (0), P.getReadPointer (0) + chunk);
        }
        return output;
    }

    double gainDbOfSteadySine (SubProcessor& engine, double levelDb, double seconds = 1.5)
    {
        const auto amplitude = std::pow (10.0, levelDb / 20.0);
        const auto input = DspTestSupport::sine (1000.0, rate, (int) (rate * seconds), amplitude);
        const auto output = run (engine, input);
        // The gain is the settled output RMS over the settled input RMS, in dB.
        return DspTestSupport::toDb (DspTestSupport::settledRms (output) / DspTestSupport::settledRms (input));
    }
}

TEST (SubProcessor, RatioAppliesFromTheFirstChunkAndDriftsWithinATenthOfAPercent)
{
    // One chunk a millisecond. Every millisecond draws a value of its own, so the ratio tells
    // which redraw set it, except where planted: the redraws at 400 and 440 ms draw the same value
    // (the ratio holds, the timing goes on), 639 ms draws 0 (no period jitter: a 39 ms period, and
    // the lowest ratio) and 799 ms the highest value.
    constexpr juce::uint32 startMs = 1000000;
    // One chunk per millisecond gives 1000 ms; a drawn value is divided by steps, so 10000 steps
    // span the drift range.
    constexpr int chunks = 1000, steps = 10000;
    const auto value = [] (int ms)
    {
        if (ms >= 400 && ms <= 440)
            return 400;
        if (ms == 639)
            return 0;
        if (ms == 799)
            return steps - 1;
        // 1 + ms keeps every unplanted value non-zero and distinct, so only 639 draws 0.
        return 1 + ms;
    };
    TestHelpers::FakeClock clock;
    TestHelpers::FakeClock::set (startMs);
    // The scripted source returns the value for the fake clock's offset from startMs.
    DspTestSupport::ScriptedRandom random ([&] (juce::uint32 nowMs) { return value ((int) (nowMs - startMs)); });
    auto engine = makeEngine();
    const auto tableRatio = (double) SignalPathTables::coreRatios[2];

    // Where the ratio redraws, as a person reads the rule: at once, then whenever 39 ms times
    // (1 + jitter) have passed, the jitter below 0.15 % (so 40 ms at this clock's 1 ms steps, 39
    // when the jitter draws 0); each redraw sets the table ratio times (1 + amount), the amount
    // below 0.1 %.
    std::vector<int> redrawsMs { 0 };
    // From 0 the redraws fall every 40 ms up to 600, then at 639 because its draw is 0, then 679,
    // 719, 759, 799 and on to 999, giving 26 in all.
    for (int ms = 1; ms < chunks; ++ms)
        if (ms - redrawsMs.back() >= (value (ms) == 0 ? 39 : 40))
            redrawsMs.push_back (ms);
    // This confirms that the planted moments really are redraw times, so the ratio checks cover
    // them.
    for (auto planted : { 400, 440, 639, 799 })
        ASSERT_NE (std::find (redrawsMs.begin(), redrawsMs.end(), planted), redrawsMs.end()) << planted;
    // A value of 400 gives the table ratio × 1.00004; 9999 gives just under × 1.001.
    const auto ratioDrawnAt = [&] (int ms) { return tableRatio * (1.0 + value (ms) / (double) steps * 0.001); };

    size_t redraw = 0;
    run (*engine, std::vector<double> (chunk * chunks, 0.0), 2, [&] (int index)
    {
        // Chunk 0 has not run yet, so there is no ratio to read.
        if (index == 0)
            return;
        // The clock advances one millisecond at the end of each callback, so chunk k runs at k ms,
        // and callback k reads the state left by chunk k - 1.
        const auto lastChunkMs = index - 1;
        // This steps to the latest expected redraw at or before that chunk's time.
        while (redraw + 1 < redrawsMs.size() && redrawsMs[redraw + 1] <= lastChunkMs)
            ++redraw;
        const auto r = engine->getCore().getRatio();
        if (index == 1)
            EXPECT_DOUBLE_EQ (r, ratioDrawnAt (0)) << "the ratio must apply from the first chunk";
        EXPECT_DOUBLE_EQ (r, ratioDrawnAt (redrawsMs[redraw])) << "after the chunk at " << lastChunkMs << " ms";
        EXPECT_GE (r, tableRatio);
        EXPECT_LT (r, tableRatio * 1.001);
        TestHelpers::FakeClock::advance (1);
    });
    EXPECT_GE (redrawsMs.size(), 20u);
}

namespace
{
    class SidechainHighPassStep : public ::testing::TestWithParam<int> {};
}

TEST_P (SidechainHighPassStep, IndexSelectsTheTabledCorner)
{
    FrozenRandom frozen;
    auto engine = makeEngine();
    engine->setParameter (SubProcessor::sidechainHighPass, (float) GetParam());
    // One chunk of silence is enough for the new index to reach the key conditioner.
    run (*engine, std::vector<double> (chunk, 0.0));

    const auto tabled = SignalPathTables::sidechainHighPassCorners[(size_t) GetParam()];
    // A zero entry in the table falls back to the biquad's minimum frequency rather than to 0 Hz.
    const auto expected = tabled > 0.0f ? tabled : BiquadPair::minimumFrequencyHz;
    EXPECT_FLOAT_EQ (engine->getKeyConditioner().getSidechainHighPass().frequencyLeft, expected);
    EXPECT_FLOAT_EQ (engine->getKeyConditioner().getSidechainHighPass().frequencyRight, expected);
}

INSTANTIATE_TEST_SUITE_P (AllSteps, SidechainHighPassStep, ::testing::Range (0, 10));

TEST (SubProcessor, SidechainHighPassLetsBassThroughUncompressed)
{
    FrozenRandom frozen;
    // Returns the average gain reduction of a one-second 60 Hz sine at amplitude 0.5, with the
    // high-pass section on or off.
    auto compressOf60Hz = [] (float index, int sectionOn)
    {
        auto engine = makeEngine();
        engine->setSidechainHighPassEnabled (sectionOn);
        engine->setParameter (SubProcessor::sidechainHighPass, index);
        const auto input = DspTestSupport::sine (60.0, rate, (int) rate, 0.5);
        run (*engine, input);
        return engine->getAverageGainReductionDb();
    };

    const auto off = compressOf60Hz (0.0f, 1);
    EXPECT_GT (off, 5.0f);
    EXPECT_LT (compressOf60Hz (9.0f, 1), off - 5.0f);  // 350 Hz corner: the key loses its bass
    // The check is exact: with the section off, index 9 must give the same reduction as index 0.
    EXPECT_FLOAT_EQ (compressOf60Hz (9.0f, 0), off);   // section switched off: filter left out
}

TEST (SubProcessor, HammerTrimsTheKeyMidsAndLiftsItsTop)
{
    auto engine = makeEngine();
    engine->setParameter (SubProcessor::hammerSwitch, 1.0f);
    run (*engine, std::vector<double> (chunk, 0.0));
    // The gains are linear: under 1 cuts the peak band, over 1 lifts the shelf.
    EXPECT_FLOAT_EQ (engine->getKeyConditioner().getPeak639().getGain (0), 0.8093f);
    EXPECT_FLOAT_EQ (engine->getKeyConditioner().getHighShelf10080().getGain (1), 1.30903f);

    engine->setParameter (SubProcessor::hammerSwitch, 0.0f);
    run (*engine, std::vector<double> (chunk, 0.0));
    EXPECT_FLOAT_EQ (engine->getKeyConditioner().getPeak639().getGain (0), 1.0f);
}

TEST (SubProcessor, FrozenDriftsGiveBitIdenticalOutput)
{
    TestHelpers::FakeClock clock;
    // Both engines step the fake clock one millisecond per chunk, the second from a different
    // starting time; equal output shows that the absolute time does not change the result.
    FrozenRandom frozen (0.5);
    const auto input = DspTestSupport::sine (440.0, rate, (int) rate / 2, 0.8);
    auto first = makeEngine();
    auto second = makeEngine();
    const auto a = run (*first, input, 2, [] (int) { TestHelpers::FakeClock::advance (1); });
    TestHelpers::FakeClock::set (1000000);
    const auto b = run (*second, input, 2, [] (int) { TestHelpers::FakeClock::advance (1); });
    ASSERT_EQ (a.size(), b.size());
    // memcmp demands bit-identical doubles rather than near-equality.
    EXPECT_EQ (std::memcmp (a.data(), b.data(), a.size() * sizeof (double)), 0);
}

TEST (SubProcessor, MonoBusRunsOneDetectorOnBothMeters)
{
    FrozenRandom frozen;
    auto engine = makeEngine (1);
    run (*engine, DspTestSupport::sine (1000.0, rate, (int) rate / 2, 0.5), 1);
    EXPECT_GT (engine->getGainReductionDb (0), 3.0f);
    // Both meter slots and the average must report the single detector's value exactly.
    EXPECT_EQ (engine->getGainReductionDb (0), engine->getGainReductionDb (1));
    EXPECT_EQ (engine->getAverageGainReductionDb(), engine->getGainReductionDb (0));
}

TEST (SubProcessor, LatencyIsThatOfTheLargestFactorInEveryMode)
{
    auto hd = makeEngine (2, 2.0f, 1.0f);
    auto eco = makeEngine (2, 2.0f, 0.0f);
    EXPECT_EQ (hd->getLatencyInSamples(), eco->getLatencyInSamples());
    // The latency matches the whole-sample part of oversampler 3's latency in both modes, while
    // mode 0 runs at factor 4.
    EXPECT_EQ (hd->getLatencyInSamples(), (double) (int) hd->getOversamplingManager().getOversamplerLatency (3));
    EXPECT_EQ (eco->getOversamplingManager().getOversamplingFactor(), 4);
}

namespace
{
    class StaticSlope : public ::testing::TestWithParam<int> {};
}

// Above the threshold every 10 dB more input gives about 10/r dB more output.
TEST_P (StaticSlope, OutputRisesByTenOverTheRatioPerTenDecibels)
{
    FrozenRandom frozen;
    const auto index = GetParam();
    const auto ratio = (double) SignalPathTables::coreRatios[(size_t) index];
    std::vector<double> outputDb;
    for (double levelDb : { -10.0, 0.0 })
    {
        auto engine = makeEngine (2, (float) index);
        engine->setParameter (SubProcessor::attackValue, 0.05f);
        // The output level in dB is the input level plus the measured gain, at -10 and 0 dB input.
        outputDb.push_back (levelDb + gainDbOfSteadySine (*engine, levelDb, 2.0));
    }
    // The knee (12 dB at the lowest ratio) and the detector's ripple bend the slope a little.
    EXPECT_NEAR (outputDb[1] - outputDb[0], 10.0 / ratio, 0.6);
}

// Even table indices only: with ratio 4, for example, 10 dB more input should give about 2.5 dB
// more output.
INSTANTIATE_TEST_SUITE_P (Ratios, StaticSlope, ::testing::Values (0, 2, 4, 6));

TEST (SubProcessor, QuietSignalPassesAtUnityGain)
{
    FrozenRandom frozen;
    auto engine = makeEngine();
    // A -60 dB sine lies far below threshold, so the gain must stay within 0.05 dB of unity.
    EXPECT_NEAR (gainDbOfSteadySine (*engine, -60.0), 0.0, 0.05);
}

TEST (SubProcessor, ResetForgetsTheAudioButKeepsTheSettings)
{
    TestHelpers::FakeClock clock;
    FrozenRandom frozen;
    auto engine = makeEngine();
    const auto input = DspTestSupport::sine (1000.0, rate, (int) rate / 4, 0.7);
    run (*engine, input);
    engine->reset();
    const auto afterReset = run (*engine, input);

    auto fresh = makeEngine();
    // The fresh engine's settings and coefficient glide therefore match the reset engine's at the
    // moment of reset.
    run (*fresh, std::vector<double> (input.size(), 0.0)); // same settings, same coefficient glide
    fresh->reset();
    const auto fromFresh = run (*fresh, input);

    EXPECT_EQ (engine->getCore().getRatio(), fresh->getCore().getRatio());
    ASSERT_EQ (afterReset.size(), fromFresh.size());
    // Only the second half is compared, leaving out the first settling, within 1e-6.
    for (size_t i = afterReset.size() / 2; i < afterReset.size(); ++i)
        ASSERT_NEAR (afterReset[i], fromFresh[i], 1e-6) << i;
}

TEST (SubProcessor, AllocatesNothingWhileSettingsChangeBetweenChunks)
{
    auto engine = makeEngine();
    const auto input = DspTestSupport::sine (700.0, rate, chunk * 200, 0.9);
    // This warm-up keeps first-use allocations out of the counted rounds.
    run (*engine, input); // first use of each thread's random generator happens here

    juce::AudioBuffer<double> P (2, chunk), S (2, chunk);
    std::size_t allocations = 0;
    for (int round = 0; round < 200; ++round)
    {
        // Every round changes each main setting: ratio index 0–6, attack 0.05–1.55, release 2.0
        // down to 0.5, link 0, 0.5 or 1.
        engine->setParameter (SubProcessor::ratioIndex, (float) (round % 7));
        engine->setParameter (SubProcessor::kneeRatioIndex, (float) (round % 7));
        engine->setParameter (SubProcessor::timeScaleValue, (float) (round % 7) * 10.0f / 6.0f);
        engine->setParameter (SubProcessor::attackValue, 0.05f + (float) (round % 4) * 0.5f);
        engine->setParameter (SubProcessor::releaseValue, 2.0f - (float) (round % 4) * 0.5f);
        engine->setParameter (SubProcessor::sidechainHighPass, (float) (round % 10));
        engine->setParameter (SubProcessor::hammerSwitch, (float) (round % 2));
        engine->setParameter (SubProcessor::link, (float) (round % 3) / 2.0f);
        for (int ch = 0; ch < 2; ++ch)
        {
            P.copyFrom (ch, 0, input.data() + (round % 100) * chunk, chunk);
            S.copyFrom (ch, 0, input.data() + (round % 100) * chunk, chunk);
        }
        AllocationCounter::reset();
        {
            AllocationCounter::Scope counting;
            engine->process (P, S);
            // Rounds 7, 57, 107 and 157 also reset inside the counted scope, so reset must not
            // allocate either.
            if (round % 50 == 7)
                engine->reset();
        }
        allocations += AllocationCounter::counts().total();
    }
    EXPECT_EQ (allocations, 0u);
    // The last output must still be clean audio after all the changes.
    EXPECT_TRUE (TestHelpers::isCleanAudio (P));
}
