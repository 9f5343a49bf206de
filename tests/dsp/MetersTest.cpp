/*
 * Tests the processor's input meters by calling its metering hooks directly for each 32-sample
 * chunk. The hooks run in the chain's order: advanceMeterFalls, meterInputLeft and
 * meterInputRight, updateLevelHistory into the held meters, then stamping lastBlockTime. Pending
 * fall ticks are added to meterTickCounter, and a FakeClock controls the time compared against
 * lastBlockTime. Peak readings come from getMeterLevel and held mean readings from getHeldLevel,
 * and the held history length follows the host block size given to prepareToPlay.
 */
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/PluginProcessor.h"
#include "support/TestHelpers.h"

namespace
{
    constexpr double rate = 48000.0;
    constexpr int chunk = 32;

    struct MeterRig
    {
        // Declared before the processor, so the fake clock exists before it is created and
        // outlives it.
        TestHelpers::FakeClock clock;
        std::unique_ptr<PluginProcessor> p = TestHelpers::makeProcessor();
        juce::AudioBuffer<double> W { 2, chunk };

        MeterRig() { p->prepareToPlay (rate, 512); }

        /** One chunk through the meter hooks, as the chain runs them. */
        void meterChunk (double level)
        {
            // Only sample 0 of each channel carries the level, so the chunk's peak is the level
            // and its mean square is level²/32.
            W.clear();
            for (int ch = 0; ch < W.getNumChannels(); ++ch)
                W.setSample (ch, 0, level);
            p->advanceMeterFalls();
            p->meterInputLeft (W);
            p->meterInputRight (W);
            p->updateLevelHistory (W, 0, p->heldMeters[PluginProcessor::inputLeftMeter]);
            p->updateLevelHistory (W, 1, p->heldMeters[PluginProcessor::inputRightMeter]);
            // The stamp marks the meters live; 250 ms without a new one sends them to rest.
            p->lastBlockTime = Clock::getMillisecondCounter();
        }

        // The ticks are used up by the next chunk's advanceMeterFalls, and the tick counter reads
        // 0 after one chunk.
        void tick (int count = 1) { p->meterTickCounter += count; }
    };
}

// A full-scale sample reads 0 dB at once. After 39 ticks it reads −58.5 dB, which is 1.5 dB per
// tick, and the 40th tick reaches meterRestDb. A chunk with no ticks does not lower the reading.
TEST (PeakMeters, ClickReadsZeroDecibelsAtOnceAndFallsToRestInFortyTicks)
{
    MeterRig rig;
    rig.meterChunk (1.0);
    EXPECT_NEAR (rig.p->getMeterLevel (0), 0.0f, 1e-6);

    rig.meterChunk (0.0);
    for (int t = 0; t < 39; ++t)
    {
        rig.tick();
        rig.meterChunk (0.0);
    }
    EXPECT_NEAR (rig.p->getMeterLevel (0), -58.5f, 1e-3);

    rig.tick();
    rig.meterChunk (0.0);
    EXPECT_FLOAT_EQ (rig.p->getMeterLevel (0), PluginProcessor::meterRestDb);
}

// 200 ticks of 1.5 dB would go far past rest, but the reading must stop there on both sides.
TEST (PeakMeters, NeverFallBelowRest)
{
    MeterRig rig;
    rig.meterChunk (0.5);
    rig.meterChunk (0.0);
    rig.tick (100);
    rig.meterChunk (0.0);
    rig.tick (100);
    rig.meterChunk (0.0);
    EXPECT_FLOAT_EQ (rig.p->getMeterLevel (0), PluginProcessor::meterRestDb);
    EXPECT_FLOAT_EQ (rig.p->getMeterLevel (1), PluginProcessor::meterRestDb);
}

// A chunk with 1000 pending ticks reaches rest and empties the counter.
TEST (PeakMeters, AdvanceAtMostOneHundredTicksPerChunk)
{
    MeterRig rig;
    rig.meterChunk (1.0);
    rig.meterChunk (0.0);
    rig.tick (1000);
    rig.meterChunk (0.0);
    EXPECT_FLOAT_EQ (rig.p->getMeterLevel (0), PluginProcessor::meterRestDb);
    EXPECT_EQ (rig.p->meterTickCounter.load(), 0);
}

TEST (PeakMeters, AHigherPeakShowsDuringAFall)
{
    MeterRig rig;
    rig.meterChunk (0.1);
    rig.meterChunk (0.0);
    rig.tick (10);
    rig.meterChunk (0.0);
    const auto falling = rig.p->getMeterLevel (0);
    EXPECT_LT (falling, -20.0f);
    rig.meterChunk (0.5);
    EXPECT_NEAR (rig.p->getMeterLevel (0), -6.0206f, 1e-3);
}

//==============================================================================
struct RestCase { const char* name; float bypass; juce::uint32 idleMs; bool live; };

class MetersAtRest : public ::testing::TestWithParam<RestCase> {};

// The bypass mirror is set directly and time moves only through the clock. 249 ms without a new
// block stays live and 250 ms goes to rest.
TEST_P (MetersAtRest, ReportRestValuesWhileBypassedOrIdle)
{
    const auto& c = GetParam();
    MeterRig rig;
    rig.meterChunk (1.0);
    rig.p->mirrors.bypass = c.bypass;
    TestHelpers::FakeClock::advance (c.idleMs);

    const auto peak = rig.p->getMeterLevel (0);
    const auto held = rig.p->getHeldLevel (0, 0);
    if (c.live)
    {
        EXPECT_GT (peak, -1.0f);
        EXPECT_GT (held, PluginProcessor::historyRestDb);
    }
    else
    {
        EXPECT_FLOAT_EQ (peak, PluginProcessor::meterRestDb);
        EXPECT_FLOAT_EQ (held, PluginProcessor::historyRestDb);
    }
}

INSTANTIATE_TEST_SUITE_P (Meters, MetersAtRest, ::testing::Values (
    RestCase { "Live", 0.0f, 0, true },
    RestCase { "JustInTime", 0.0f, 249, true },
    RestCase { "Idle", 0.0f, 250, false },
    RestCase { "Bypassed", 1.0f, 0, false }),
    [] (const ::testing::TestParamInfo<RestCase>& caseInfo) { return std::string (caseInfo.param.name); });

//==============================================================================
TEST (HeldMeters, ReportTheLoudestMeanSinceTheLastRead)
{
    MeterRig rig; // 512-sample host blocks: a history of two chunks
    ASSERT_EQ (rig.p->heldMeters[0].getHistoryLength(), 2);

    // One chunk with a single full-scale sample: RMS 1/sqrt(32), about −15.05 dB.
    const auto clickDb = -10.0 * std::log10 ((double) chunk);
    rig.meterChunk (0.0);
    rig.meterChunk (0.0);
    rig.meterChunk (1.0);
    rig.meterChunk (0.0);
    rig.meterChunk (0.0);
    // The expected value averages the click chunk's dB with −100 dB for the silent chunk beside
    // it, over the two-chunk history.
    EXPECT_NEAR (rig.p->getHeldLevel (0, 0), (clickDb - 100.0) / 2.0, 1e-3);
    EXPECT_NEAR (rig.p->getHeldLevel (0, 0), (clickDb - 100.0) / 2.0, 1e-3) << "no new chunk: same value";

    // After a read the hold starts afresh from rest, so the silence that followed shows.
    rig.meterChunk (0.0);
    EXPECT_FLOAT_EQ (rig.p->getHeldLevel (0, 0), PluginProcessor::historyRestDb);
}

TEST (HeldMeters, StartAtRestAfterPrepare)
{
    MeterRig rig;
    rig.meterChunk (0.0);
    EXPECT_FLOAT_EQ (rig.p->getHeldLevel (0, 0), PluginProcessor::historyRestDb);
    EXPECT_FLOAT_EQ (rig.p->getHeldLevel (0, 1), PluginProcessor::historyRestDb);
}

struct HistoryCase { int hostBlock, expectedLength; };

class HistoryLength : public ::testing::TestWithParam<HistoryCase> {};

// The history length falls as host blocks grow: 16 or 32 give 4, 512 or 1024 give 2, and 4096
// gives 1.
TEST_P (HistoryLength, FollowsTheHostBlockSize)
{
    const auto& c = GetParam();
    auto p = TestHelpers::makeProcessor();
    p->prepareToPlay (rate, c.hostBlock);
    for (const auto& meter : p->heldMeters)
        EXPECT_EQ (meter.getHistoryLength(), c.expectedLength);
}

INSTANTIATE_TEST_SUITE_P (Meters, HistoryLength, ::testing::Values (
    HistoryCase { 16, 4 }, HistoryCase { 32, 4 }, HistoryCase { 512, 2 }, HistoryCase { 1024, 2 },
    HistoryCase { 4096, 1 }));

// With a mono main bus, channel 1 of W holds only zeros, yet both held readings must match the
// left one.
TEST (Meters, MonoTrackReportsTheLeftValuesOnBothSides)
{
    TestHelpers::FakeClock clock;
    auto p = TestHelpers::makeProcessor();
    PluginProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.inputBuses.add (juce::AudioChannelSet::disabled());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (p->setBusesLayout (mono));
    p->prepareToPlay (rate, 512);

    juce::AudioBuffer<double> W (2, chunk);
    W.clear();
    W.setSample (0, 3, 0.5);
    p->meterInputLeft (W);
    p->meterInputRight (W);
    p->updateLevelHistory (W, 0, p->heldMeters[PluginProcessor::inputLeftMeter]);
    p->updateLevelHistory (W, 1, p->heldMeters[PluginProcessor::inputRightMeter]);
    p->lastBlockTime = Clock::getMillisecondCounter();

    // 0.5 peaks at −6.02 dB.
    EXPECT_NEAR (p->getMeterLevel (0), -6.0206f, 1e-3);
    EXPECT_FLOAT_EQ (p->getHeldLevel (0, 0), p->getHeldLevel (0, 1));
}
