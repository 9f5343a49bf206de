#pragma once

#include <gtest/gtest.h>

#include "host/HostFixture.h"
#include "support/TestHelpers.h"

/** Base of the host-level validation tests: every test runs once per built format. */
class HostedPluginTest : public ::testing::TestWithParam<HostFixture::Format>
{
public:
    static constexpr double defaultRate = 48000.0;
    static constexpr int defaultBlock = 512;

protected:
    HostFixture::Format format() const { return GetParam(); }
    bool isVst3() const { return GetParam() == HostFixture::Format::vst3; }

    /** A loaded and prepared instance; a failed load fails the test and returns nullptr. */
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared (double rate = defaultRate, int block = defaultBlock)
    {
        juce::String error;
        auto instance = HostFixture::load (GetParam(), rate, block, error);
        EXPECT_NE (instance, nullptr) << error;
        if (instance != nullptr)
            instance->prepareToPlay (rate, block);
        return instance;
    }
};

#define HALVESSA_INSTANTIATE_FOR_BOTH_FORMATS(suite)                                                     \
    INSTANTIATE_TEST_SUITE_P (Formats, suite,                                                            \
                              ::testing::Values (HostFixture::Format::vst3, HostFixture::Format::lv2),   \
                              [] (const auto& info) { return std::string (HostFixture::formatName (info.param)); })
