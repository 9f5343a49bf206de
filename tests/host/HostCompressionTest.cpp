#include <gtest/gtest.h>

#include "host/HostFixture.h"
#include "support/CompressionProbe.h"

#include <iomanip>
#include <iostream>

using HostFixture::Format;

namespace
{
    class BuiltPluginCompression : public ::testing::TestWithParam<Format> {};
}

// The built bundle, loaded as a DAW loads it, compresses: its steady-tone input/output curve
// follows the input 1:1 when quiet and flattens above the threshold. The measured curve is
// printed so that it can be compared between builds.
TEST_P (BuiltPluginCompression, FlattensTheInputOutputCurveAboveThreshold)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    juce::String error;
    auto p = HostFixture::load (GetParam(), rate, blockSize, error);
    ASSERT_NE (p, nullptr) << error;
    p->prepareToPlay (rate, blockSize);
    ASSERT_TRUE (CompressionProbe::setByName (*p, "Match", 0.0f));
    ASSERT_TRUE (CompressionProbe::setByName (*p, "Mix", 0.0f));
    ASSERT_TRUE (CompressionProbe::setByName (*p, "Ratio", 2.0f / 6.0f)); // "4:1"
    HostFixture::runOneBlock (*p, blockSize);

    const auto points = CompressionProbe::curve (*p, rate, blockSize, { -60.0, -50.0, -40.0, -30.0, -20.0, -10.0, 0.0 });

    std::cout << HostFixture::formatName (GetParam()) << " input/output at 1 kHz, Ratio 4:1 (dB):";
    for (const auto& point : points)
        std::cout << "  " << point.inputDb << " -> " << std::fixed << std::setprecision (2) << point.outputDb;
    std::cout << std::defaultfloat << std::endl;

    EXPECT_NEAR (points[1].outputDb - points[0].outputDb, 10.0, 0.3) << "quiet input passes 1:1";
    // The engine runs 4:1 at 4.854099; the colour stage adds about 1 dB per 10 dB on top.
    const auto slopeAbove = points[6].outputDb - points[5].outputDb;
    EXPECT_GT (slopeAbove, 10.0 / 4.854099 - 0.3) << "loud input is compressed";
    EXPECT_LT (slopeAbove, 10.0 / 4.854099 + 1.3) << "loud input is compressed";
    EXPECT_LT (points[6].outputDb, -5.0) << "0 dB in must come out well reduced";
    p->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Formats, BuiltPluginCompression, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& caseInfo) { return std::string (HostFixture::formatName (caseInfo.param)); });
