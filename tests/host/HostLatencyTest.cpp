/*
 * For each format and sample rate, checks that the built bundle settles on the expected latency
 * once the host's bypass is engaged, and that the bypassed output is the input delayed by exactly
 * that many samples.
 */
#include <gtest/gtest.h>

#include "host/BypassAlignment.h"
#include "host/HostFixture.h"

using HostFixture::Format;

// Expected latency is in samples at that rate, e.g. 64 at 44.1 kHz.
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

    // The host's own bypass, the way a DAW's bypass button reaches the plug-in (under LV2 the
    // "enabled" port).
    auto* bypass = p->getBypassParameter();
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
        // Test names join format and integer rate, e.g. "VST3_44100".
        return std::string (HostFixture::formatName (testInfo.param.format)) + "_" + std::to_string ((int) testInfo.param.rate);
    });
