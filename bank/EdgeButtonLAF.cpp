/*
 * Draws the bank panels' outlined buttons in the button's buttonColourId colour. The outline is
 * filled solid while pressed and tinted at hoverAlpha while hovered. When pressed, the outline is
 * also drawn thicker.
 */
#include "bank/EdgeButtonLAF.h"

void EdgeButtonLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                          bool highlighted, bool down)
{
    // Half-pixel inset: the outline's centre line lies on pixel centres, so it stays crisp.
    const juce::Rectangle<float> r (0.5f, 0.5f,
                                    (float) juce::jmax (0, button.getWidth() - 1),
                                    (float) juce::jmax (0, button.getHeight() - 1));
    // The colour comes from the button itself; the backgroundColour argument is not used.
    const auto colour = button.findColour (juce::TextButton::buttonColourId);

    // Pressed is checked first, so a pressed button that is also hovered gets the solid fill. The
    // hover tint is alpha 0x40 out of 0xff, about a quarter.
    if (down)
    {
        g.setColour (colour);
        g.fillRoundedRectangle (r, cornerRadius);
    }
    else if (highlighted)
    {
        g.setColour (colour.withAlpha (hoverAlpha));
        g.fillRoundedRectangle (r, cornerRadius);
    }

    g.setColour (colour);
    g.drawRoundedRectangle (r, cornerRadius, down ? outlineWidthDown : outlineWidth);
}
