#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The panel's toggle button: a framework toggle whose clickable area can be narrowed to a
    fraction of its bounds, and which can ignore presses made with the right mouse button (the
    press then falls through to the parent, so a right click never toggles it). Message thread. */
class MToggleButton : public juce::ToggleButton
{
public:
    using juce::ToggleButton::ToggleButton;

    /** Half-open: a point on the right or bottom edge of the hit rectangle is outside. */
    bool hitTest (int x, int y) override;

    bool refuseRightPress = false;

    // Hit rectangle as fractions of the bounds.
    float hitX = 0.0f, hitY = 0.0f, hitWidth = 1.0f, hitHeight = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MToggleButton)
};
