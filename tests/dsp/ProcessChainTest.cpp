#include <gtest/gtest.h>

#include "ChainTestSupport.h"
#include "DspTestSupport.h"
#include "core/ParameterIds.h"
#include "support/TestHelpers.h"

#include <algorithm>
#include <cmath>

using namespace ChainTest;
namespace Id = ParameterIds;

namespace
{
    constexpr int signalLength = 12000;

    /** Output channel ch equals input channel ch delayed by exactly `delay` samples (bitwise). */
    template <typename T>
    void expectDelayedCopy (const juce::AudioBuffer<T>& in, const juce::AudioBuffer<T>& out, int channels, int delay, int from = 0)
    {
        for (int ch = 0; ch < channels; ++ch)
            for (int i = juce::jmax (from, delay); i < out.getNumSamples(); ++i)
                ASSERT_EQ (out.getSample (ch, i), in.getSample (ch, i - delay)) << "channel " << ch << " sample " << i;
    }
}

/** Host block sizes in the order a host hands them over; the last one repeats. */
struct BlockSequence { const char* name; std::vector<int> sizes; bool floatPath; };

std::vector<int> randomBlockSizes (int largest, juce::int64 seed)
{
    juce::Random random (seed);
    std::vector<int> sizes;
    for (int total = 0; total < signalLength; total += sizes.back())
        sizes.push_back (random.nextInt ({ 1, largest + 1 }));
    return sizes;
}

void PrintTo (const BlockSequence& c, std::ostream* os)
{
    *os << (c.floatPath ? "float" : "double") << " blocks of " << c.sizes.front() << (c.sizes.size() > 1 ? ", ..." : "");
}

class HostBlockSize : public ::testing::TestWithParam<BlockSequence> {};

TEST_P (HostBlockSize, GivesTheSameOutputAsChunkSizedBlocks)
{
    TestHelpers::FakeClock clock; // the drifts are frozen: same time, same random draws
    DspTestSupport::FrozenRandom random (0.5);
    const std::initializer_list<std::pair<juce::String, float>> settings { { Id::mix, 30.0f }, { Id::in, 3.0f }, { Id::out, -2.0f } };
    const auto& sizes = GetParam().sizes;
    const auto largest = *std::max_element (sizes.begin(), sizes.end());

    auto reference = makePrepared (48000.0, 32, Layout::stereoWithSidechain, settings);
    auto input = noise (*reference, signalLength, 0.5f);
    for (int ch = 0; ch < input.getNumChannels(); ++ch)
        for (int i = 0; i < signalLength; ++i)
            input.setSample (ch, i, (double) (float) input.getSample (ch, i)); // the same audio in either precision
    const auto expected = render (*reference, input, 32);

    auto p = makePrepared (48000.0, largest, Layout::stereoWithSidechain, settings);
    juce::AudioBuffer<double> actual;
    if (GetParam().floatPath)
    {
        juce::AudioBuffer<float> floatInput;
        floatInput.makeCopyOf (input);
        actual.makeCopyOf (renderInBlocks (*p, floatInput, sizes));
    }
    else
    {
        actual = renderInBlocks (*p, input, sizes);
    }

    // Host blocks on the 32-sample grid give the same chunks, hence the same bits (up to the
    // final rounding of the float path). Other sizes cut extra chunk boundaries, where
    // per-chunk work (tiny-state flushing, chunk-rate gain timing, colour and meter updates)
    // happens at other moments: the output may move, but only far below the signal (here under
    // -54 dB against noise peaking at -6 dBFS).
    const bool sameChunks = std::all_of (sizes.begin(), sizes.end(), [] (int n) { return n % 32 == 0; });
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < signalLength; ++i)
        {
            const auto want = GetParam().floatPath ? (double) (float) expected.getSample (ch, i) : expected.getSample (ch, i);
            if (sameChunks)
                ASSERT_EQ (actual.getSample (ch, i), want) << "channel " << ch << " sample " << i;
            else
                ASSERT_NEAR (actual.getSample (ch, i), want, 1.0e-3) << "channel " << ch << " sample " << i;
        }
}

std::vector<BlockSequence> blockSequences()
{
    std::vector<BlockSequence> cases;
    for (bool floatPath : { false, true })
    {
        for (int n : { 1, 7, 31, 32, 33, 100, 512, 1000, 2049, 4096 })
            cases.push_back ({ "", { n }, floatPath });
        cases.push_back ({ "OneShortBlockAmongLongOnes", { 512, 512, 100, 512 }, floatPath });
        cases.push_back ({ "RandomSizes", randomBlockSizes (2049, 11), floatPath });
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Sizes, HostBlockSize, ::testing::ValuesIn (blockSequences()), [] (const auto& info)
{
    const auto& c = info.param;
    const std::string name = std::string (c.name).empty() ? "Blocks" + std::to_string (c.sizes.front()) : c.name;
    return name + (c.floatPath ? "Float" : "Double");
});

struct LatencyCase { double rate; int latency; };

class LatencyByRate : public ::testing::TestWithParam<LatencyCase> {};

TEST_P (LatencyByRate, IsTheLargestFactorsInBothModesAndStaysWhenTheModeChanges)
{
    for (const float mode : { 0.0f, 1.0f })
    {
        auto p = makePrepared (GetParam().rate, 512, Layout::stereo, { { Id::osMode, mode } });
        EXPECT_EQ (p->getLatencySamples(), GetParam().latency) << "mode " << mode;

        TestHelpers::setPlain (*p, Id::osMode, 1.0f - mode); // idle: applied at once
        EXPECT_EQ (p->subProcessor.getOversamplingManager().getMode(), (int) (1.0f - mode));
        EXPECT_EQ (p->getLatencySamples(), GetParam().latency) << "after switching from mode " << mode;
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, LatencyByRate, ::testing::Values (
    LatencyCase { 44100.0, 64 }, LatencyCase { 48000.0, 64 }, LatencyCase { 88200.0, 59 },
    LatencyCase { 96000.0, 59 }, LatencyCase { 176400.0, 49 }, LatencyCase { 192000.0, 49 }));

struct AlignmentCase { const char* name; Layout layout; bool hostBypass; bool bypassParameter; float mix; bool floatPath; };

class DryAlignment : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P (DryAlignment, GivesTheInputDelayedByExactlyTheLatency)
{
    const auto c = GetParam();
    auto p = makePrepared (44100.0, 256, c.layout, { { Id::bypass, c.bypassParameter ? 1.0f : 0.0f }, { Id::mix, c.mix } });
    const auto latency = p->getLatencySamples();
    ASSERT_EQ (latency, 64);
    const auto mainChannels = p->getMainBusNumInputChannels();
    const auto input = noise (*p, 4096, 0.7f);

    if (c.floatPath)
    {
        juce::AudioBuffer<float> in (input.getNumChannels(), input.getNumSamples());
        for (int ch = 0; ch < in.getNumChannels(); ++ch)
            for (int i = 0; i < in.getNumSamples(); ++i)
                in.setSample (ch, i, (float) input.getSample (ch, i));
        const auto out = renderFloat (*p, in, 256, c.hostBypass);
        expectDelayedCopy (in, out, mainChannels, latency);
    }
    else
    {
        const auto out = render (*p, input, 256, c.hostBypass);
        expectDelayedCopy (input, out, mainChannels, latency);
    }
}

INSTANTIATE_TEST_SUITE_P (Paths, DryAlignment, ::testing::Values (
    AlignmentCase { "BypassParameter", Layout::stereo, false, true, 0.0f, false },
    AlignmentCase { "BypassParameterFloat", Layout::stereo, false, true, 0.0f, true },
    AlignmentCase { "BypassParameterMono", Layout::mono, false, true, 0.0f, false },
    AlignmentCase { "HostBypass", Layout::stereo, true, false, 0.0f, false },
    AlignmentCase { "HostBypassFloat", Layout::stereoWithSidechain, true, false, 0.0f, true },
    AlignmentCase { "Mix100", Layout::stereo, false, false, 100.0f, false },
    AlignmentCase { "Mix100Sidechain", Layout::monoWithStereoSidechain, false, false, 100.0f, false }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

class MixHalf : public ::testing::TestWithParam<float> {};

TEST_P (MixHalf, ShowsNoCombNotchBelowThreshold)
{
    constexpr double rate = 44100.0;
    auto p = makePrepared (rate, 512, Layout::stereo, { { Id::mix, 50.0f }, { Id::osMode, GetParam() } });
    for (const double hz : { 100.0, 300.0, 1000.0, 3000.0, 6000.0, 8000.0, 10000.0 })
    {
        const auto in = sine (2, 8192, hz, rate, 0.05); // -26 dBFS: below the -14 dB threshold
        const auto out = render (*p, in, 512);
        const auto gainDb = juce::Decibels::gainToDecibels (out.getMagnitude (0, 4096, 4096) / 0.05);
        EXPECT_NEAR (gainDb, 0.0, 1.0) << hz << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (Modes, MixHalf, ::testing::Values (0.0f, 1.0f));

TEST (ProcessChain, RunsTheLowPassOnlyAboveFortyEightKilohertz)
{
    for (const double rate : { 48000.0, 96000.0 })
    {
        constexpr double level = 0.05; // -26 dBFS: below the threshold, nothing compresses
        auto p = makePrepared (rate, 512);
        const auto in = sine (2, (int) rate, 0.4 * rate, rate, level); // far above 31.1 kHz at 96 kHz
        const auto out = render (*p, in, 512);
        const auto outLevel = out.getMagnitude (0, (int) rate / 2, (int) rate / 2);
        if (rate > 48000.0)
            EXPECT_LT (outLevel, level * 0.5) << rate;
        else
            EXPECT_GT (outLevel, level * 0.8) << rate;
    }
}

TEST (ProcessChain, PublishesTheGainReductionEveryFiftyMillisecondsOfAudio)
{
    auto p = makePrepared (48000.0, 512);
    ASSERT_NE (p->hostMeterParameter, nullptr);
    EXPECT_EQ (p->publicationPeriod, 2400);
    p->hostMeterPublisher.forget();
    render (*p, noise (*p, 2399, 0.1f), 512);
    EXPECT_LT (p->hostMeterPublisher.getLastSentDb(), 0.0f) << "nothing sent yet";
    render (*p, noise (*p, 1, 0.1f), 1);
    const auto publishedDb = p->hostMeterPublisher.getLastSentDb();
    EXPECT_GE (publishedDb, 0.0f);
    EXPECT_LE (publishedDb, 35.0f);

    auto lv2 = TestHelpers::makeProcessor (juce::AudioProcessor::wrapperType_LV2);
    lv2->prepareToPlay (48000.0, 512);
    EXPECT_EQ (lv2->hostMeterParameter, nullptr);
}

namespace
{
    /** Counts the changes a VST3 host hears of the meter parameter. */
    struct MeterChanges : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++count; }
        void parameterGestureChanged (int, bool) override {}
        int count = 0;
    };

    constexpr float smallestShownChangeDb = 0.1f; // the readouts' resolution

    float reductionShownByHost (const PluginProcessor& p)
    {
        return -20.0f * std::log10 (1.0f - p.hostMeterParameter->getValue());
    }
}

/** A tone played for a while at one level, then at another: how often the host hears of the
    meter, and what it shows at the end. Each value the host hears costs its GUI thread work. */
struct MeterLevelChange
{
    const char* name;
    double hz, firstLevel, secondLevel;
    int mostChangesWhileSteady;
};

void PrintTo (const MeterLevelChange& c, std::ostream* os) { *os << c.name; }

class HostMeterPublication : public ::testing::TestWithParam<MeterLevelChange> {};

TEST_P (HostMeterPublication, SendsOnlyWhatTheMeterCanShow)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    const auto& c = GetParam();
    auto p = makePrepared (rate, block, Layout::stereo, { { Id::in, 12.0f } });
    ASSERT_NE (p->hostMeterParameter, nullptr);

    render (*p, sine (2, (int) (2 * rate), c.hz, rate, c.firstLevel), block); // settles
    MeterChanges changes;
    p->hostMeterParameter->addListener (&changes);
    render (*p, sine (2, (int) (4 * rate), c.hz, rate, c.firstLevel), block);
    const auto steadyChanges = changes.count;
    EXPECT_LE (steadyChanges, c.mostChangesWhileSteady) << "80 periods of 50 ms at a steady level";
    EXPECT_NEAR (reductionShownByHost (*p), p->subProcessor.getAverageGainReductionDb(), smallestShownChangeDb);

    render (*p, sine (2, (int) (4 * rate), c.hz, rate, c.secondLevel), block);
    EXPECT_GT (changes.count, steadyChanges) << "the host sees the reduction move";
    constexpr float meterFullScaleDb = 35.0f;
    const auto engineDb = juce::jmin (meterFullScaleDb, p->subProcessor.getAverageGainReductionDb());
    if (engineDb < smallestShownChangeDb)
        EXPECT_EQ (p->hostMeterParameter->getValue(), 0.0f) << "at rest the meter reads exactly 0";
    else
        EXPECT_NEAR (reductionShownByHost (*p), engineDb, smallestShownChangeDb);
    p->hostMeterParameter->removeListener (&changes);
}

INSTANTIATE_TEST_SUITE_P (Tones, HostMeterPublication,
                          ::testing::Values (MeterLevelChange { "LoudThenQuiet", 440.0, 0.5, 0.01, 1 },
                                             MeterLevelChange { "QuietThenLoud", 440.0, 0.01, 0.5, 0 },
                                             MeterLevelChange { "LoudThenLouder", 440.0, 0.05, 0.5, 1 }),
                          [] (const auto& info) { return std::string (info.param.name); });

// The level of a tone climbs across the edge where the reduction reaches the readouts' 0.1 dB and
// back down, a twentieth of a dB at a time, each step held for a second. A tremolo makes each
// held reduction waver by a few thousandths of a dB, as music does; on the step that sits on the
// edge (about 0.100 +- 0.004 dB here) the host heard 0 and 0.1 in turn, nine changes in a
// second per instance. A steady level, the edge included, must cost the host at most a few.
TEST (HostMeterHysteresis, SweepAcrossTheEdgeSendsAtMostAFewChangesPerSecond)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    constexpr int blocksPerStep = (int) rate / block; // about a second
    constexpr double lowestDb = -30.25, highestDb = -29.0, stepDb = 0.05; // tone peak, dBFS
    constexpr double tremoloHz = 5.0, tremoloDb = 0.6;
    constexpr int mostChangesPerStep = 2;
    constexpr float waverDb = 0.01f; // the tremolo's, between two publications

    TestHelpers::FakeClock clock;
    DspTestSupport::FrozenRandom random (0.5);
    auto p = makePrepared (rate, block);
    ASSERT_NE (p->hostMeterParameter, nullptr);
    MeterChanges changes;
    p->hostMeterParameter->addListener (&changes);

    std::vector<double> steps;
    const auto stepCount = (int) std::lround ((highestDb - lowestDb) / stepDb);
    for (int i = 0; i <= stepCount; ++i)
        steps.push_back (lowestDb + stepDb * i);
    for (int i = stepCount - 1; i >= 0; --i)
        steps.push_back (lowestDb + stepDb * i);

    juce::AudioBuffer<double> audio (2, block);
    juce::int64 sample = 0;
    float lowestReduction = 1000.0f, highestReduction = 0.0f;
    for (const auto levelDb : steps)
    {
        const auto before = changes.count;
        for (int b = 0; b < blocksPerStep; ++b)
        {
            for (int i = 0; i < block; ++i, ++sample)
            {
                const auto t = (double) sample / rate;
                const auto gain = juce::Decibels::decibelsToGain (levelDb + tremoloDb * std::sin (juce::MathConstants<double>::twoPi * tremoloHz * t));
                const auto x = gain * std::sin (juce::MathConstants<double>::twoPi * 440.0 * t);
                audio.setSample (0, i, x);
                audio.setSample (1, i, x);
            }
            render (*p, audio, block);
        }
        const auto reduction = p->subProcessor.getAverageGainReductionDb();
        lowestReduction = juce::jmin (lowestReduction, reduction);
        highestReduction = juce::jmax (highestReduction, reduction);
        EXPECT_LE (changes.count - before, mostChangesPerStep) << "a second at " << levelDb << " dBFS, reduction " << reduction << " dB";
        EXPECT_NEAR (reductionShownByHost (*p), reduction, smallestShownChangeDb + waverDb) << levelDb << " dBFS";
    }
    ASSERT_LT (lowestReduction, 0.08f) << "the sweep must start below the edge";
    ASSERT_GT (highestReduction, 0.15f) << "and climb above it";
    p->hostMeterParameter->removeListener (&changes);
}
