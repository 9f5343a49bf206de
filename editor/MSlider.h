#pragma once

#include "editor/HitRectangle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The panel's slider: a framework slider whose clickable area can follow its picture, so a
    strip can leave the row of step labels under it to the labels. Message thread. */
class MSlider : public juce::Slider
{
public:
    explicit MSlider (const juce::String& name);

    bool hitTest (int x, int y) override;

    /** A click-to-step selector turns its own dragging off: its look-and-feel steps the value
        on each press instead, and the slider stays enabled for the next press. */
    bool ownDraggingEnabled = true;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    enum HitMode
    {
        wholeBounds = 0,
        fractionalRectangle = 1,
        circleOrRectangle = 2,
        roundedOutlineOrRectangle = 4
    };

    int hitMode = wholeBounds;

    /** Mode 1: the clickable rectangle, as fractions of the bounds (half-open). */
    HitRectangle::Fractions hitRectangle { 0.0f, 0.0f, 1.0f, 1.0f };

    /** Modes 2 and 4 also accept this rectangle (a knob's value box under its picture). */
    HitRectangle::Fractions fallbackRectangle { 0.1f, 0.8f, 0.8f, 0.2f };

    /** Mode 2: centre as fractions of half the size (1, 1 is the middle) and the radius as a
        fraction of half the shorter side. */
    float circleCentreX = 1.0f, circleCentreY = 1.0f, circleRadius = 1.0f;

    /** Mode 4: a rounded-rectangle ring. The outline values are left, top, corner, width, a
        corner for the height, height, and two spare slots, as fractions of the size; a negative
        value takes the default of the chosen default set (0: a plain ring, 1: a pill). */
    std::array<float, 8> outline { 0, 0, 0, 1, 0, 1, 0, 1 };
    float roundedShape = 0.0f;
    float outlineWidthFactor = 0.05f;

private:
    juce::Rectangle<float> fallbackInPixels() const;
    bool outlineContains (float x, float y) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MSlider)
};
