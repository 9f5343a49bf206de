#include "bank/GlyphFitLAF.h"

#include "bank/BankColours.h"

GlyphFitLAF::GlyphFitLAF()
{
    // The button's outline is drawn from this look-and-feel: keep it the browser's, not the
    // framework's default grey.
    setColour (juce::ComboBox::outlineColourId, BankColours::get (BankColours::outline));
}

juce::Path GlyphFitLAF::makeStar (float width, float height)
{
    const auto outer = outerRadiusScale * juce::jmin (width, height);
    const auto inner = innerRadiusScale * outer;
    const auto cx = width * 0.5f;
    const auto cy = height * 0.5f;

    juce::Path star;
    for (int i = 0; i < numPoints; ++i)
    {
        // Point 0 straight up; the tips alternate with the notches a tenth of a turn apart.
        const auto angle = ((float) i / 5.0f - 0.5f) * juce::MathConstants<float>::pi;
        const auto radius = (i % 2 == 0) ? outer : inner;
        const juce::Point<float> p (cx + radius * std::cos (angle), cy + radius * std::sin (angle));

        if (i == 0)
            star.startNewSubPath (p);
        else
            star.lineTo (p);
    }
    star.closeSubPath();
    return star;
}

void GlyphFitLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId));
    g.fillPath (makeStar ((float) button.getWidth(), (float) button.getHeight()));
}
