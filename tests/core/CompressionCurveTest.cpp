#include "core/PluginProcessor.h"
#include "dsp/SignalPathTables.h"
#include "support/CompressionProbe.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double colourLiftPer10Db = 1.3; // measured 0.8 to 1.0 dB at Ratio 1.5:1 to 40:1

    class WholeProcessorCurve : public ::testing::TestWithParam<int> {};
}

// Through the whole chain (input stage, dynamic EQ, engine, colour, output, Match off, fully
// wet), the output follows the input 1:1 well below the threshold and rises about 10/r dB for
// every 10 dB above it. The colour stage lifts the signal as the reduction grows, which adds
// about 1 dB per 10 dB on top of the engine's own 10/r.
TEST_P (WholeProcessorCurve, RisesByTenOverTheRatioAboveThreshold)
{
    const auto index = GetParam();
    auto p = TestHelpers::makeProcessor();
    CompressionProbe::setByName (*p, "Match", 0.0f);
    CompressionProbe::setByName (*p, "Mix", 0.0f);
    CompressionProbe::setByName (*p, "Ratio", (float) index / 6.0f);
    p->prepareToPlay (rate, blockSize);

    const auto points = CompressionProbe::curve (*p, rate, blockSize, { -70.0, -60.0, -10.0, 0.0 });
    const auto ratio = (double) SignalPathTables::coreRatios[(size_t) index];

    EXPECT_NEAR (points[1].outputDb - points[0].outputDb, 10.0, 0.3) << "below threshold";
    const auto slopeAbove = points[3].outputDb - points[2].outputDb;
    EXPECT_GT (slopeAbove, 10.0 / ratio - 0.3) << "above threshold";
    EXPECT_LT (slopeAbove, 10.0 / ratio + colourLiftPer10Db) << "above threshold";
    p->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Ratios, WholeProcessorCurve, ::testing::Values (0, 2, 6));
