// The meter geometry that the artwork prints and the meters select frames by must agree: a
// level printed at a scale mark, or a segment's threshold, must select the frame drawn for it.
#include "editor/MeterArt.h"

#include <gtest/gtest.h>

class NeedleFrame : public ::testing::TestWithParam<int>
{
};

TEST_P (NeedleFrame, LevelOfEachFrameSelectsThatFrame)
{
    constexpr int frameCount = 140;
    const auto frame = GetParam();
    const auto level = MeterArt::levelForCurve ((float) frame / (float) (frameCount - 1));
    EXPECT_EQ (MeterArt::frameForLevel (level, frameCount), frame) << "level " << level;
}

INSTANTIATE_TEST_SUITE_P (Frames, NeedleFrame, ::testing::Values (0, 1, 2, 17, 69, 70, 118, 119, 138, 139));

TEST (MeterCurve, MatchesTheMeterMappingAtItsEnds)
{
    EXPECT_FLOAT_EQ (MeterArt::curve (-100.0f), 0.0f);
    EXPECT_FLOAT_EQ (MeterArt::curve (-60.0f), 0.0f);
    EXPECT_FLOAT_EQ (MeterArt::curve (0.0f), 1.0f);
    EXPECT_FLOAT_EQ (MeterArt::curve (12.0f), 1.0f);
    EXPECT_NEAR (MeterArt::curve (-30.0f), 0.116629f, 1e-5f); // 0.5^3.1
}

class GainReductionSegment : public ::testing::TestWithParam<int>
{
};

TEST_P (GainReductionSegment, LightsExactlyFromItsThreshold)
{
    const auto segment = GetParam();
    const auto threshold = MeterArt::gainReductionForSegment (segment);
    EXPECT_EQ (MeterArt::gainReductionFrame (threshold + 0.01f), segment);
    EXPECT_EQ (MeterArt::gainReductionFrame (threshold - 0.01f), segment - 1);
}

INSTANTIATE_TEST_SUITE_P (Segments, GainReductionSegment, ::testing::Range (1, 11));

TEST (GainReductionFrame, StaysInsideTheStrip)
{
    EXPECT_EQ (MeterArt::gainReductionFrame (0.0f), 0);
    EXPECT_EQ (MeterArt::gainReductionFrame (20.0f), 10);
    EXPECT_EQ (MeterArt::gainReductionFrame (50.0f), 10);
}
