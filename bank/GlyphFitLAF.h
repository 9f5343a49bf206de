#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws a five-pointed star in place of a button's text, sized to the button, so the star
    filter looks the same in every font and at every scale. Message thread. */
class GlyphFitLAF : public juce::LookAndFeel_V4
{
public:
    GlyphFitLAF();

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    /** The star's outline for a button of this size. */
    static juce::Path makeStar (float width, float height);

    static constexpr float outerRadiusScale = 0.36f;  // of the button's smaller side
    static constexpr float innerRadiusScale = 0.42f;  // of the outer radius
    static constexpr int numPoints = 10;               // five tips, five notches

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlyphFitLAF)
};
