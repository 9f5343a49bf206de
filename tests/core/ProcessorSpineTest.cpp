/*
 * Tests the processor's block handling, preparation, bus rules, fixed identity answers, editor
 * accessors and teardown by driving a processor from TestHelpers::makeProcessor directly. Most
 * tests call prepareToPlay before processBlock or processInChunks, because preparation sets the
 * chunk grid, the work buffer and the channel counts that the block path reads; one test checks
 * what happens without it. The chunk tests hook a free function into processInChunks that records
 * each chunk length in a shared vector, and chunksFor clears that vector before every call.
 * Parameterised suites cover bus layouts, both for acceptance and for the level the main bus comes
 * out at.
 */
#include <gtest/gtest.h>

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "dsp/DspTestSupport.h"
#include "support/TestHelpers.h"

#include <atomic>
#include <thread>
#include <vector>

namespace
{
    // Shared by recordChunk and chunksFor, it only ever holds the lengths from the latest
    // chunksFor call, because that call clears it first.
    std::vector<int> recordedChunks;

    void recordChunk (PluginProcessor&, juce::AudioBuffer<double>& chunk) { recordedChunks.push_back (chunk.getNumSamples()); }

    // Runs one stereo double block of blockSize samples through processInChunks and returns the
    // chunk lengths in order. Only the buffer's size matters here, not its contents. The
    // processor's grid position carries over from one call to the next.
    std::vector<int> chunksFor (PluginProcessor& p, int blockSize)
    {
        recordedChunks.clear();
        juce::AudioBuffer<double> buffer (2, blockSize);
        juce::MidiBuffer midi;
        p.processInChunks<double> (buffer, midi, &recordChunk);
        return recordedChunks;
    }

    // Counts only the change notifications whose details flag a latency change; parameter
    // notifications are ignored.
    struct LatencyCounter : juce::AudioProcessorListener
    {
        int latencyChanges = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override { latencyChanges += d.latencyChanged ? 1 : 0; }
    };
}

TEST (BlockFrame, ChunksFollowTheRunning32SampleGrid)
{
    auto p = TestHelpers::makeProcessor();
    p->prepareToPlay (48000.0, 512);
    // After preparing, the grid starts at 0, so 100 samples split at each 32-sample boundary into
    // 32+32+32+4 and leave the grid at 4.
    EXPECT_EQ (chunksFor (*p, 100), (std::vector<int> { 32, 32, 32, 4 }));
    // The grid carries on from 4: the first chunk is 28 samples to reach the boundary at 32, then
    // 32 and 32, then the remaining 8, ending at position 8.
    EXPECT_EQ (chunksFor (*p, 100), (std::vector<int> { 28, 32, 32, 8 }));

    // Preparing again restarts the grid.
    p->prepareToPlay (48000.0, 512);
    // Starting from 0, 30 samples fit before the first boundary, so there is one chunk and the
    // grid ends at 30.
    EXPECT_EQ (chunksFor (*p, 30), (std::vector<int> { 30 }));
    // From 30 the next boundary is 2 samples away, so 10 samples split into 2 and 8, leaving
    // chunkGridPosition at 8.
    EXPECT_EQ (chunksFor (*p, 10), (std::vector<int> { 2, 8 }));
    EXPECT_EQ (p->chunkGridPosition, 8);

    // An empty block runs no routine and leaves the grid where it was.
    EXPECT_TRUE (chunksFor (*p, 0).empty());
    EXPECT_EQ (p->chunkGridPosition, 8);
}

TEST (BlockFrame, SingleSampleBlocksWalkTheGridOnce)
{
    auto p = TestHelpers::makeProcessor();
    p->prepareToPlay (44100.0, 1);
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ (chunksFor (*p, 1), (std::vector<int> { 1 }));
        // Each one-sample block is a single chunk and moves the grid on by one, wrapping to 0
        // after the 32nd.
        EXPECT_EQ (p->chunkGridPosition, (i + 1) % 32);
    }
}

TEST (BlockFrame, FloatAndDoubleBlocksGiveTheSameAudio)
{
    // Both processors draw the same drift and read the same time, so only the block path differs.
    TestHelpers::FakeClock clock;
    DspTestSupport::FrozenRandom random (0.5);
    auto floatProcessor = TestHelpers::makeProcessor();
    auto doubleProcessor = TestHelpers::makeProcessor();
    for (auto* p : { floatProcessor.get(), doubleProcessor.get() })
        p->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> input (4, 512);
    TestHelpers::fillNoise (input, 0.5f, 7);

    juce::MidiBuffer midi;
    // Several blocks are run so that state carried from block to block must match as well, not
    // just the first block.
    for (int block = 0; block < 8; ++block)
    {
        // Fresh input every block: the float path's rounded output must not be fed back.
        juce::AudioBuffer<float> floats (input);
        juce::AudioBuffer<double> doubles (4, 512);
        for (int ch = 0; ch < 4; ++ch)
            for (int i = 0; i < 512; ++i)
                doubles.setSample (ch, i, input.getSample (ch, i));

        floatProcessor->processBlock (floats, midi);
        doubleProcessor->processBlock (doubles, midi);

        // Only the first two channels are compared, and exactly: the double output, rounded once
        // to float, must equal the float path's sample bit for bit, with no tolerance to hide a
        // different computation.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (floats.getSample (ch, i), (float) doubles.getSample (ch, i)) << block << ":" << ch << ":" << i;
    }
}

TEST (BlockFrame, AudioPassesUntouchedBeforePreparation)
{
    // This processor is never prepared, and processBlock must leave all four channels exactly as
    // they were.
    auto p = TestHelpers::makeProcessor();
    juce::AudioBuffer<float> buffer (4, 256);
    TestHelpers::fillNoise (buffer, 0.7f, 3);
    juce::AudioBuffer<float> original (buffer);
    juce::MidiBuffer midi;
    p->processBlock (buffer, midi);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));
}

TEST (Preparing, SurvivesSampleRatesThatAreNotPositiveNumbers)
{
    // Zero, negative, NaN and infinite rates each get a fresh processor; the only demand is that
    // the block that follows passes TestHelpers::isCleanAudio.
    for (double rate : { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        auto p = TestHelpers::makeProcessor();
        p->prepareToPlay (rate, 512);
        juce::AudioBuffer<float> buffer (4, 512);
        TestHelpers::fillNoise (buffer, 0.5f);
        juce::MidiBuffer midi;
        p->processBlock (buffer, midi);
        EXPECT_TRUE (TestHelpers::isCleanAudio (buffer)) << rate;
    }
}

TEST (Preparing, SmallHostBlocksStillGetFullChunkBuffers)
{
    auto p = TestHelpers::makeProcessor();
    p->prepareToPlay (48000.0, 16);
    // A 16-sample host block still yields a maximum block size and work buffer of 32 samples, one
    // full chunk of the grid.
    EXPECT_EQ (p->maximumBlockSize, 32);
    EXPECT_EQ (p->workBuffer.getNumSamples(), 32);
}

TEST (Preparing, ReportsLatencyOnlyWhenItChanges)
{
    auto p = TestHelpers::makeProcessor();
    LatencyCounter counter;
    p->addListener (&counter);
    p->prepareToPlay (48000.0, 512);
    const auto afterFirst = counter.latencyChanges;
    // The first preparation may report a latency change at most once; a second, identical
    // preparation must report none.
    EXPECT_LE (afterFirst, 1);
    p->prepareToPlay (48000.0, 512);
    EXPECT_EQ (counter.latencyChanges, afterFirst);
    p->removeListener (&counter);
}

// One layout to try: the main input, main output and sidechain sets, whether
// checkBusesLayoutSupported should accept it, and the work channel count expected after preparing.
struct BusCase { juce::AudioChannelSet in, out, sidechain; bool accepted; int workChannels; };

class BusRule : public ::testing::TestWithParam<BusCase> {};

TEST_P (BusRule, AcceptsEqualMonoOrStereoMainBusesWithAnOptionalSidechain)
{
    const auto& c = GetParam();
    auto p = TestHelpers::makeProcessor();
    auto layout = p->getBusesLayout();
    // On the input side, bus index 0 is the main bus and index 1 is the sidechain.
    layout.getChannelSet (true, 0) = c.in;
    layout.getChannelSet (false, 0) = c.out;
    layout.getChannelSet (true, 1) = c.sidechain;
    EXPECT_EQ (p->checkBusesLayoutSupported (layout), c.accepted);

    if (c.accepted)
    {
        ASSERT_TRUE (p->setBusesLayout (layout));
        // The channel counts are checked only after prepareToPlay has run with the layout applied.
        p->prepareToPlay (48000.0, 64);
        EXPECT_EQ (p->workChannelCount, c.workChannels);
        EXPECT_EQ (p->sidechainChannelCount, c.sidechain.size());
    }
}

using CS = juce::AudioChannelSet;
INSTANTIATE_TEST_SUITE_P (Layouts, BusRule, ::testing::Values (
    BusCase { CS::stereo(), CS::stereo(), CS::stereo(), true, 4 },
    BusCase { CS::stereo(), CS::stereo(), CS::disabled(), true, 2 },
    BusCase { CS::mono(), CS::mono(), CS::disabled(), true, 2 },
    BusCase { CS::mono(), CS::mono(), CS::stereo(), true, 3 },
    BusCase { CS::mono(), CS::mono(), CS::mono(), true, 2 },
    BusCase { CS::stereo(), CS::stereo(), CS::mono(), true, 3 },
    BusCase { CS::stereo(), CS::stereo(), CS::create5point1(), false, 0 },
    BusCase { CS::mono(), CS::stereo(), CS::disabled(), false, 0 },
    BusCase { CS::stereo(), CS::mono(), CS::disabled(), false, 0 },
    BusCase { CS::create5point1(), CS::create5point1(), CS::disabled(), false, 0 }));

TEST (ProcessorIdentity, AnswersTheFixedQuestions)
{
    auto p = TestHelpers::makeProcessor();
    EXPECT_EQ (p->getName(), "Halvessa");
    EXPECT_TRUE (p->supportsDoublePrecisionProcessing());
    EXPECT_TRUE (p->isUsingDoublePrecision());
    EXPECT_EQ (p->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p->acceptsMidi() || p->producesMidi() || p->isMidiEffect());
    EXPECT_EQ (p->getNumPrograms(), 1);
    EXPECT_EQ (p->getProgramName (0), juce::String());
    // JUCE's LV2 wrapper lists every program as a host preset: none, rather than a nameless one.
    EXPECT_EQ (TestHelpers::makeProcessor (juce::AudioProcessor::wrapperType_LV2)->getNumPrograms(), 0);
    // Two input buses, the main one and the sidechain, plus one output bus, each checked by name.
    EXPECT_EQ (p->getBusCount (true), 2);
    EXPECT_EQ (p->getBus (true, 1)->getName(), "sidechain");
    EXPECT_EQ (p->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p->getBus (false, 0)->getName(), "Output");
}

TEST (EditorAccessors, SectionSwitchesCompareIdsIgnoringCase)
{
    auto p = TestHelpers::makeProcessor();
    p->parameterChanged (ParameterIds::mix, 100.0f);
    EXPECT_FLOAT_EQ (p->wetProportion.load(), 0.0f);

    p->setSectionEnabled (ParameterIds::mix.toUpperCase(), 0);
    EXPECT_FALSE (p->isSectionEnabled (ParameterIds::mix));
    EXPECT_FLOAT_EQ (p->wetProportion.load(), 1.0f); // the switched-off section counts Mix as 0

    // Attack is not matched as a switchable section, so switching it off changes nothing and it
    // still reads as enabled.
    p->setSectionEnabled (ParameterIds::attack, 0);
    EXPECT_TRUE (p->isSectionEnabled (ParameterIds::attack));

    // The sidechain filter, input and output sections start enabled, and each one can be switched
    // off and then queried with its id in another case.
    for (const auto& id : { ParameterIds::scHpf, ParameterIds::in, ParameterIds::out })
    {
        EXPECT_TRUE (p->isSectionEnabled (id));
        p->setSectionEnabled (id, 0);
        EXPECT_FALSE (p->isSectionEnabled (id.toUpperCase()));
    }
}

TEST (EditorAccessors, AudioCountsAsArrivingFor250msAfterTheLastBlock)
{
    TestHelpers::FakeClock clock;
    auto p = TestHelpers::makeProcessor();
    // Before any block has been processed, nothing counts as arriving.
    EXPECT_FALSE (p->isProcessingAudio());

    p->prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (4, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    p->processBlock (buffer, midi);
    EXPECT_TRUE (p->isProcessingAudio());
    EXPECT_FALSE (p->isPlayingAudio()); // no play head reported playing

    // The fake clock moves time on without sleeping: 249 ms after the block, audio still counts as
    // arriving; at 250 ms it no longer does.
    TestHelpers::FakeClock::advance (249);
    EXPECT_TRUE (p->isProcessingAudio());
    TestHelpers::FakeClock::advance (1);
    EXPECT_FALSE (p->isProcessingAudio());

    // The last block is now 250 ms old, so setting playState alone does not make isPlayingAudio
    // true; the next processed block does.
    p->playState = true;
    EXPECT_FALSE (p->isPlayingAudio());
    p->processBlock (buffer, midi);
    EXPECT_TRUE (p->isPlayingAudio());
}

TEST (ProcessorLifecycle, AHostThreadHoldingTheMessageManagerLockDestroysItWithoutAStall)
{
    auto p = TestHelpers::makeProcessor();
    p->prepareToPlay (48000.0, 512);

    // JUCE's VST3 wrapper on Linux releases the processor on the host's thread under the message
    // manager lock; the message thread then sits in the lock and runs nothing until it is freed.
    std::atomic<bool> released { false };
    double destructionMs = 0.0;
    // The host thread takes the message manager lock and times only the processor's destruction
    // while holding it.
    std::thread host ([&]
    {
        const juce::MessageManagerLock lock;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        p.reset();
        destructionMs = juce::Time::getMillisecondCounterHiRes() - start;
        released = true;
    });
    // This thread acts as the message thread. Acquiring a MessageManagerLock from another thread
    // needs the message thread to dispatch, so messages are pumped until the host thread reports
    // it is done, and only then is that thread joined.
    while (! released.load())
        TestHelpers::pumpMessages (10);
    host.join();

    // Waiting for the message thread there could only end at the wait's 2 s limit: a host that
    // removes plug-ins would stall that long for each one.
    constexpr double wellBelowTheWaitLimitMs = 1000.0;
    EXPECT_LT (destructionMs, wellBelowTheWaitLimitMs);
}

//==============================================================================
// Every accepted layout must compress the main bus alike: the sidechain bus's channels sit
// between the main ones and the work channels in the host's buffer, which is easy to mix up.
struct LayoutLevelCase { juce::AudioChannelSet main, sidechain; };

class LayoutLevel : public ::testing::TestWithParam<LayoutLevelCase> {};

namespace
{
    // Feeds full-scale noise into the main input channels only, leaving the sidechain channels
    // silent, and returns the mean square of the main channels in dB over a quarter second that
    // follows one second of settling. At 44100 Hz the loop runs 108 blocks of 512 samples, and the
    // 21 blocks that start at or past sample 44100 are measured. The 1e-30 floor keeps log10
    // finite on silence, giving -300 dB.
    double mainLevelAfterASecondOfNoise (PluginProcessor& p, double rate)
    {
        constexpr int block = 512;
        // The host buffer spans every input and output channel, so it is as wide as the larger of
        // the two totals.
        const auto channels = juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels());
        const auto mainChannels = p.getMainBusNumInputChannels();
        juce::AudioBuffer<float> buffer (channels, block);
        juce::MidiBuffer midi;
        // A fixed seed gives the reference and every layout the same noise.
        juce::Random noise (11);
        double sum = 0.0;
        long counted = 0;
        const auto settle = (int) rate, window = (int) (rate / 4);
        for (int done = 0; done < settle + window; done += block)
        {
            buffer.clear();
            for (int ch = 0; ch < mainChannels; ++ch)
                for (int i = 0; i < block; ++i)
                    buffer.setSample (ch, i, noise.nextFloat() * 2.0f - 1.0f);
            p.processBlock (buffer, midi);
            if (done >= settle)
                for (int ch = 0; ch < mainChannels; ++ch)
                    for (int i = 0; i < block; ++i, ++counted)
                        sum += (double) buffer.getSample (ch, i) * buffer.getSample (ch, i);
        }
        return 10.0 * std::log10 (juce::jmax (1.0e-30, sum / (double) counted));
    }
}

// The reference uses the processor's default layout, and each layout from the table must come
// within 1 dB of it.
TEST_P (LayoutLevel, FullScaleNoiseComesOutAtTheStereoLevel)
{
    const auto& c = GetParam();
    auto reference = TestHelpers::makeProcessor();
    reference->prepareToPlay (44100.0, 512);
    const auto expected = mainLevelAfterASecondOfNoise (*reference, 44100.0);

    auto p = TestHelpers::makeProcessor();
    auto layout = p->getBusesLayout();
    layout.getChannelSet (true, 0) = c.main;
    layout.getChannelSet (false, 0) = c.main;
    layout.getChannelSet (true, 1) = c.sidechain;
    ASSERT_TRUE (p->setBusesLayout (layout));
    p->prepareToPlay (44100.0, 512);
    EXPECT_NEAR (mainLevelAfterASecondOfNoise (*p, 44100.0), expected, 1.0);
}

INSTANTIATE_TEST_SUITE_P (Layouts, LayoutLevel, ::testing::Values (
    LayoutLevelCase { CS::stereo(), CS::disabled() }, LayoutLevelCase { CS::stereo(), CS::mono() },
    LayoutLevelCase { CS::stereo(), CS::stereo() }, LayoutLevelCase { CS::mono(), CS::disabled() },
    LayoutLevelCase { CS::mono(), CS::mono() }, LayoutLevelCase { CS::mono(), CS::stereo() }));
