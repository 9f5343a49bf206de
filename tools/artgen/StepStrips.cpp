// The Ratio and SC-HPF selectors: a slide switch over a row of printed steps. The step texts sit
// exactly in the click boxes of the step labels; frame i parks the lever over step i and lights
// its text. The strips are transparent apart from what they draw, so the panel shows through.
#include "Drawing.h"
#include "Painters.h"
#include "editor/PanelLayout.h"

namespace Painters
{
    namespace
    {
        using PanelLayout::DesignRect;

        // Paints a slide-switch strip with one frame per step. stepStrip builds the slot from the
        // label boxes of the first and last step, then for each frame draws every step's tick and
        // text, highlighting the step equal to the frame, and finally the lever over that step's
        // label. ratioStrip and scHpfStrip only choose the theme's ImageSpec and pass
        // PanelLayout's row fraction, label boxes and step texts, so labelBox and text must accept
        // every index from 0 to frameCount − 1.
        juce::Rectangle<float> toRect (DesignRect r) { return { r.x, r.y, r.w, r.h }; }

        juce::Image stepStrip (const ArtSpec::ImageSpec& spec, const ArtTheme& theme, float rowFraction,
                               const std::function<DesignRect (int)>& labelBox,
                               const std::function<std::string (int)>& text)
        {
            const auto count = spec.frameCount;
            // The slot is centred in the top rowFraction share of the frame: with frameHeight 100
            // and rowFraction 0.4 it sits at y 20.
            const auto trackY = (float) spec.frameHeight * rowFraction * 0.5f;
            const auto firstX = toRect (labelBox (0)).getCentreX();
            const auto lastX = toRect (labelBox (count - 1)).getCentreX();
            // The slot reaches 14 units past the first and last label centres; the 22-wide lever
            // overhangs its centre by 11, so it stays 3 units inside each end.
            const auto trackArea = juce::Rectangle<float> (firstX - 14.0f, trackY - 4.5f, lastX - firstX + 28.0f, 9.0f);

            return Drawing::makeStrip (spec, [&] (juce::Graphics& g, int frame)
            {
                // The slot, cut into the panel: dark inside, lit on its lower lip.
                g.setColour (theme.engraveHighlight);
                // The highlight drawn 1 unit lower first shows as the lit lower lip under the dark
                // slot.
                g.fillRoundedRectangle (trackArea.translated (0.0f, 1.0f), 4.5f);
                g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff0d0b09), trackArea.getY(), theme.recess, trackArea.getBottom()));
                g.fillRoundedRectangle (trackArea, 4.5f);

                for (int step = 0; step < count; ++step)
                {
                    const auto box = toRect (labelBox (step));
                    const auto x = box.getCentreX();
                    const auto active = step == frame;

                    // A small tick 8 units above the slot's top edge marks each step, in the
                    // accent colour for the active one.
                    g.setColour (active ? theme.accent : theme.groove);
                    g.fillRoundedRectangle (juce::Rectangle<float> (2.0f, 7.0f).withCentre ({ x, trackArea.getY() - 8.0f }), 1.0f);

                    const auto font = Drawing::inter (active ? Drawing::Face::semiBoldItalic : Drawing::Face::medium, 14.0f);
                    // Text uses the top three quarters of the label box, leaving room below for
                    // the active underline.
                    const auto textArea = box.withTrimmedBottom (box.getHeight() * 0.25f);
                    if (active)
                    {
                        Drawing::drawEngravedText (g, text (step), textArea, font, theme.accent, theme.engraveHighlight);
                        g.setColour (theme.accent);
                        // The active step's underline is half the box width, centred 1.5 units
                        // under its text area.
                        g.fillRoundedRectangle (juce::Rectangle<float> (box.getWidth() * 0.5f, 2.2f)
                                                    .withCentre ({ x, textArea.getBottom() + 1.5f }), 1.0f);
                    }
                    else
                    {
                        Drawing::drawEngravedText (g, text (step), textArea, font, theme.secondaryLegend, theme.engraveHighlight);
                    }
                }

                // The lever: a brushed cap with a grip and an index line.
                const auto x = toRect (labelBox (frame)).getCentreX();
                // The lever is drawn after the slot and the step marks, so it covers them.
                const auto lever = juce::Rectangle<float> (22.0f, 30.0f).withCentre ({ x, trackY });
                juce::Path leverPath;
                leverPath.addRoundedRectangle (lever, 3.5f);
                Drawing::drawSoftShadow (g, leverPath, juce::Colours::black.withAlpha (0.65f), 4.0f, { 2.0f, 3.0f });
                g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xffeeebe5), lever.getY(), juce::Colour (0xff8e8880), lever.getBottom()));
                g.fillPath (leverPath);
                g.setColour (juce::Colours::black.withAlpha (0.45f));
                g.strokePath (leverPath, juce::PathStrokeType (0.8f));
                for (int ridge = -2; ridge <= 2; ++ridge)
                {
                    if (ridge == 0)
                        continue;
                    const auto ry = lever.getCentreY() + (float) ridge * 4.0f;
                    g.setColour (juce::Colours::black.withAlpha (0.28f));
                    g.fillRect (juce::Rectangle<float> (lever.getX() + 4.0f, ry, lever.getWidth() - 8.0f, 1.0f));
                    g.setColour (juce::Colours::white.withAlpha (0.5f));
                    g.fillRect (juce::Rectangle<float> (lever.getX() + 4.0f, ry + 1.0f, lever.getWidth() - 8.0f, 0.8f));
                }
                g.setColour (juce::Colour (0xffcf8a3d));
                // The index line runs down the middle of the lever, stopping 3 units short of each
                // end.
                g.fillRect (juce::Rectangle<float> (2.0f, lever.getHeight() - 6.0f).withCentre (lever.getCentre()));
            });
        }
    }

    juce::Image ratioStrip (const ArtTheme& theme)
    {
        // Light and dark themes differ only in ImageSpec and colours; the step layout comes from
        // PanelLayout.
        return stepStrip (theme.isLight ? ArtSpec::ratioStripLight : ArtSpec::ratioStripDark, theme,
                          PanelLayout::ratioLabelRowFraction, PanelLayout::ratioLabelBox, PanelLayout::ratioStepText);
    }

    juce::Image scHpfStrip (const ArtTheme& theme)
    {
        return stepStrip (theme.isLight ? ArtSpec::scHpfStripLight : ArtSpec::scHpfStripDark, theme,
                          PanelLayout::scHpfLabelRowFraction, PanelLayout::scHpfLabelBox, PanelLayout::scHpfStepText);
    }
}
