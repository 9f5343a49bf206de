#include <gtest/gtest.h>

#include "host/BypassAlignment.h"
#include "host/HostFixture.h"

using HostFixture::Format;

namespace
{
    /** own: the product's Bypass control; host: the bypass the host itself offers (LV2: the
        inverted "enabled" port; VST3: the parameter the plug-in flags as its bypass). */
    enum class Route { own, host };

    struct HostBypassCase { Format format; Route route; };

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int latencyAt48k = 64;
}

class BuiltPluginBypass : public ::testing::TestWithParam<HostBypassCase> {};

TEST_P (BuiltPluginBypass, EitherBypassGivesTheInputDelayedByTheLatency)
{
    const auto c = GetParam();
    juce::String error;
    auto p = HostFixture::load (c.format, sampleRate, blockSize, error);
    ASSERT_NE (p, nullptr) << error;
    p->prepareToPlay (sampleRate, blockSize);

    auto* own = HostFixture::findParameter (*p, "Bypass");
    auto* host = p->getBypassParameter();
    ASSERT_NE (own, nullptr);
    ASSERT_NE (host, nullptr) << "the host offers no bypass of its own";
    if (c.format == Format::vst3)
        EXPECT_EQ (own, host) << "a VST3 host's bypass button is the product's Bypass";
    else
        EXPECT_NE (own, host) << "JUCE's LV2 host makes its bypass from the enabled port";

    BypassAlignment::engageBypass (*p, c.route == Route::own ? *own : *host, sampleRate, blockSize);
    EXPECT_EQ (HostFixture::settledLatency (*p, latencyAt48k), latencyAt48k);
    EXPECT_TRUE (BypassAlignment::bypassedOutputIsDelayedInput (*p, blockSize, latencyAt48k));
}

INSTANTIATE_TEST_SUITE_P (FormatsAndRoutes, BuiltPluginBypass, ::testing::Values (
    HostBypassCase { Format::vst3, Route::own }, HostBypassCase { Format::vst3, Route::host },
    HostBypassCase { Format::lv2, Route::own }, HostBypassCase { Format::lv2, Route::host }),
    [] (const auto& testInfo)
    {
        return std::string (HostFixture::formatName (testInfo.param.format))
             + (testInfo.param.route == Route::own ? "_OwnBypass" : "_HostBypass");
    });

/** Under LV2 the host writes its enabled port before every block; the product's Bypass must
    keep what the user set instead of following the port. */
TEST (BuiltPluginBypass, Lv2OwnBypassStaysOnWhileTheHostKeepsThePluginEnabled)
{
    juce::String error;
    auto p = HostFixture::load (Format::lv2, sampleRate, blockSize, error);
    ASSERT_NE (p, nullptr) << error;
    p->prepareToPlay (sampleRate, blockSize);

    auto* own = HostFixture::findParameter (*p, "Bypass");
    ASSERT_NE (own, nullptr);
    own->setValueNotifyingHost (1.0f);
    constexpr int blocks = 20;
    for (int i = 0; i < blocks; ++i)
        HostFixture::runOneBlock (*p, blockSize);

    EXPECT_EQ (own->getValue(), 1.0f);
    EXPECT_EQ (p->getBypassParameter()->getValue(), 0.0f);
}
