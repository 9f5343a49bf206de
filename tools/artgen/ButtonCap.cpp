/*
 * Paints the bezel-and-cap face shared by the panel's buttons and returns the rectangle where the
 * icon should go. Both public draw functions go through drawShape, which only switches the outline
 * between a rounded rectangle and an ellipse; drawRound first squares the bounds. The lamp state
 * picks the cap fill: a plain vertical gradient when off, or a radial glow with a halo when lit,
 * using the paired lampCentre and lampEdge colours. iconColour gives the contrasting colour for
 * whatever is drawn on the returned cap.
 */
#include "ButtonCap.h"

#include "Drawing.h"

namespace ButtonCap
{
    namespace
    {
        // The bezel starts 1.5 px inside the given bounds, and the cap is derived from these
        // insets further down.
        constexpr float bezelInsetPx = 1.5f;
        constexpr float capInsetPx = 3.0f;
        constexpr float cornerPx = 4.0f;

        // lampCentre and lampEdge are a pair: the centre is the brighter inner colour of a lit
        // cap's glow and the edge is the darker outer colour and halo. Lamp::off breaks out of the
        // switch and gets the dark off-cap shades.
        juce::Colour lampCentre (Lamp lamp)
        {
            switch (lamp)
            {
                case Lamp::amber: return juce::Colour (0xffffd98a);
                case Lamp::red: return juce::Colour (0xffff8a6a);
                case Lamp::white: return juce::Colour (0xffffffff);
                case Lamp::off: break;
            }
            return juce::Colour (0xff4d4843);
        }

        juce::Colour lampEdge (Lamp lamp)
        {
            switch (lamp)
            {
                case Lamp::amber: return juce::Colour (0xffd0841f);
                case Lamp::red: return juce::Colour (0xffb82416);
                case Lamp::white: return juce::Colour (0xffd2d2d2);
                case Lamp::off: break;
            }
            return juce::Colour (0xff26231f);
        }

        juce::Rectangle<float> drawShape (juce::Graphics& g, juce::Rectangle<float> bounds, Lamp lamp, bool round)
        {
            const auto outer = bounds.reduced (bezelInsetPx);
            // When round is set the corner argument is ignored and the shape is the ellipse
            // inscribed in r.
            auto shapeOf = [round] (juce::Rectangle<float> r, float corner)
            {
                juce::Path p;
                if (round)
                    p.addEllipse (r);
                else
                    p.addRoundedRectangle (r, corner);
                return p;
            };

            // The shadow is drawn first so the bezel covers its inner part, offset down and right,
            // away from the upper-left light.
            Drawing::drawSoftShadow (g, shapeOf (outer, cornerPx), juce::Colours::black.withAlpha (0.45f), 2.5f, { 1.0f, 1.5f });

            // Bezel: lit along its upper edge.
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff45403b), outer.getY(), juce::Colour (0xff15120f), outer.getBottom()));
            g.fillPath (shapeOf (outer, cornerPx));
            g.setColour (juce::Colours::black.withAlpha (0.8f));
            g.strokePath (shapeOf (outer, cornerPx), juce::PathStrokeType (0.8f));

            // The cap is reduced by 3 - 1.5 + 1 = 2.5 px from the bezel, so it sits 4 px in from
            // the bounds; 30x20 bounds give a 27x17 bezel and a 22x12 cap.
            const auto cap = outer.reduced (capInsetPx - bezelInsetPx + 1.0f);
            const auto capPath = shapeOf (cap, cornerPx - 1.5f);
            if (lamp == Lamp::off)
            {
                g.setGradientFill (juce::ColourGradient::vertical (lampCentre (lamp), cap.getY(), lampEdge (lamp), cap.getBottom()));
                g.fillPath (capPath);
            }
            else
            {
                // Light from the lamp behind the cap: brightest in the middle, a halo on the bezel.
                g.setColour (lampEdge (lamp).withAlpha (0.45f));
                // The 1.6 px stroke is centred 1 px outside the cap, so the halo lies wholly on
                // the bezel, from 0.2 to 1.8 px out.
                g.strokePath (shapeOf (cap.expanded (1.0f), cornerPx - 1.0f), juce::PathStrokeType (1.6f));
                const auto c = cap.getCentre();
                // This is a radial gradient: the centre colour at the cap's middle reaches the
                // edge colour at the cap's top-left corner, so the corners come out darkest.
                juce::ColourGradient glow (lampCentre (lamp), c.x, c.y, lampEdge (lamp), cap.getX(), cap.getY(), true);
                g.setGradientFill (glow);
                g.fillPath (capPath);
            }

            // Glass: a highlight on the upper half of the cap and a dark line under its lower edge.
            juce::Graphics::ScopedSaveState state (g);
            // The clip keeps the glass highlight and outline inside the cap. The saved state
            // restores the clip when drawShape returns, so callers draw their icons unclipped.
            g.reduceClipRegion (capPath);
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (lamp == Lamp::off ? 0.16f : 0.35f), cap.getY(),
                                                               juce::Colours::white.withAlpha (0.0f), cap.getCentreY()));
            g.fillRect (cap.withHeight (cap.getHeight() * 0.5f));
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.strokePath (capPath, juce::PathStrokeType (1.0f), juce::AffineTransform::translation (0.0f, 0.7f));
            // Returns the cap rectangle itself, not its path, so icon painters can size themselves
            // from its width and height.
            return cap;
        }
    }

    juce::Rectangle<float> draw (juce::Graphics& g, juce::Rectangle<float> bounds, Lamp lamp)
    {
        return drawShape (g, bounds, lamp, false);
    }

    juce::Rectangle<float> drawRound (juce::Graphics& g, juce::Rectangle<float> bounds, Lamp lamp)
    {
        // The smaller side is used and centred, so the circle fits the bounds; for example, 40x30
        // bounds become a 30x30 square.
        const auto side = juce::jmin (bounds.getWidth(), bounds.getHeight());
        return drawShape (g, bounds.withSizeKeepingCentre (side, side), lamp, true);
    }

    // Lit caps get near-black tints of their lamp colour and the dark off cap gets a light shade,
    // so icons contrast on both.
    juce::Colour iconColour (Lamp lamp)
    {
        switch (lamp)
        {
            case Lamp::amber: return juce::Colour (0xff3a2208);
            case Lamp::red: return juce::Colour (0xff3a0c06);
            case Lamp::white: return juce::Colour (0xff1c1c1c);
            case Lamp::off: break;
        }
        return juce::Colour (0xffc9c0b4);
    }
}
