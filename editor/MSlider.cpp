/*
 * A slider whose clickable area follows its picture. hitTest picks a shape by hitMode: a
 * fractional rectangle, a circle or a stroked rounded ring, with the last two also taking a
 * fallback rectangle; any other mode value accepts every point. The mouse overrides pass events to
 * juce::Slider only while ownDraggingEnabled is set.
 */
#include "editor/MSlider.h"

namespace
{
    constexpr std::array<float, 8> plainRingDefaults { 0.05f, 0.05f, 0.1f, 0.9f, 0.1f, 0.9f, 0.0f, 1.0f };
    constexpr std::array<float, 8> pillDefaults { 0.0f, 0.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.0f, 1.0f };
    constexpr float outlineTolerancePixels = 1.0f;
}

MSlider::MSlider (const juce::String& name)
    : juce::Slider (name)
{
}

bool MSlider::hitTest (int xInt, int yInt)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto x = (float) xInt, y = (float) yInt;

    switch (hitMode)
    {
        case fractionalRectangle:
            return HitRectangle::contains (w, h, hitRectangle, x, y);

        case circleOrRectangle:
        {
            // With both centre fractions at 1, the centre is exactly the middle of the bounds.
            const auto centre = juce::Point<float> (0.5f * w * circleCentreX, 0.5f * h * circleCentreY);
            // The halves are integer halves. For example, a 100 x 61 slider with circleRadius 1
            // gets a radius of 30.
            const auto radius = (float) juce::jmin (getHeight() / 2, getWidth() / 2) * circleRadius;
            return centre.getDistanceFrom ({ x, y }) <= radius || fallbackInPixels().contains (x, y);
        }

        case roundedOutlineOrRectangle:
            return outlineContains (x, y) || fallbackInPixels().contains (x, y);

        default:
            return true;
    }
}

void MSlider::mouseDown (const juce::MouseEvent& e)
{
    // Not forwarding the press keeps juce::Slider from starting a drag or changing the value
    // itself.
    if (ownDraggingEnabled)
        juce::Slider::mouseDown (e);
}

void MSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (ownDraggingEnabled)
        juce::Slider::mouseDrag (e);
}

void MSlider::mouseUp (const juce::MouseEvent& e)
{
    if (ownDraggingEnabled)
        juce::Slider::mouseUp (e);
}

void MSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (ownDraggingEnabled)
        juce::Slider::mouseDoubleClick (e);
}

juce::Rectangle<float> MSlider::fallbackInPixels() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // For example, the default fractions 0.1, 0.8, 0.8, 0.2 on a 100 x 100 slider give the
    // rectangle at (10, 80), sized 80 x 20.
    return { w * fallbackRectangle.x, h * fallbackRectangle.y, w * fallbackRectangle.w, h * fallbackRectangle.h };
}

bool MSlider::outlineContains (float x, float y) const
{
    // A roundedShape above one half picks the pill defaults. Each negative entry in outline is
    // then replaced by the default in the same slot.
    const auto& defaults = roundedShape > 0.5f ? pillDefaults : plainRingDefaults;
    std::array<float, 8> p {};
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = outline[i] < 0.0f ? defaults[i] : outline[i];

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto box = juce::Rectangle<float> (p[0] * w, p[1] * h, p[3] * w, p[5] * h);
    juce::Path ring;
    // The corner sizes are fractions of the box's own width and height, not of the whole slider.
    ring.addRoundedRectangle (box, p[2] * box.getWidth(), p[4] * box.getHeight());

    juce::Path stroked;
    // Only the stroked band counts as a hit, not the inside of the ring. Its thickness scales with
    // the width; for example, 200 pixels at 0.05 gives 10.
    juce::PathStrokeType (w * outlineWidthFactor).createStrokedPath (stroked, ring);
    return stroked.contains (x, y, outlineTolerancePixels);
}
