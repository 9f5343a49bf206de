// Where the panel's sliders and toggles answer the mouse: a strip leaves its row of step labels
// to the labels, and the Match button ignores right presses.
#include "editor/MSlider.h"
#include "editor/MToggleButton.h"

#include <gtest/gtest.h>

namespace
{
    // A point to test, whether it should hit, and what labels the case in failure output.
    struct HitCase
    {
        const char* what;
        juce::Point<int> point;
        bool inside;
    };

    std::ostream& operator<< (std::ostream& os, const HitCase& c) { return os << c.what; }

    // A 200 x 100 strip answering only in its top 60 %, as the Ratio strip does.
    class StripHitArea : public ::testing::TestWithParam<HitCase>
    {
    };
}

// The fraction {0, 0, 1, 0.6} of a 200 × 100 strip covers x from 0 up to 200 and y from 0 up to
// 60, with the far edges excluded: (199, 59) hits, while (200, 10) and (100, 60) miss.
TEST_P (StripHitArea, HalfOpenFractionalRectangle)
{
    MSlider strip ("strip");
    strip.setSize (200, 100);
    strip.hitMode = MSlider::fractionalRectangle;
    strip.hitRectangle = { 0.0f, 0.0f, 1.0f, 0.6f };

    EXPECT_EQ (strip.hitTest (GetParam().point.x, GetParam().point.y), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P (Points, StripHitArea, ::testing::Values (
    HitCase { "top left corner", { 0, 0 }, true },
    HitCase { "just above the label row", { 100, 59 }, true },
    HitCase { "on the bottom edge of the rectangle", { 100, 60 }, false },
    HitCase { "at 70 % of the height, over a step label", { 100, 70 }, false },
    HitCase { "on the right edge", { 200, 10 }, false },
    HitCase { "last pixel inside", { 199, 59 }, true }));

// (3, 3) lies about 66 px from the centre of the 50 px circle, so it misses; (50, 95) lies outside
// the circle but inside the rectangle the mode also accepts.
TEST (SliderHitModes, CircleAndOutlineAlsoAcceptTheirValueBoxRectangle)
{
    MSlider knob ("knob");
    knob.setSize (100, 100);

    knob.hitMode = MSlider::circleOrRectangle;
    EXPECT_TRUE (knob.hitTest (50, 50)) << "centre of the circle";
    EXPECT_FALSE (knob.hitTest (3, 3)) << "corner outside the circle";
    EXPECT_TRUE (knob.hitTest (50, 95)) << "inside the fallback rectangle below";

    knob.hitMode = MSlider::roundedOutlineOrRectangle;
    // The outline's eight values are used as they stand: a point on its line at (10, 40) hits,
    // while (50, 40), inside the ring, does not.
    knob.outline = { 0.1f, 0.1f, 0.0f, 0.8f, 0.0f, 0.6f, 0.0f, 0.0f };
    EXPECT_TRUE (knob.hitTest (10, 40)) << "on the outline's left side";
    EXPECT_FALSE (knob.hitTest (50, 40)) << "inside the ring, away from its line";

    knob.hitMode = MSlider::wholeBounds;
    EXPECT_TRUE (knob.hitTest (3, 3));
}

TEST (ToggleHitArea, RightPressRefusedOnlyWhenAsked)
{
    MToggleButton button;
    button.setSize (80, 40);
    // currentModifiers is shared by the whole process, so it is saved here and restored below;
    // otherwise later tests would see a right button held.
    const auto saved = juce::ModifierKeys::currentModifiers;

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (button.hitTest (10, 10));
    button.refuseRightPress = true;
    EXPECT_FALSE (button.hitTest (10, 10));

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE (button.hitTest (10, 10));
    juce::ModifierKeys::currentModifiers = saved;

    // Half of the 80 px width gives a hit rectangle up to x = 40: 39 hits, and 40 is outside.
    button.hitWidth = 0.5f;
    EXPECT_TRUE (button.hitTest (39, 10));
    EXPECT_FALSE (button.hitTest (40, 10)) << "the right edge of the hit rectangle is outside";
}
