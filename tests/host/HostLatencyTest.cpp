#include <gtest/gtest.h>

#include "host/BypassAlignment.h"
#include "host/HostFixture.h"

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

    BypassAlignment::engageBypass (*p, *bypass, c.rate, block);
    EXPECT_EQ (HostFixture::settledLatency (*p, c.latency), c.latency);
    EXPECT_TRUE (BypassAlignment::bypassedOutputIsDelayedInput (*p, block, c.latency));
}

INSTANTIATE_TEST_SUITE_P (FormatsAndRates, BuiltPluginLatency, ::testing::Values (
    HostLatencyCase { Format::vst3, 44100.0, 64 }, HostLatencyCase { Format::vst3, 96000.0, 59 },
    HostLatencyCase { Format::vst3, 192000.0, 49 },
    HostLatencyCase { Format::lv2, 48000.0, 64 }, HostLatencyCase { Format::lv2, 88200.0, 59 }),
    [] (const auto& testInfo)
    {
        return std::string (HostFixture::formatName (testInfo.param.format)) + "_" + std::to_string ((int) testInfo.param.rate);
    });
