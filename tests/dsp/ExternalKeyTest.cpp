#include <gtest/gtest.h>

#include "ChainTestSupport.h"
#include "DspTestSupport.h"
#include "core/ParameterIds.h"
#include "support/TestHelpers.h"

#include <cmath>
#include <limits>

using namespace ChainTest;
namespace Id = ParameterIds;

namespace
{
    constexpr double keyTestRate = 48000.0;

    /** Power of the main channels over [start, end), in dB. */
    double mainLevelDb (const juce::AudioBuffer<double>& b, int mainChannels, int start, int end)
    {
        double sum = 0.0;
        for (int ch = 0; ch < mainChannels; ++ch)
            for (int i = start; i < end; ++i)
                sum += b.getSample (ch, i) * b.getSample (ch, i);
        return 10.0 * std::log10 (juce::jmax (1.0e-30, sum / (double) (mainChannels * (end - start))));
    }

    /** Every parameter back to its default, as a host resetting the plug-in sends them. */
    void setEveryParameterToItsDefault (PluginProcessor& p)
    {
        for (auto* parameter : p.getParameters())
            if (parameter != p.parameterState.getParameter (Id::gainReduction))
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }
}

struct ExternalKeyCase { const char* name; Layout layout; float inDb; int hostBlock; };

class ExternalKey : public ::testing::TestWithParam<ExternalKeyCase> {};

// A sidechain carrying the very signal of the main input is the same key as the main input
// itself: switching to it must change nothing the user hears, whatever IN and the host's blocks.
TEST_P (ExternalKey, CompressesAsTheSameSignalOnTheMainInputDoes)
{
    const auto c = GetParam();
    TestHelpers::FakeClock clock;
    DspTestSupport::FrozenRandom random (0.5);
    const std::initializer_list<std::pair<juce::String, float>> external { { Id::scSwitch, 1.0f }, { Id::in, c.inDb } };
    const std::initializer_list<std::pair<juce::String, float>> internal { { Id::scSwitch, 0.0f }, { Id::in, c.inDb } };
    auto keyed = makePrepared (keyTestRate, c.hostBlock, c.layout, external);
    auto plain = makePrepared (keyTestRate, c.hostBlock, c.layout, internal);

    // Loud for half a second, then well under the threshold: the reduction has to let go.
    constexpr int loudSamples = 24000, length = 96000;
    auto input = noise (*keyed, length, 0.9f);
    for (int i = loudSamples; i < length; ++i)
        input.setSample (0, i, input.getSample (0, i) * 0.05);
    for (int ch = 1; ch < input.getNumChannels(); ++ch)
        input.copyFrom (ch, 0, input, 0, 0, length);

    const auto heard = render (*keyed, input, c.hostBlock);
    const auto expected = render (*plain, input, c.hostBlock);

    const auto mainChannels = keyed->getMainBusNumInputChannels();
    for (const auto& [start, end] : { std::pair { 12000, loudSamples }, std::pair { length - 24000, length } })
        EXPECT_NEAR (mainLevelDb (heard, mainChannels, start, end), mainLevelDb (expected, mainChannels, start, end), 0.1)
            << "samples " << start << " to " << end;
    for (int ch = 0; ch < mainChannels; ++ch)
        for (int i = 0; i < length; ++i)
            ASSERT_EQ (heard.getSample (ch, i), expected.getSample (ch, i)) << ch << " " << i;
}

INSTANTIATE_TEST_SUITE_P (Layouts, ExternalKey, ::testing::Values (
    ExternalKeyCase { "StereoSidechainChunkSizedBlocks", Layout::stereoWithSidechain, 0.0f, 32 },
    ExternalKeyCase { "StereoSidechainOddBlocks", Layout::stereoWithSidechain, 0.0f, 441 },
    ExternalKeyCase { "StereoSidechainRaisedIn", Layout::stereoWithSidechain, 19.0f, 441 },
    ExternalKeyCase { "MonoSidechainRaisedIn", Layout::stereoWithMonoSidechain, 19.0f, 441 },
    ExternalKeyCase { "MonoMainRaisedIn", Layout::monoWithStereoSidechain, 19.0f, 441 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

struct SidechainSession { const char* name; bool oddSamples; };

class AfterSidechainSession : public ::testing::TestWithParam<SidechainSession> {};

// A host plays a while with the external key and IN raised, then resets every parameter and
// plays ordinary audio: within the seconds a deep reduction takes to release, the level is
// that of a fresh instance.
TEST_P (AfterSidechainSession, LevelReturnsToAFreshInstancesOnceTheHostResetsTheParameters)
{
    const auto c = GetParam();
    TestHelpers::FakeClock clock;
    DspTestSupport::FrozenRandom random (0.5);
    auto p = makePrepared (keyTestRate, 1200, Layout::stereoWithSidechain, { { Id::scSwitch, 1.0f }, { Id::in, 19.0f } });
    auto fresh = makePrepared (keyTestRate, 1200, Layout::stereoWithSidechain);

    auto session = noise (*p, 24000, 1.0f, 3);
    if (c.oddSamples)
        for (const auto& [i, value] : { std::pair { 500, 1.0e30 }, std::pair { 4100, -1.0e12 },
                                       std::pair { 9000, std::numeric_limits<double>::quiet_NaN() } })
            session.setSample (2 + i % 2, i, value);
    renderInBlocks (*p, session, { 1141, 1197, 134, 1006, 832 });

    setEveryParameterToItsDefault (*p);
    constexpr int length = (int) (5.0 * keyTestRate), window = (int) (0.25 * keyTestRate);
    auto clean = noise (*p, length, 1.0f, 11);
    for (int ch = 2; ch < clean.getNumChannels(); ++ch)
        clean.clear (ch, 0, length);
    const auto heard = render (*p, clean, 512);
    const auto expected = render (*fresh, clean, 512);

    EXPECT_NEAR (mainLevelDb (heard, 2, length - window, length), mainLevelDb (expected, 2, length - window, length), 1.0);
}

INSTANTIATE_TEST_SUITE_P (Sidechains, AfterSidechainSession, ::testing::Values (
    SidechainSession { "CleanNoise", false },
    SidechainSession { "NoiseWithSamplesNoRealSignalHolds", true }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
