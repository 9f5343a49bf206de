// The moving parts of the meters: the two needles, the IN arc, the LED column and the
// gain-reduction strip. Frame k of each shows exactly the state the meter code selects frame k
// for, through the shared meter curve and segment thresholds.
#include "Drawing.h"
#include "MeterScale.h"
#include "Painters.h"

namespace Painters
{
    namespace
    {
        // Paints the moving meter parts as frame strips through Drawing::makeStrip, where each
        // painter's lambda draws one frame from its index. Needle and IN-arc frames turn the index
        // into an angle with MeterScale::angleForFrame, while the LED column and the
        // gain-reduction strip light as many segments as the frame index. ledColourForLevel and
        // drawLed give both LED strips the same look. Needles are drawn around MeterArt's needle
        // pivot inside their own image, while the IN strip draws in meter units around
        // MeterScale::pivot and then maps inputGainArea onto the frame.
        const juce::Colour inputNeedleColour { 0xffd0582a };
        const juce::Colour outputNeedleColour { 0xff1b1713 };
        const juce::Colour ledGreen { 0xff5bd15b };
        const juce::Colour ledAmber { 0xffffb020 };
        const juce::Colour ledRed { 0xffff3b2a };
        const juce::Colour housingColour { 0xff0c0a08 };

        // Alpha of a dark segment, so its colour shows only faintly against the housing.
        constexpr float unlitLedAlpha = 0.16f;
        // Levels below this are green; from here up to the hot level they are amber.
        constexpr float greenBelowDb = -10.0f;

        // Bands are checked from the top: at or above hotLevelDb red, else at or above −10 amber,
        // else green; so −12 gives green, and −10 itself gives amber as long as the hot level lies
        // above it.
        juce::Colour ledColourForLevel (float levelDb)
        {
            if (levelDb >= MeterArt::hotLevelDb)
                return ledRed;
            return levelDb >= greenBelowDb ? ledAmber : ledGreen;
        }

        void drawLed (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool lit)
        {
            // A dark segment is a flat, desaturated, faint fill with no glow.
            if (! lit)
            {
                g.setColour (colour.withMultipliedSaturation (0.6f).withAlpha (unlitLedAlpha));
                g.fillRoundedRectangle (area, 1.0f);
                return;
            }
            // A lit segment first gets a translucent halo 1.2 units larger all round, then a
            // radial fill that is brightest at its centre.
            g.setColour (colour.withAlpha (0.35f));
            g.fillRoundedRectangle (area.expanded (1.2f), 2.0f);
            g.setGradientFill (juce::ColourGradient (colour.brighter (0.6f), area.getCentreX(), area.getCentreY(), colour, area.getX(), area.getY(), true));
            g.fillRoundedRectangle (area, 1.0f);
        }
    }

    juce::Image needle (bool isInput)
    {
        const auto& spec = isInput ? ArtSpec::inputNeedle : ArtSpec::outputNeedle;
        // The pivot in the needle image's own coordinates, not MeterScale::pivot, which is in
        // meter units.
        const juce::Point<float> pivot (MeterArt::needlePivotX, MeterArt::needlePivotY);
        const auto colour = isInput ? inputNeedleColour : outputNeedleColour;
        return Drawing::makeStrip (spec, [&] (juce::Graphics& g, int frame)
        {
            // Frame 0 stands at the start of the sweep and the last frame at its end;
            // angleForFrame divides by frameCount − 1, so a strip needs at least two frames.
            const auto angle = MeterScale::angleForFrame (frame, spec.frameCount);
            juce::Path shape;
            const auto tipHalfWidth = 0.55f;
            const auto baseHalfWidth = 1.3f;
            // A tapered shape built pointing straight up from the origin: 2.6 units wide at the
            // pivot, 1.1 at the tip, needleLength long.
            shape.startNewSubPath (-baseHalfWidth, 0.0f);
            shape.lineTo (-tipHalfWidth, -MeterArt::needleLength);
            shape.lineTo (tipHalfWidth, -MeterArt::needleLength);
            shape.lineTo (baseHalfWidth, 0.0f);
            shape.closeSubPath();
            // Rotating about the origin before translating turns the needle about its pivot rather
            // than about the image corner.
            shape.applyTransform (juce::AffineTransform::rotation (angle).translated (pivot));
            // The shadow is drawn first, offset by (2, 3), so the needle covers it.
            Drawing::drawSoftShadow (g, shape, juce::Colours::black.withAlpha (0.3f), 2.5f, { 2.0f, 3.0f });
            g.setColour (colour);
            g.fillPath (shape);
        });
    }

    juce::Image inputGainStrip()
    {
        // Drawn in meter units: the strip's frames are stretched into the IN area of the meter.
        const auto& spec = ArtSpec::inputGainStrip;
        const auto area = MeterArt::inputGainArea;
        const auto centre = MeterScale::pivot();
        const auto r = MeterArt::inputGainArcRadius;
        return Drawing::makeStrip (spec, [&] (juce::Graphics& g, int frame)
        {
            // Maps inputGainArea in meter units onto the whole frame, so the arc can use the same
            // pivot and angles as the printed face.
            g.addTransform (juce::AffineTransform::translation (-area.x, -area.y).scaled ((float) spec.width / area.w, (float) spec.frameHeight / area.h));
            juce::Path track;
            track.addCentredArc (centre.x, centre.y, r, r, 0.0f, MeterScale::angleForFraction (0.0f), MeterScale::angleForFraction (1.0f), true);
            g.setColour (juce::Colour (0xff1b1713).withAlpha (0.1f));
            g.strokePath (track, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            // Frame 0 is the bare track with nothing lit.
            if (frame == 0)
                return;

            juce::Path lit;
            // The lit arc runs from the sweep start to the frame's angle, so the last frame fills
            // the whole track.
            lit.addCentredArc (centre.x, centre.y, r, r, 0.0f, MeterScale::angleForFraction (0.0f), MeterScale::angleForFrame (frame, spec.frameCount), true);
            g.setColour (juce::Colour (0xffff9a1f).withAlpha (0.35f));
            // Three strokes over the same path, wide and faint, then medium, then narrow and pale,
            // give a glowing core.
            g.strokePath (lit, juce::PathStrokeType (8.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            g.setColour (juce::Colour (0xffffa41f));
            g.strokePath (lit, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            g.setColour (juce::Colour (0xfffff0b0));
            g.strokePath (lit, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        });
    }

    juce::Image ledColumn()
    {
        const auto& spec = ArtSpec::ledColumn;
        // One frame per lit count: frame 0 shows no segment lit and the last frame lights all
        // frameCount − 1 segments.
        const auto segments = spec.frameCount - 1;
        // Segments share the frame height evenly; a 200-high frame with 20 segments gives a pitch
        // of 10.
        const auto pitch = (float) spec.frameHeight / (float) segments;
        // Each frame is first filled opaque with the housing colour, so the strip is made as RGB
        // without alpha.
        return Drawing::makeStrip (spec, [&] (juce::Graphics& g, int frame)
        {
            g.fillAll (housingColour);
            for (int s = 0; s < segments; ++s)
            {
                // Segment s lights from the level whose frame is s + 1.
                const auto level = MeterArt::levelForCurve (((float) s + 0.5f) / (float) segments);
                // Segment 0 sits at the bottom; with pitch 10 and height 200 it spans y 190.7 to
                // 199.3, leaving 1.4 units of housing between neighbours.
                const auto bottom = (float) spec.frameHeight - pitch * (float) s;
                const auto led = juce::Rectangle<float> (4.0f, bottom - pitch + 0.7f, (float) spec.width - 8.0f, pitch - 1.4f);
                // The colour comes from the level at the segment's mid-point on the meter curve; s
                // < frame lights the lowest frame segments.
                drawLed (g, led, ledColourForLevel (level), s < frame);
            }
        }, juce::Image::RGB);
    }

    juce::Image gainReductionStrip()
    {
        const auto& spec = ArtSpec::gainReductionStrip;
        const auto bounds = juce::Rectangle<float> ((float) spec.width, (float) spec.frameHeight);
        // The number area is the right part of the strip, left over after the
        // gainReductionNumberAreaFraction share of the width is trimmed from the left.
        const auto numberArea = bounds.withTrimmedLeft (bounds.getWidth() * MeterArt::gainReductionNumberAreaFraction);
        // The LED row starts at x 44, right of the GR caption, and ends 10 units before the number
        // area.
        const auto ledRow = juce::Rectangle<float> (44.0f, 9.0f, numberArea.getX() - 44.0f - 10.0f, 20.0f);
        // Each segment gets an equal share of the row width.
        const auto pitch = ledRow.getWidth() / (float) MeterArt::gainReductionSegments;

        return Drawing::makeStrip (spec, [&] (juce::Graphics& g, int frame)
        {
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff34302b), 0.0f, juce::Colour (0xff141210), bounds.getBottom()));
            g.fillRoundedRectangle (bounds, 6.0f);
            g.setColour (juce::Colours::white.withAlpha (0.14f));
            g.drawRoundedRectangle (bounds.reduced (1.0f), 5.0f, 1.0f);
            g.setColour (housingColour);
            g.fillRoundedRectangle (ledRow.expanded (5.0f, 4.0f), 3.0f);
            g.fillRoundedRectangle (numberArea.reduced (4.0f, 6.0f), 3.0f);

            g.setColour (juce::Colour (0xffc9c0b4));
            g.setFont (Drawing::inter (Drawing::Face::semiBoldItalic, 14.0f, 0.06f));
            g.drawText ("GR", juce::Rectangle<float> (6.0f, ledRow.getY(), 32.0f, ledRow.getHeight()), juce::Justification::centred, false);
            g.setFont (Drawing::inter (Drawing::Face::medium, 11.5f, 0.0f));
            g.drawText ("dB", juce::Rectangle<float> (6.0f, 34.0f, 32.0f, 14.0f), juce::Justification::centred, false);

            for (int s = 1; s <= MeterArt::gainReductionSegments; ++s)
            {
                const auto cell = juce::Rectangle<float> (ledRow.getX() + pitch * (float) (s - 1), ledRow.getY(), pitch, ledRow.getHeight());
                // The last three segments are red, the rest amber.
                const auto colour = s > MeterArt::gainReductionSegments - 3 ? ledRed : ledAmber;
                // s <= frame lights segments 1 to frame, so frame 0 shows none lit.
                drawLed (g, cell.reduced (3.0f, 2.0f), colour, s <= frame);

                // The printed value is the reduction at the middle of the segment's range.
                const auto nominal = MeterArt::gainReductionMaximumDb
                                     * std::pow ((float) s / (float) MeterArt::gainReductionSegments, 1.0f / MeterArt::gainReductionSkew);
                // nominal is gainReductionMaximumDb times (s / segments) raised to 1 /
                // gainReductionSkew, so the last segment prints the maximum; values under 2 keep
                // one decimal and larger ones round to whole numbers, so 1.46 prints 1.5 and 7.6
                // prints 8.
                const auto text = nominal < 2.0f ? juce::String (nominal, 1) : juce::String (juce::roundToInt (nominal));
                g.setColour (juce::Colour (0xffa2968a));
                g.drawText (text, cell.withY (34.0f).withHeight (14.0f), juce::Justification::centred, false);
            }
        });
    }
}
