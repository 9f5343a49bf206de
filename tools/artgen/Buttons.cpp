// Illuminated push buttons. One look for every small button on the panel, so the strips work
// on both themes: a dark bezel, a smoky cap that lights up from inside when on, and an icon or
// short text on the cap. The light falls from the upper left.
#include "ButtonCap.h"
#include "Drawing.h"
#include "Painters.h"
#include "editor/PanelLayout.h"

namespace Painters
{
    namespace
    {
        using ButtonCap::Lamp;
        using PanelLayout::DesignRect;

        /** The editor stretches each frame into the button's bounds. Frames are drawn at the size
            they are shown at and scaled to the frame size, so nothing looks squeezed on screen. */
        juce::Image buttonStrip (const ArtSpec::ImageSpec& spec, DesignRect shownAt,
                                 const std::function<void (juce::Graphics&, int, juce::Rectangle<float>)>& paintFrame)
        {
            // The scale maps a drawing made at the shown size onto the spec's frame size. For
            // example, a button shown at 60x24 with 120x48 frames is drawn at 2x on both axes.
            return Drawing::makeStrip (spec, [&] (juce::Graphics& g, int frame)
            {
                g.addTransform (juce::AffineTransform::scale ((float) spec.width / shownAt.w, (float) spec.frameHeight / shownAt.h));
                // Frame painters therefore always work in shown coordinates, with the origin at
                // the frame's top-left.
                paintFrame (g, frame, { 0.0f, 0.0f, shownAt.w, shownAt.h });
            });
        }

        // Frame 0 is off and frame 1 is on. Only the on frame lights the given lamp, and the icon
        // colour follows the lamp actually drawn.
        juce::Image twoStateButton (const ArtSpec::ImageSpec& spec, DesignRect shownAt, Lamp lamp,
                                    const std::function<void (juce::Graphics&, juce::Rectangle<float>, juce::Colour)>& icon)
        {
            return buttonStrip (spec, shownAt, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> bounds)
            {
                const auto on = frame == 1;
                const auto cap = ButtonCap::draw (g, bounds, on ? lamp : Lamp::off);
                icon (g, cap, ButtonCap::iconColour (on ? lamp : Lamp::off));
            });
        }

        // Returns an icon painter that captures the text and sizes by copy, so it stays usable
        // after this call. The text height is a fraction of the cap height; 0.42 of a 20 px cap
        // gives 8.4 px.
        auto textIcon (const juce::String& text, float heightFactor = 0.42f, float kerning = 0.04f)
        {
            return [=] (juce::Graphics& g, juce::Rectangle<float> cap, juce::Colour colour)
            {
                // The cap is narrowed by 8% of its width on each side before the text is fitted.
                Drawing::drawFittedText (g, text, cap.reduced (cap.getWidth() * 0.08f, 0.0f),
                                         Drawing::inter (Drawing::Face::semiBoldItalic, cap.getHeight() * heightFactor, kerning), colour);
            };
        }
    }

    juce::Image bypassButton()
    {
        // Bypass is the only two-state button here lit red; the others use amber.
        return twoStateButton (ArtSpec::bypassButton, PanelLayout::bypass, Lamp::red, textIcon ("BYP"));
    }

    juce::Image phaseButton()
    {
        return twoStateButton (ArtSpec::phaseButton, PanelLayout::phaseFlip, Lamp::amber, [] (juce::Graphics& g, juce::Rectangle<float> cap, juce::Colour colour)
        {
            // The polarity sign: a circle struck through.
            const auto r = cap.getHeight() * 0.26f;
            // The circle's radius is 0.26 of the cap height. The slash runs from -1.05r to +1.05r
            // on both axes, about 1.48r from the centre at each end, so it pokes past the circle.
            const auto c = cap.getCentre();
            g.setColour (colour);
            g.drawEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c), r * 0.28f);
            g.drawLine ({ c.translated (-r * 1.05f, r * 1.05f), c.translated (r * 1.05f, -r * 1.05f) }, r * 0.28f);
        });
    }

    juce::Image sidechainButton()
    {
        return twoStateButton (ArtSpec::sidechainButton, PanelLayout::sidechain, Lamp::amber, textIcon ("SC"));
    }

    juce::Image hammerButton()
    {
        return twoStateButton (ArtSpec::hammerButton, PanelLayout::hammer, Lamp::amber, [] (juce::Graphics& g, juce::Rectangle<float> cap, juce::Colour colour)
        {
            const auto s = cap.getHeight();
            const auto c = cap.getCentre();
            juce::Path head, handle;
            // Head and handle are built around the origin. The handle's top at -0.16s overlaps the
            // head's bottom at -0.13s so they join, and both are then rotated 0.5 rad and moved to
            // the cap centre, 0.02s lower.
            head.addRoundedRectangle (-0.26f * s, -0.3f * s, 0.52f * s, 0.17f * s, 0.03f * s);
            handle.addRoundedRectangle (-0.045f * s, -0.16f * s, 0.09f * s, 0.48f * s, 0.04f * s);
            const auto place = juce::AffineTransform::rotation (0.5f).translated (c.x, c.y + 0.02f * s);
            g.setColour (colour);
            g.fillPath (head, place);
            g.fillPath (handle, place);
        });
    }

    juce::Image osModeButton()
    {
        // The editor tints the on frame amber from its brightness, so the on frame is drawn as a
        // bright white lamp with dark text.
        return buttonStrip (ArtSpec::osModeButton, PanelLayout::osMode, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> bounds)
        {
            // This button does not use twoStateButton because its text changes with the frame: ECO
            // when off, HD when on.
            const auto on = frame == 1;
            const auto lamp = on ? Lamp::white : Lamp::off;
            const auto cap = ButtonCap::draw (g, bounds, lamp);
            textIcon (on ? "HD" : "ECO") (g, cap, ButtonCap::iconColour (lamp));
        });
    }

    juce::Image abSwitchButton()
    {
        // Off shows slot A lit, on shows slot B lit.
        return buttonStrip (ArtSpec::abSwitchButton, PanelLayout::abSwitch, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> bounds)
        {
            // Two caps sit side by side, each half the width. The frame index equals the lit slot,
            // so frame 0 lights A and frame 1 lights B. Slot B is narrowed by 1 px on each side,
            // leaving a gap between the caps.
            const auto half = bounds.getWidth() * 0.5f;
            for (int slot = 0; slot < 2; ++slot)
            {
                const auto lamp = slot == frame ? Lamp::amber : Lamp::off;
                const auto area = bounds.withX (half * (float) slot).withWidth (half).reduced (slot == 0 ? 0.0f : 1.0f, 0.0f);
                const auto cap = ButtonCap::draw (g, area, lamp);
                textIcon (slot == 0 ? "A" : "B", 0.5f) (g, cap, ButtonCap::iconColour (lamp));
            }
        });
    }

    juce::Image abCopyButton()
    {
        // Frames 0/1 copy A to B (slot A active), frames 2/3 copy B to A.
        return buttonStrip (ArtSpec::abCopyButton, PanelLayout::abCopy, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> bounds)
        {
            // Odd frames are lit, and frames 2 and above swap the letters; frame 3, for example,
            // is lit and reads B, arrow, A.
            const auto lamp = (frame % 2) == 1 ? Lamp::amber : Lamp::off;
            const auto cap = ButtonCap::draw (g, bounds, lamp);
            const auto colour = ButtonCap::iconColour (lamp);
            const auto fromB = frame >= 2;
            const auto font = Drawing::inter (Drawing::Face::semiBoldItalic, cap.getHeight() * 0.46f);
            g.setFont (font);
            g.setColour (colour);
            auto row = cap.reduced (cap.getWidth() * 0.08f, 0.0f);
            // removeFromLeft and removeFromRight shrink row, so after both letters row holds the
            // middle span for the arrow. For a 100 px row, the left letter takes 32, the right
            // takes 0.47 of the remaining 68 (about 32), and about 36 px are left.
            g.drawText (fromB ? "B" : "A", row.removeFromLeft (row.getWidth() * 0.32f), juce::Justification::centred, false);
            g.drawText (fromB ? "A" : "B", row.removeFromRight (row.getWidth() * 0.47f), juce::Justification::centred, false);
            juce::Path arrow;
            const auto y = cap.getCentreY();
            // The shaft is 0.07 of the cap height thick, and the head is 0.22 wide and 0.16 long,
            // all scaling with the cap.
            arrow.addArrow ({ row.getX(), y, row.getRight(), y }, cap.getHeight() * 0.07f, cap.getHeight() * 0.22f, cap.getHeight() * 0.16f);
            g.fillPath (arrow);
        });
    }

    juce::Image menuButton()
    {
        return twoStateButton (ArtSpec::menuButton, PanelLayout::menuButton, Lamp::amber, [] (juce::Graphics& g, juce::Rectangle<float> cap, juce::Colour colour)
        {
            const auto s = cap.getHeight();
            g.setColour (colour);
            // Three bars sit at -0.17, 0 and +0.17 of the cap height from the centre.
            for (int line = -1; line <= 1; ++line)
                g.fillRoundedRectangle (juce::Rectangle<float> (0.5f * s, 0.07f * s).withCentre (cap.getCentre().translated (0.0f, (float) line * 0.17f * s)), 0.03f * s);
        });
    }

    juce::Image matchButton()
    {
        return twoStateButton (ArtSpec::matchButton, PanelLayout::match, Lamp::amber, [] (juce::Graphics& g, juce::Rectangle<float> cap, juce::Colour colour)
        {
            // Two equal bars: output matched to input.
            const auto s = cap.getHeight();
            g.setColour (colour);
            // The two bars sit 0.09 of the cap height above and below the centre, so they read as
            // a matched pair.
            for (int bar = 0; bar < 2; ++bar)
                g.fillRoundedRectangle (juce::Rectangle<float> (0.62f * s, 0.08f * s).withCentre (cap.getCentre().translated (0.0f, bar == 0 ? -0.09f * s : 0.09f * s)), 0.03f * s);
        });
    }

    juce::Image themeButton()
    {
        // Off: the dark theme (a moon); on: the light theme (a sun).
        return buttonStrip (ArtSpec::themeButton, PanelLayout::theme, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> bounds)
        {
            const auto on = frame == 1;
            const auto lamp = on ? Lamp::amber : Lamp::off;
            // The round cap goes inside bounds shrunk by 5 px on each side; drawRound then squares
            // it to the smaller side.
            const auto cap = ButtonCap::drawRound (g, bounds.reduced (5.0f), lamp);
            const auto colour = ButtonCap::iconColour (lamp);
            const auto c = cap.getCentre();
            // Every sun and moon size scales with r, a fifth of the cap's width.
            const auto r = cap.getWidth() * 0.2f;
            g.setColour (colour);
            if (on)
            {
                g.fillEllipse (juce::Rectangle<float> (r * 1.5f, r * 1.5f).withCentre (c));
                // Eight rays at 45 degree steps run from 1.05r to 1.45r, just clear of the sun's
                // disc of radius 0.75r.
                for (int ray = 0; ray < 8; ++ray)
                {
                    const auto a = juce::MathConstants<float>::twoPi * (float) ray / 8.0f;
                    g.drawLine ({ Drawing::polar (c, a, r * 1.05f), Drawing::polar (c, a, r * 1.45f) }, r * 0.2f);
                }
            }
            else
            {
                juce::Path moon;
                moon.addEllipse (juce::Rectangle<float> (r * 2.2f, r * 2.2f).withCentre (c));
                juce::Path bite;
                bite.addEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c.translated (r * 0.75f, -r * 0.45f)));
                // Even-odd winding turns the overlap of the moon and the offset bite into a hole,
                // so the clip becomes a crescent and the following fill shows only that crescent.
                moon.setUsingNonZeroWinding (false);
                moon.addPath (bite);
                g.reduceClipRegion (moon);
                g.fillEllipse (juce::Rectangle<float> (r * 2.2f, r * 2.2f).withCentre (c));
            }
        });
    }
}
