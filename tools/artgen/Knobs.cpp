// The shared knob filmstrip and the Link slider. The knob is a knurled black skirt under a spun
// aluminium cap; the cap's sheen and the shadow stay put while the knurl and the pointer turn,
// so the light keeps its direction (upper left) in every frame.
#include "Drawing.h"
#include "Painters.h"
#include "editor/PanelLayout.h"

namespace Painters
{
    namespace
    {
        // The cap is smaller than the skirt, leaving a 12 px ring of skirt around it for the
        // knurl.
        constexpr float skirtRadiusPx = 46.0f;
        constexpr float capRadiusPx = 34.0f;
        constexpr int knurlCount = 60;
        // This is -π/4; with angles measured clockwise from twelve o'clock, as Drawing::polar uses
        // them, it points to the upper left.
        constexpr float lightAngleRadians = -0.785398f; // the light comes from the upper left

        /** How much a surface facing the given direction catches the light (0 … 1). */
        float facing (float angleRadians)
        {
            // Example: a surface facing the light gives 1, one at right angles gives 0.5, and one
            // at 3π/4 (lower right) gives cos(π) → 0.
            return 0.5f + 0.5f * std::cos (angleRadians - lightAngleRadians);
        }

        // Draws the parts that never turn (skirt body, cap and their shadows) once, at one frame's
        // size, so every frame can start from the same image.
        juce::Image staticKnobParts (juce::Point<float> c)
        {
            juce::Image image (juce::Image::ARGB, ArtSpec::knob.width, ArtSpec::knob.frameHeight, true);
            juce::Graphics g (image);

            juce::Path skirt;
            skirt.addEllipse (juce::Rectangle<float> (skirtRadiusPx * 2.0f, skirtRadiusPx * 2.0f).withCentre (c));
            // The shadow is painted before the skirt so the skirt covers its inner part.
            Drawing::drawSoftShadow (g, skirt, juce::Colours::black.withAlpha (0.6f), 7.0f, { 3.0f, 4.0f });
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff34312d), c.x - skirtRadiusPx, c.y - skirtRadiusPx,
                                                     juce::Colour (0xff0b0a09), c.x + skirtRadiusPx, c.y + skirtRadiusPx, false));
            g.fillPath (skirt);

            // Spun aluminium: a radial base, fine concentric rings, and the two bright and two
            // dark sectors that a brushed disc shows under a single light.
            const auto cap = juce::Rectangle<float> (capRadiusPx * 2.0f, capRadiusPx * 2.0f).withCentre (c);
            // The lambda just builds the cap's ellipse path in place for the shadow call.
            Drawing::drawSoftShadow (g, [&] { juce::Path p; p.addEllipse (cap); return p; }(), juce::Colours::black.withAlpha (0.7f), 3.0f, { 1.0f, 1.5f });
            // The true makes the gradient radial, centred on the knob, reaching the cap's edge.
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xffdedad3), c.x, c.y, juce::Colour (0xffa7a199), cap.getRight(), c.y, true));
            g.fillEllipse (cap);

            // The state is saved so the cap clip applies only to the sheen, the rings and the
            // chamfer.
            juce::Graphics::ScopedSaveState state (g);
            juce::Path capPath;
            capPath.addEllipse (cap);
            g.reduceClipRegion (capPath);
            constexpr int sectorCount = 120;
            for (int i = 0; i < sectorCount; ++i)
            {
                const auto a0 = juce::MathConstants<float>::twoPi * (float) i / (float) sectorCount;
                // The extra 0.01 rad makes neighbouring sectors overlap, so antialiased seams do
                // not show as thin gaps.
                const auto a1 = a0 + juce::MathConstants<float>::twoPi / (float) sectorCount + 0.01f;
                // The doubled angle repeats every π, giving two bright lobes along the light's
                // axis and two dark ones across it; e.g. a sector at the light angle gets white at
                // alpha 0.28, and one a quarter turn away gets black at 0.16.
                const auto sheen = std::cos (2.0f * (a0 - lightAngleRadians));
                juce::Path sector;
                sector.addPieSegment (cap, a0, a1, 0.0f);
                g.setColour (sheen > 0.0f ? juce::Colours::white.withAlpha (0.28f * sheen) : juce::Colours::black.withAlpha (-0.16f * sheen));
                g.fillPath (sector);
            }
            // Fine concentric rings 1.5 px apart, from a 2 px radius out to the cap's edge.
            for (float r = 2.0f; r < capRadiusPx; r += 1.5f)
            {
                g.setColour (((int) (r * 2.0f)) % 3 == 0 ? juce::Colours::white.withAlpha (0.07f) : juce::Colours::black.withAlpha (0.05f));
                g.drawEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c), 0.6f);
            }
            // A chamfer round the cap: lit at the upper left, shaded at the lower right.
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.7f), cap.getX(), cap.getY(),
                                                     juce::Colours::black.withAlpha (0.5f), cap.getRight(), cap.getBottom(), false));
            // Reducing by half the stroke width keeps the 1.6 px chamfer inside the cap's edge.
            g.drawEllipse (cap.reduced (0.8f), 1.6f);
            return image;
        }
    }

    juce::Image knob()
    {
        const auto& spec = ArtSpec::knob;
        const juce::Point<float> c (spec.width * 0.5f, spec.frameHeight * 0.5f);
        // The static parts are drawn once and captured by reference; makeStrip calls the painter
        // before it returns, so the reference stays valid.
        const auto base = staticKnobParts (c);
        const auto capTop = juce::Rectangle<float> (capRadiusPx * 2.0f, capRadiusPx * 2.0f).withCentre (c);

        return Drawing::makeStrip (spec, [&] (juce::Graphics& g, int frame)
        {
            // The angle goes linearly from the start angle at frame 0 to start plus sweep at the
            // last frame; e.g. with 128 frames, frame 127 gives the full sweep.
            const auto angle = PanelLayout::knobStartAngleRadians
                               + PanelLayout::knobSweepRadians * (float) frame / (float) (spec.frameCount - 1);
            // makeStrip has already moved the origin to this frame's band, so the static image
            // lands at (0, 0) of the frame.
            g.drawImageAt (base, 0, 0);

            // Knurl: ridges on the skirt's rim, brighter where they face the light.
            {
                juce::Graphics::ScopedSaveState state (g);
                juce::Path rim;
                rim.addEllipse (juce::Rectangle<float> (skirtRadiusPx * 2.0f, skirtRadiusPx * 2.0f).withCentre (c));
                rim.addEllipse (capTop.expanded (1.5f));
                // With the even-odd rule the two ellipses make a ring between the skirt's edge and
                // a slightly enlarged cap, and the clip keeps the ridges on that ring.
                rim.setUsingNonZeroWinding (false);
                g.reduceClipRegion (rim);
                for (int i = 0; i < knurlCount; ++i)
                {
                    // The ridges are offset by the frame's angle, so the knurl turns with the
                    // pointer while its shading, from facing, stays tied to the fixed light.
                    const auto a = angle + juce::MathConstants<float>::twoPi * (float) i / (float) knurlCount;
                    const auto lit = facing (a);
                    // The alpha runs from 0.25 (facing away) to 0.85 (facing the light).
                    g.setColour (juce::Colour (0xff5a554f).withAlpha (0.25f + 0.6f * lit));
                    g.drawLine ({ Drawing::polar (c, a, capRadiusPx + 2.0f), Drawing::polar (c, a, skirtRadiusPx - 0.5f) }, 1.3f);
                }
                g.setColour (juce::Colours::white.withAlpha (0.22f));
                juce::Path edge;
                // The arc runs from -2.4 to 0.8 rad, so it is centred near the light angle; it
                // does not depend on the frame, so the rim highlight stays still while the knob
                // turns.
                edge.addCentredArc (c.x, c.y, skirtRadiusPx - 0.7f, skirtRadiusPx - 0.7f, 0.0f, -2.4f, 0.8f, true);
                g.strokePath (edge, juce::PathStrokeType (1.2f));
            }

            // Pointer: a cream line engraved from the cap's centre out across the skirt.
            const auto inner = Drawing::polar (c, angle, 9.0f);
            const auto outer = Drawing::polar (c, angle, skirtRadiusPx - 3.0f);
            g.setColour (juce::Colours::black.withAlpha (0.55f));
            // A wider dark copy shifted down-right goes under the cream line, so the pointer reads
            // as cut into the surface.
            g.drawLine ({ inner.translated (0.5f, 0.8f), outer.translated (0.5f, 0.8f) }, 4.4f);
            g.setColour (juce::Colour (0xfff7f1e4));
            g.drawLine ({ inner, outer }, 3.0f);
            g.setColour (juce::Colour (0xffe8a83c));
            // The dot sits 6 px inside the skirt's edge on the pointer's line.
            g.fillEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre (Drawing::polar (c, angle, skirtRadiusPx - 6.0f)));
        });
    }

    juce::Image linkSlider()
    {
        // A small fader on the left and, on the right, the plain window the value is written in.
        const auto& spec = ArtSpec::linkSlider;
        // This is the same text area that panelComposite writes the value into, in slider-local
        // coordinates, so the window lands under the value text.
        const auto valueArea = PanelLayout::linkValueTextArea (PanelLayout::stereoLink.w, PanelLayout::stereoLink.h);
        return Drawing::makeStrip (spec, [&] (juce::Graphics& g, int frame)
        {
            const auto h = (float) spec.frameHeight;
            // The plate stops 4 px short of the value area and the window starts 1 px inside it,
            // leaving a gap between the two.
            const auto plate = juce::Rectangle<float> (1.5f, 1.5f, valueArea.x - 4.0f, h - 3.0f);
            const auto window = juce::Rectangle<float> (valueArea.x + 1.0f, 1.5f, (float) spec.width - valueArea.x - 2.5f, h - 3.0f);
            for (auto area : { plate, window })
            {
                juce::Path p;
                p.addRoundedRectangle (area, 3.5f);
                Drawing::drawSoftShadow (g, p, juce::Colours::black.withAlpha (0.45f), 2.5f, { 1.0f, 1.5f });
                g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff3a3632), area.getY(), juce::Colour (0xff171411), area.getBottom()));
                g.fillPath (p);
            }
            g.setColour (juce::Colour (0xff0c0b0a));
            // A darker inset, 3 px in from the window's edge.
            g.fillRoundedRectangle (window.reduced (3.0f), 2.0f);

            // The track is inset 9 px at each end so the 9 px wide cap stays on the plate at both
            // extremes.
            const auto trackLeft = plate.getX() + 9.0f;
            const auto trackRight = plate.getRight() - 9.0f;
            const auto y = plate.getCentreY();
            g.setColour (juce::Colour (0xff050505));
            g.fillRoundedRectangle (juce::Rectangle<float> (trackLeft - 2.0f, y - 2.0f, trackRight - trackLeft + 4.0f, 4.0f), 2.0f);
            g.setColour (juce::Colour (0xff8d857b));
            // Five ticks at quarters of the track; the even ones (ends and middle) are taller.
            for (int tick = 0; tick <= 4; ++tick)
            {
                const auto x = trackLeft + (trackRight - trackLeft) * (float) tick / 4.0f;
                g.fillRect (juce::Rectangle<float> (0.8f, tick % 2 == 0 ? 4.0f : 2.5f).withCentre ({ x, plate.getY() + 5.0f }));
            }

            // t runs from 0 at frame 0 to 1 at the last frame, which puts the cap at the track's
            // right end.
            const auto t = (float) frame / (float) (spec.frameCount - 1);
            const auto capCentre = juce::Point<float> (trackLeft + (trackRight - trackLeft) * t, y);
            // The cap is 9 px wide, 11 px shorter than the frame, and sits 1.5 px below the
            // track's centre line.
            const auto cap = juce::Rectangle<float> (9.0f, h - 11.0f).withCentre (capCentre.translated (0.0f, 1.5f));
            juce::Path capPath;
            capPath.addRoundedRectangle (cap, 1.5f);
            Drawing::drawSoftShadow (g, capPath, juce::Colours::black.withAlpha (0.8f), 2.0f, { 1.0f, 1.5f });
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xffe4e0d8), cap.getY(), juce::Colour (0xff8f8a82), cap.getBottom()));
            g.fillPath (capPath);
            g.setColour (juce::Colour (0xff1b1815));
            // A dark centre line along the cap, 2 px shorter at each end than the cap.
            g.fillRect (juce::Rectangle<float> (1.2f, cap.getHeight() - 4.0f).withCentre (cap.getCentre()));
        });
    }
}
