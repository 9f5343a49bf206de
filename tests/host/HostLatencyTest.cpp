#include <gtest/gtest.h>

#include "host/HostFixture.h"
#include "support/TestHelpers.h"

using HostFixture::Format;

namespace
{
    /** The first parameter of that name. Under LV2 that is the host's own "Bypass" on the
        plug-in's enabled port, the way a DAW's bypass button reaches the plug-in. */
    juce::AudioProcessorParameter* findByName (juce::AudioPluginInstance& p, const juce::String& name)
    {
        for (auto* parameter : p.getParameters())
            if (parameter->getName (64) == name)
                return parameter;
        return nullptr;
    }
}

struct HostLatencyCase { Format format; double rate; int latency; };

class BuiltPluginLatency : public ::testing::TestWithParam<HostLatencyCase> {};

TEST_P (BuiltPluginLatency, ReportsTheLatencyAndBypassLinesUpWithIt)
{
    const auto c = GetParam();
    constexpr int block = 256;
    juce::String error;
    auto p = HostFixture::load (c.format, c.rate, block, error);
    ASSERT_NE (p, nullptr) << error;
    p->prepareToPlay (c.rate, block);

    auto* bypass = findByName (*p, "Bypass");
    ASSERT_NE (bypass, nullptr);
    bypass->setValueNotifyingHost (1.0f);

    // Let the parameter arrive (LV2 sends it with the next block) and the 20 ms crossfade end.
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (HostFixture::bufferChannels (*p), block);
    for (int i = 0; i < (int) (0.05 * c.rate) / block + 2; ++i)
    {
        buffer.clear();
        p->processBlock (buffer, midi);
    }

    EXPECT_EQ (HostFixture::settledLatency (*p, c.latency), c.latency);

    juce::AudioBuffer<float> input (HostFixture::bufferChannels (*p), 4 * block);
    TestHelpers::fillNoise (input, 0.5f, 3);
    auto output = input;
    for (int start = 0; start < output.getNumSamples(); start += block)
    {
        juce::AudioBuffer<float> view (output.getArrayOfWritePointers(), output.getNumChannels(), start, block);
        p->processBlock (view, midi);
    }

    const auto mainChannels = p->getMainBusNumOutputChannels();
    for (int ch = 0; ch < mainChannels; ++ch)
    {
        for (int i = 0; i < c.latency; ++i)
            ASSERT_EQ (output.getSample (ch, i), 0.0f) << ch << " " << i;
        for (int i = c.latency; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (ch, i), input.getSample (ch, i - c.latency)) << ch << " " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (FormatsAndRates, BuiltPluginLatency, ::testing::Values (
    HostLatencyCase { Format::vst3, 44100.0, 64 }, HostLatencyCase { Format::vst3, 96000.0, 59 },
    HostLatencyCase { Format::vst3, 192000.0, 49 },
    HostLatencyCase { Format::lv2, 48000.0, 64 }, HostLatencyCase { Format::lv2, 88200.0, 59 }),
    [] (const auto& testInfo)
    {
        return std::string (HostFixture::formatName (testInfo.param.format)) + "_" + std::to_string ((int) testInfo.param.rate);
    });
