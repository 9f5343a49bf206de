// The large meter's faces: a bezel with the two LED columns and number windows, and a backlit
// cream dial with the dBFS scale printed along the meter curve. The bypassed face is the same
// face with its lamp off.
#include "Drawing.h"
#include "MeterScale.h"
#include "Painters.h"

namespace Painters
{
    namespace
    {
        using MeterArt::MeterRect;

        // Paints the meter face as one image in meter units: meterFace sets a scale from meter
        // units to the image's pixel size, then paints the bezel and, over it, the dial window.
        // The bezel carries cut-outs at MeterArt's rectangles for the LED columns and level
        // numbers, four corner screws and the IN and OUT captions. The dial prints its scale, red
        // zone, captions, peak boxes and lower mask at angles from MeterScale, so each tick lines
        // up with the needle frame for the same level. Only the colours and the sheen depend on
        // lit.
        juce::Rectangle<float> toRect (MeterRect r) { return { r.x, r.y, r.w, r.h }; }

        // Scale geometry in meter units, around the needle pivot.
        constexpr float scaleRadiusUnits = 176.0f;
        // Labelled marks get the major length, so their ticks run from radius 176 out to 187,
        // while unlabelled ones stop at 182.
        constexpr float majorTickUnits = 11.0f;
        constexpr float minorTickUnits = 6.0f;
        // Labels are centred 12 units beyond the outer end of a major tick (199 against 187).
        constexpr float labelRadiusUnits = 199.0f;
        constexpr float redZoneWidthUnits = 6.0f;

        // The dial window in meter units; drawDial clips to it, and the lower mask and the sheen
        // are sized from it.
        const juce::Rectangle<float> dialArea { 60.0f, 50.0f, 362.0f, 192.0f };

        // One printed graduation: its level in dB, and whether it gets a long tick with a number
        // or a short tick without one.
        struct ScaleMark
        {
            float levelDb;
            bool labelled;
        };

        // Each mark is drawn on its own, so this order only sets paint order; labelled levels must
        // be whole numbers because the label text truncates them to int.
        constexpr ScaleMark scaleMarks[] { { -60, true }, { -40, false }, { -30, true }, { -25, false }, { -20, true },
                                           { -15, false }, { -10, true }, { -8, false }, { -7, true }, { -6, false },
                                           { -5, true }, { -4, false }, { -3, true }, { -2, true }, { -1, false },
                                           { 0, true } };

        void drawBezel (juce::Graphics& g, const ArtTheme& theme)
        {
            // The bezel fills the whole meter rectangle from the origin, since meterFace has
            // already scaled meter units to pixels.
            const auto bounds = juce::Rectangle<float> (MeterArt::meterWidth, MeterArt::meterHeight);
            const auto top = theme.isLight ? juce::Colour (0xffd9d1c6) : juce::Colour (0xff38342f);
            const auto bottom = theme.isLight ? juce::Colour (0xffa99f92) : juce::Colour (0xff161310);
            g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, bounds.getBottom()));
            g.fillRoundedRectangle (bounds, 9.0f);
            // Two outlines, a light one just inside the edge and a dark one on the rim, give the
            // bezel its raised edge.
            g.setColour (juce::Colours::white.withAlpha (theme.isLight ? 0.6f : 0.15f));
            g.drawRoundedRectangle (bounds.reduced (1.0f), 8.0f, 1.2f);
            g.setColour (juce::Colours::black.withAlpha (0.55f));
            g.drawRoundedRectangle (bounds.reduced (0.3f), 9.0f, 0.8f);

            // Cut-outs for the LED columns and the number windows.
            for (auto r : { MeterArt::inputLedArea, MeterArt::outputLedArea, MeterArt::inputLevelNumber, MeterArt::outputLevelNumber })
            {
                // Each cut is 2 units larger all round than its area; drawing it 1 unit lower in a
                // light colour first leaves a lit lip showing under the dark cut.
                const auto cut = toRect (r).expanded (2.0f);
                g.setColour (juce::Colours::white.withAlpha (theme.isLight ? 0.7f : 0.12f));
                g.fillRoundedRectangle (cut.translated (0.0f, 1.0f), 3.0f);
                g.setColour (juce::Colour (0xff0c0a08));
                g.fillRoundedRectangle (cut, 3.0f);
            }

            // Screws hold the bezel at its corners; their slots point every which way, as fitted.
            constexpr float screwInsetUnits = 11.0f;
            constexpr float screwRadiusUnits = 4.5f;
            // One slot angle per screw, taken in loop order: left top, left bottom, right top,
            // right bottom; the array must keep four entries for the four screws.
            const float slotAngles[] { 0.3f, 1.1f, -0.4f, 0.7f };
            int screw = 0;
            for (const auto x : { screwInsetUnits, bounds.getRight() - screwInsetUnits })
                for (const auto y : { screwInsetUnits, bounds.getBottom() - screwInsetUnits })
                    Drawing::drawScrew (g, { x, y }, screwRadiusUnits, slotAngles[screw++]);

            const auto captionFont = Drawing::inter (Drawing::Face::semiBoldItalic, 11.0f, 0.08f);
            const auto legend = theme.isLight ? theme.legend : theme.legend.withAlpha (0.9f);
            // The captions sit in a 14-unit band at y 8, centred horizontally over the matching
            // number window.
            Drawing::drawEngravedText (g, "IN", toRect (MeterArt::inputLevelNumber).withY (8.0f).withHeight (14.0f), captionFont, legend, theme.engraveHighlight);
            Drawing::drawEngravedText (g, "OUT", toRect (MeterArt::outputLevelNumber).withY (8.0f).withHeight (14.0f), captionFont, legend, theme.engraveHighlight);
        }

        void drawDial (juce::Graphics& g, const ArtTheme& theme, bool lit)
        {
            // Window, cut into the bezel.
            g.setColour (juce::Colours::black.withAlpha (0.75f));
            // The dark fill is 2.5 units wider all round than the paper drawn next, which leaves
            // it showing as the window's rim.
            g.fillRoundedRectangle (dialArea.expanded (2.5f), 7.0f);
            const auto paper = lit ? theme.dialLit : theme.dialUnlit;
            // Radial gradient centred at the bottom middle of the dial and fading darker towards
            // the top-left corner; the unlit paper is not brightened and darkens more towards the
            // edge.
            g.setGradientFill (juce::ColourGradient (paper.brighter (lit ? 0.08f : 0.0f), dialArea.getCentreX(), dialArea.getBottom(),
                                                     paper.darker (lit ? 0.12f : 0.2f), dialArea.getX(), dialArea.getY(), true));
            g.fillRoundedRectangle (dialArea, 5.0f);

            // Restores the clip when drawDial returns, so everything drawn below it, labels
            // included, stays inside the window and off the bezel.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (dialArea.toNearestInt());
            const auto ink = juce::Colour (0xff1b1713).withAlpha (lit ? 1.0f : 0.75f);
            const auto red = (lit ? juce::Colour (0xffc8281c) : juce::Colour (0xff8c5a50));
            const auto centre = MeterScale::pivot();

            // The red zone from the hot level up.
            juce::Path zone;
            // The band's centre radius is 176 + 11 − 3 = 184, so the 6-unit stroke covers 181 to
            // 187 and ends flush with the outer end of the major ticks.
            zone.addCentredArc (centre.x, centre.y, scaleRadiusUnits + majorTickUnits - redZoneWidthUnits * 0.5f, scaleRadiusUnits + majorTickUnits - redZoneWidthUnits * 0.5f,
                                0.0f, MeterScale::angleForLevel (MeterArt::hotLevelDb), MeterScale::angleForLevel (0.0f), true);
            g.setColour (red);
            // Butt caps end the band exactly at the angles for the hot level and for 0 dB.
            g.strokePath (zone, juce::PathStrokeType (redZoneWidthUnits, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

            juce::Path arc;
            // The ink arc covers the full needle sweep, fraction 0 to fraction 1, whichever marks
            // are listed.
            arc.addCentredArc (centre.x, centre.y, scaleRadiusUnits, scaleRadiusUnits, 0.0f, MeterScale::angleForFraction (0.0f), MeterScale::angleForFraction (1.0f), true);
            g.setColour (ink);
            g.strokePath (arc, juce::PathStrokeType (1.3f));

            const auto labelFont = Drawing::inter (Drawing::Face::medium, 12.5f);
            for (const auto& mark : scaleMarks)
            {
                const auto angle = MeterScale::angleForLevel (mark.levelDb);
                // A mark at or above the hot level gets a red tick, matching the red band.
                const auto hot = mark.levelDb >= MeterArt::hotLevelDb;
                const auto length = mark.labelled ? majorTickUnits : minorTickUnits;
                g.setColour (hot ? red : ink);
                g.drawLine ({ Drawing::polar (centre, angle, scaleRadiusUnits), Drawing::polar (centre, angle, scaleRadiusUnits + length) }, mark.labelled ? 1.6f : 1.0f);
                if (! mark.labelled)
                    continue;
                // 0 prints as plain 0; every other level prints a fixed prefix string followed by
                // its magnitude, so −60 becomes the prefix then 60.
                const auto text = mark.levelDb == 0.0f ? juce::String ("0") : juce::String::fromUTF8 ("\xe2\x88\x92") + juce::String ((int) -mark.levelDb);
                g.setFont (labelFont);
                // Each label is centred on the point labelRadiusUnits out along its tick's angle,
                // in a 30 by 14 box.
                g.drawText (text, juce::Rectangle<float> (30.0f, 14.0f).withCentre (Drawing::polar (centre, angle, labelRadiusUnits)), juce::Justification::centred, false);
            }

            // Captions: the unit, and which needle is which.
            g.setColour (ink);
            g.setFont (Drawing::inter (Drawing::Face::semiBoldItalic, 13.0f, 0.1f));
            g.drawText ("dBFS", juce::Rectangle<float> (80.0f, 16.0f).withCentre ({ centre.x, 140.0f }), juce::Justification::centred, false);
            const auto swatchY = 162.0f;
            g.setFont (Drawing::inter (Drawing::Face::medium, 10.5f, 0.08f));
            // The IN swatch uses the same colour value as the input needle in MeterStrips.cpp and
            // the OUT swatch uses the ink, which shares the output needle's colour value; a needle
            // colour change needs the same change here.
            g.setColour (juce::Colour (0xffd0582a).withAlpha (lit ? 1.0f : 0.7f));
            g.fillRect (juce::Rectangle<float> (14.0f, 2.5f).withCentre ({ centre.x - 40.0f, swatchY }));
            g.setColour (ink);
            g.drawText ("IN", juce::Rectangle<float> (28.0f, 12.0f).withCentre ({ centre.x - 18.0f, swatchY }), juce::Justification::centredLeft, false);
            g.fillRect (juce::Rectangle<float> (14.0f, 2.5f).withCentre ({ centre.x + 14.0f, swatchY }));
            g.drawText ("OUT", juce::Rectangle<float> (30.0f, 12.0f).withCentre ({ centre.x + 38.0f, swatchY }), juce::Justification::centredLeft, false);

            g.setFont (Drawing::inter (Drawing::Face::medium, 9.5f, 0.1f));
            // The peak boxes are outlined only, with PEAK printed in a 12-unit band that ends 1
            // unit above each box.
            for (auto r : { MeterArt::inputPeakNumber, MeterArt::outputPeakNumber })
            {
                const auto box = toRect (r);
                g.setColour (ink.withAlpha (0.55f));
                g.drawRoundedRectangle (box, 3.0f, 0.8f);
                g.setColour (ink.withAlpha (0.8f));
                g.drawText ("PEAK", box.withY (box.getY() - 13.0f).withHeight (12.0f), juce::Justification::centred, false);
            }

            // The lower mask, under which the needles disappear towards their pivot.
            const auto maskTop = MeterArt::needleArea.y + MeterArt::needleArea.h;
            // The mask starts at the bottom edge of needleArea and runs to the bottom of the dial
            // across its full width.
            const auto mask = juce::Rectangle<float> (dialArea.getX(), maskTop, dialArea.getWidth(), dialArea.getBottom() - maskTop);
            g.setColour (juce::Colours::black.withAlpha (0.3f));
            // A 2-unit dark band just above the mask, then the gradient body, then a 1-unit light
            // line along its top edge give it a lip.
            g.fillRect (mask.translated (0.0f, -2.0f).withHeight (2.0f));
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff3d3934), maskTop, juce::Colour (0xff121010), dialArea.getBottom()));
            g.fillRect (mask);
            g.setColour (juce::Colours::white.withAlpha (0.18f));
            g.fillRect (mask.withHeight (1.0f));
            g.setColour (juce::Colour (0xff8d857b));
            g.setFont (Drawing::inter (Drawing::Face::semiBoldItalic, 8.5f, 0.4f));
            g.drawText ("HALVESSA", mask.withTrimmedTop (1.0f), juce::Justification::centred, false);

            // A faint sheen on the glass.
            if (lit)
            {
                // Linear gradient from the dial's top-left corner to its centre, transparent from
                // there on, so only the upper left is brightened.
                g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.18f), dialArea.getX(), dialArea.getY(),
                                                         juce::Colours::white.withAlpha (0.0f), dialArea.getCentreX(), dialArea.getCentreY(), false));
                g.fillRect (dialArea);
            }
        }
    }

    // Both themes and both lamp states use the meterFaceOnLight size; the image starts fully
    // transparent.
    juce::Image meterFace (const ArtTheme& theme, bool lit)
    {
        const auto& spec = ArtSpec::meterFaceOnLight;
        juce::Image image (juce::Image::ARGB, spec.width, spec.height(), true);
        juce::Graphics g (image);
        // Drawn in meter units, the units the meter code places frames and numbers in.
        g.addTransform (juce::AffineTransform::scale ((float) spec.width / MeterArt::meterWidth, (float) spec.height() / MeterArt::meterHeight));
        // Order matters: the dial window is painted over the bezel.
        drawBezel (g, theme);
        drawDial (g, theme, lit);
        return image;
    }
}
