// The power button: a wide lit key on the light panel, a round lit button on the dark one.
// On (lit) means the compressor runs; off means it is bypassed.
#include "ButtonCap.h"
#include "Drawing.h"
#include "Painters.h"

namespace Painters
{
    namespace
    {
        // Paints the power button strip for either theme, with the amber lamp on frame 1 and the
        // lamp off on every other frame. The light theme draws a wide cap through ButtonCap::draw,
        // with the power glyph in a square at its left and POWER fitted into the rest. The dark
        // theme draws a round cap through ButtonCap::drawRound with only the glyph. drawPowerGlyph
        // strokes an open ring and a vertical bar with one rounded stroke whose width scales with
        // the radius.
        void drawPowerGlyph (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
        {
            constexpr float gapRadians = 0.75f;
            juce::Path ring;
            // Angles run clockwise from 12 o'clock, so leaving 0.75 radians out on each side opens
            // a 1.5-radian gap at the top.
            ring.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, gapRadians, juce::MathConstants<float>::twoPi - gapRadians, true);
            g.setColour (colour);
            const auto stroke = juce::PathStrokeType (radius * 0.24f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
            g.strokePath (ring, stroke);
            juce::Path bar;
            // The bar runs from 1.2 radii above the centre down to 0.25 radii above it, passing
            // through the gap.
            bar.startNewSubPath (centre.translated (0.0f, -radius * 1.2f));
            bar.lineTo (centre.translated (0.0f, -radius * 0.25f));
            g.strokePath (bar, stroke);
        }
    }

    juce::Image powerButton (const ArtTheme& theme)
    {
        const auto& spec = theme.isLight ? ArtSpec::powerButtonLight : ArtSpec::powerButtonDark;
        return Drawing::makeStrip (spec, [&] (juce::Graphics& g, int frame)
        {
            const auto lamp = frame == 1 ? ButtonCap::Lamp::amber : ButtonCap::Lamp::off;
            const auto colour = ButtonCap::iconColour (lamp);
            const auto bounds = juce::Rectangle<float> (0.0f, 0.0f, (float) spec.width, (float) spec.frameHeight).reduced (3.0f);
            if (theme.isLight)
            {
                const auto cap = ButtonCap::draw (g, bounds, lamp);
                auto row = cap.reduced (cap.getWidth() * 0.06f, 0.0f);
                const auto glyphArea = row.removeFromLeft (cap.getHeight() * 0.8f);
                drawPowerGlyph (g, glyphArea.getCentre().translated (0.0f, cap.getHeight() * 0.05f), cap.getHeight() * 0.24f, colour);
                Drawing::drawFittedText (g, "POWER", row.withTrimmedRight (cap.getWidth() * 0.04f),
                                         Drawing::inter (Drawing::Face::semiBoldItalic, cap.getHeight() * 0.34f, 0.08f), colour);
            }
            else
            {
                const auto cap = ButtonCap::drawRound (g, bounds, lamp);
                drawPowerGlyph (g, cap.getCentre().translated (0.0f, cap.getHeight() * 0.04f), cap.getHeight() * 0.24f, colour);
            }
        });
    }
}
