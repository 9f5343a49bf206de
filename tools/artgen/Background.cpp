// The panel backgrounds: a sand-textured plate lit from the upper left, with the engraved legends,
// knob scales and cut-outs of every control at the places the panel puts the controls.
#include "Drawing.h"
#include "Painters.h"
#include "editor/PanelLayout.h"

namespace Painters
{
    namespace
    {
        using PanelLayout::DesignRect;

        constexpr juce::int64 grainSeed = 0x48616c76; // fixed: the texture is the same every run
        constexpr float grainAmount = 0.011f;
        constexpr float legendHeightPx = 15.0f;
        constexpr float smallLegendHeightPx = 12.0f;
        constexpr float smallLegendMarginPx = 10.0f; // how far a legend may reach past its control
        constexpr float legendLineHeightPx = 14.0f;
        constexpr float edgeMarginPx = 6.0f;         // legends keep clear of the bevelled sides
        constexpr float bottomRowLegendGapPx = 1.0f; // the bottom row's legends sit just above their switches
        constexpr float bottomRowGrooveGapPx = 4.0f; // from the groove down to the bottom row's legends
        constexpr float legendKerning = 0.14f;
        constexpr float tickInnerRadiusPx = 53.0f;
        constexpr float tickOuterRadiusPx = 58.0f;
        constexpr int tickCount = 11;

        juce::Rectangle<float> toRect (DesignRect r) { return { r.x, r.y, r.w, r.h }; }

        /** The legends' face. A text too wide for its room first gives up letter spacing, and
            only then size, so legends side by side keep one height. */
        juce::Font legendFont (float heightPx, const juce::String& text, float maxWidthPx = std::numeric_limits<float>::max())
        {
            auto font = Drawing::inter (Drawing::Face::semiBoldItalic, heightPx, legendKerning);
            const auto excessPx = font.getStringWidthFloat (text) - maxWidthPx;
            if (excessPx > 0.0f && text.isNotEmpty())
                font.setExtraKerningFactor (std::max (0.0f, legendKerning - excessPx / (heightPx * (float) text.length())));
            return font;
        }

        /** A control's legend line at the given top, centred on the control: as wide as the text
            but at most margin past the control on each side, and never nearer the panel's sides
            than the edge margin (the text is fitted rather than cut or pushed off its control). */
        juce::Rectangle<float> legendLine (DesignRect control, const juce::String& text, float heightPx, float marginPx, float top)
        {
            const auto centre = control.centreX();
            const auto room = 2.0f * std::min (centre - edgeMarginPx, PanelLayout::canvasWidth - edgeMarginPx - centre);
            const auto width = std::min ({ legendFont (heightPx, text).getStringWidthFloat (text), control.w + 2.0f * marginPx, room });
            return { centre - 0.5f * width, top, width, legendLineHeightPx };
        }

        juce::Rectangle<float> underControl (DesignRect control, const juce::String& text, float heightPx, float marginPx, float gapPx)
        {
            return legendLine (control, text, heightPx, marginPx, control.bottom() + gapPx);
        }

        juce::Rectangle<float> aboveControl (DesignRect control, const juce::String& text, float heightPx, float marginPx, float gapPx)
        {
            return legendLine (control, text, heightPx, marginPx, control.y - gapPx - legendLineHeightPx);
        }

        juce::Point<float> knobCentre (DesignRect slider)
        {
            return { slider.x + slider.w * 0.5f, slider.y + slider.w * 0.5f };
        }

        void drawPlate (juce::Graphics& g, const ArtTheme& theme, juce::Rectangle<float> bounds)
        {
            g.setGradientFill (juce::ColourGradient::vertical (theme.panelTop, 0.0f, theme.panelBottom, bounds.getBottom()));
            g.fillRect (bounds);
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (theme.isLight ? 0.16f : 0.06f), 0.0f, 0.0f,
                                                     juce::Colours::white.withAlpha (0.0f), bounds.getWidth() * 0.9f, bounds.getHeight() * 0.6f, true));
            g.fillRect (bounds);
        }

        void drawBevel (juce::Graphics& g, const ArtTheme& theme, juce::Rectangle<float> bounds)
        {
            g.setColour (juce::Colours::white.withAlpha (theme.isLight ? 0.7f : 0.14f));
            g.fillRect (bounds.withHeight (1.5f));
            g.fillRect (bounds.withWidth (1.5f));
            g.setColour (juce::Colours::black.withAlpha (theme.isLight ? 0.25f : 0.5f));
            g.fillRect (bounds.withTop (bounds.getBottom() - 1.5f));
            g.fillRect (bounds.withLeft (bounds.getRight() - 1.5f));
        }

        /** A window cut into the plate for a control that covers it. */
        void drawCutOut (juce::Graphics& g, const ArtTheme& theme, juce::Rectangle<float> area, float corner)
        {
            g.setColour (theme.engraveHighlight);
            g.fillRoundedRectangle (area.translated (0.0f, 1.5f), corner);
            juce::Path p;
            p.addRoundedRectangle (area, corner);
            Drawing::drawSoftShadow (g, p, juce::Colours::black.withAlpha (theme.isLight ? 0.45f : 0.7f), 5.0f, { 0.0f, -1.0f });
            g.setColour (theme.recess);
            g.fillPath (p);
        }

        void drawGroove (juce::Graphics& g, const ArtTheme& theme, float y)
        {
            g.setColour (theme.groove);
            g.fillRect (juce::Rectangle<float> (14.0f, y, PanelLayout::canvasWidth - 28.0f, 1.0f));
            g.setColour (theme.engraveHighlight);
            g.fillRect (juce::Rectangle<float> (14.0f, y + 1.0f, PanelLayout::canvasWidth - 28.0f, 1.0f));
        }

        void legend (juce::Graphics& g, const ArtTheme& theme, const juce::String& text, juce::Rectangle<float> area,
                     float heightPx = legendHeightPx, juce::Colour colour = {})
        {
            Drawing::drawEngravedText (g, text, area, legendFont (heightPx, text, area.getWidth()),
                                       colour.isTransparent() ? theme.legend : colour, theme.engraveHighlight);
        }

        void drawKnobScale (juce::Graphics& g, const ArtTheme& theme, DesignRect slider, const juce::String& name,
                            const juce::String& minText, const juce::String& maxText)
        {
            const auto c = knobCentre (slider);
            for (int i = 0; i < tickCount; ++i)
            {
                const auto angle = PanelLayout::knobStartAngleRadians + PanelLayout::knobSweepRadians * (float) i / (float) (tickCount - 1);
                const auto major = i == 0 || i == tickCount - 1 || i == tickCount / 2;
                const auto inner = Drawing::polar (c, angle, major ? tickInnerRadiusPx - 2.0f : tickInnerRadiusPx);
                const auto outer = Drawing::polar (c, angle, tickOuterRadiusPx);
                g.setColour (theme.engraveHighlight);
                g.drawLine ({ inner.translated (0.0f, 1.0f), outer.translated (0.0f, 1.0f) }, major ? 2.2f : 1.5f);
                g.setColour (major ? theme.legend : theme.secondaryLegend);
                g.drawLine ({ inner, outer }, major ? 2.2f : 1.5f);
            }
            legend (g, theme, name, juce::Rectangle<float> (130.0f, 20.0f).withCentre ({ c.x, c.y - tickOuterRadiusPx - 16.0f }));

            const auto endFont = Drawing::inter (Drawing::Face::medium, smallLegendHeightPx);
            for (int end = 0; end < 2; ++end)
            {
                const auto angle = PanelLayout::knobStartAngleRadians + (end == 0 ? 0.0f : PanelLayout::knobSweepRadians);
                const auto at = Drawing::polar (c, angle, tickOuterRadiusPx + 8.0f).translated (0.0f, 6.0f);
                Drawing::drawEngravedText (g, end == 0 ? minText : maxText, juce::Rectangle<float> (34.0f, 13.0f).withCentre (at),
                                           endFont, theme.secondaryLegend, theme.engraveHighlight);
            }
        }
    }

    juce::Image background (const ArtTheme& theme)
    {
        const auto& spec = theme.isLight ? ArtSpec::backgroundLight : ArtSpec::backgroundDark;
        juce::Image image (juce::Image::RGB, spec.width, spec.height(), true);
        const auto bounds = juce::Rectangle<float> ((float) spec.width, (float) spec.height());
        {
            juce::Graphics g (image);
            drawPlate (g, theme, bounds);
        }
        Drawing::addGrain (image, grainAmount, grainSeed);

        juce::Graphics g (image);
        drawBevel (g, theme, bounds);

        // Header: the wordmark between the top switches and the theme button.
        const auto minus = juce::String::fromUTF8 ("\xe2\x88\x92");
        Drawing::drawEngravedText (g, "HALVESSA", { 140.0f, 10.0f, 330.0f, 32.0f },
                                   Drawing::inter (Drawing::Face::semiBoldItalic, 28.0f, 0.32f), theme.legend, theme.engraveHighlight);
        Drawing::drawEngravedText (g, "DYNAMICS  COMPRESSOR", { 140.0f, 42.0f, 330.0f, 16.0f },
                                   Drawing::inter (Drawing::Face::medium, 11.0f, 0.3f), theme.secondaryLegend, theme.engraveHighlight);
        legend (g, theme, "BYPASS", underControl (PanelLayout::bypass, "BYPASS", smallLegendHeightPx, 3.0f, 3.0f), smallLegendHeightPx);
        legend (g, theme, "OS MODE", underControl (PanelLayout::osMode, "OS MODE", smallLegendHeightPx, smallLegendMarginPx, 3.0f), smallLegendHeightPx);

        // Cut-outs for the meter and the gain-reduction strip.
        drawCutOut (g, theme, toRect (PanelLayout::largeMeter).expanded (3.0f), 11.0f);
        drawCutOut (g, theme, toRect (PanelLayout::gainReductionStrip).expanded (2.0f), 8.0f);
        drawGroove (g, theme, 427.0f);
        // The bottom row's legends stand above the switches: the help bar covers the strip below them.
        const auto bottomRowLegendTop = PanelLayout::phaseFlip.y - bottomRowLegendGapPx - legendLineHeightPx;
        drawGroove (g, theme, bottomRowLegendTop - bottomRowGrooveGapPx);

        // Knobs.
        drawKnobScale (g, theme, PanelLayout::attack, "ATTACK", minus, "+");
        drawKnobScale (g, theme, PanelLayout::release, "RELEASE", minus, "+");
        drawKnobScale (g, theme, PanelLayout::in, "IN", minus + "24", "+24");
        drawKnobScale (g, theme, PanelLayout::out, "OUT", minus + "24", "+24");
        drawKnobScale (g, theme, PanelLayout::mix, "MIX", "0", "100");

        // Step selectors: the name left of the slot, level with it.
        legend (g, theme, "RATIO", { 6.0f, PanelLayout::ratio.y + 16.0f, 96.0f, 20.0f });
        legend (g, theme, "SC HPF", { 6.0f, PanelLayout::scHpf.y + 14.0f, 96.0f, 20.0f });
        const auto lastStep = PanelLayout::scHpfLabelBox (PanelLayout::scHpfLabelLeftFractions.size() - 1);
        legend (g, theme, "Hz", { PanelLayout::scHpf.right(), PanelLayout::scHpf.y + lastStep.y, 30.0f, lastStep.h * 0.75f },
                smallLegendHeightPx, theme.secondaryLegend);

        if (! theme.isLight)
            legend (g, theme, "POWER", juce::Rectangle<float> (90.0f, 14.0f).withCentre ({ PanelLayout::powerDark.centreX(), PanelLayout::powerDark.bottom() + 6.0f }), smallLegendHeightPx);

        // The bottom row of switches.
        const std::pair<DesignRect, const char*> bottomRow[] { { PanelLayout::phaseFlip, "PHASE" }, { PanelLayout::sidechain, "EXT SC" },
                                                               { PanelLayout::stereoLink, "LINK" }, { PanelLayout::match, "MATCH" },
                                                               { PanelLayout::hammer, "HAMMER" }, { PanelLayout::abSwitch, "A / B" },
                                                               { PanelLayout::abCopy, "COPY" } };
        for (const auto& [rect, text] : bottomRow)
            legend (g, theme, text, aboveControl (rect, text, smallLegendHeightPx, smallLegendMarginPx, bottomRowLegendGapPx), smallLegendHeightPx);

        // The maker's name in the gap between the switches and the A/B pair.
        const auto makerPlate = juce::Rectangle<float> (PanelLayout::hammer.right(), PanelLayout::hammer.y,
                                                        PanelLayout::abSwitch.x - PanelLayout::hammer.right(), PanelLayout::hammer.h);
        Drawing::drawEngravedText (g, "CORVATH", makerPlate.reduced (3.0f, 0.0f),
                                   Drawing::inter (Drawing::Face::medium, 10.0f, 0.15f), theme.secondaryLegend, theme.engraveHighlight);
        return image;
    }
}
