/*
 * Composes pictures for review from strips already drawn and looked up by resource name.
 * contactSheet makes two passes: it measures one row per item of the theme (a caption column, then
 * up to three frames scaled to fit the sheet's width and a maximum height) to size the sheet, then
 * draws the rows. panelComposite draws the background at the design canvas size, places each
 * button, knob and meter frame in its layout rectangle at the default values, and draws the large
 * meter's parts under a transform into meter units. Every lookup uses map::at, so a name missing
 * from the map throws std::out_of_range.
 */
#include "Evidence.h"

#include "ArtTheme.h"
#include "Drawing.h"
#include "editor/MeterArt.h"
#include "editor/PanelLayout.h"

namespace Evidence
{
    namespace
    {
        // The sheet's width is fixed; its height grows with the number of rows.
        constexpr int sheetWidthPx = 1500;
        constexpr int marginPx = 16;
        constexpr int captionWidthPx = 230;
        constexpr int maxRowHeightPx = 300;

        bool belongsTo (ArtSet::Themes themes, bool light)
        {
            // An item marked both belongs to either theme; otherwise it belongs to the light sheet
            // only when it is marked light, and to the dark sheet only when it is not.
            return themes == ArtSet::Themes::both || (themes == ArtSet::Themes::light) == light;
        }

        juce::Rectangle<float> toRect (PanelLayout::DesignRect r) { return { r.x, r.y, r.w, r.h }; }

        void drawFrame (juce::Graphics& g, const juce::Image& strip, const ArtSpec::ImageSpec& spec, int frame, juce::Rectangle<float> area)
        {
            g.drawImage (Drawing::frameOf (strip, spec, frame), area, juce::RectanglePlacement::stretchToFit);
        }

        /** A knob frame goes at the slider's full width from its top. */
        void drawKnob (juce::Graphics& g, const juce::Image& strip, const ArtSpec::ImageSpec& spec, int frame, PanelLayout::DesignRect slider)
        {
            const auto aspect = (float) spec.frameHeight / (float) spec.width;
            // The frame's height follows the slider's width and the frame's aspect, and the
            // slider's own height is ignored; e.g. a 100 x 120 frame in a slider 60 wide is drawn
            // 60 x 72.
            drawFrame (g, strip, spec, frame, { slider.x, slider.y, slider.w, slider.w * aspect });
        }

        void drawNumber (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Font font, juce::Colour colour)
        {
            g.setFont (font);
            g.setColour (colour.withMultipliedAlpha (0.9f));
            // Graphics::drawFittedText works on an integer rectangle and squashes or shrinks the
            // text to keep it to one line.
            g.drawFittedText (text, box.toNearestInt(), juce::Justification::centred, 1);
        }
    }

    juce::Image contactSheet (bool light, const std::vector<ArtSet::Item>& items, const ImageMap& images)
    {
        const auto theme = light ? ArtTheme::light() : ArtTheme::dark();
        struct Row { const ArtSet::Item* item; float scale; int height; };
        std::vector<Row> rows;
        auto total = marginPx;
        for (const auto& item : items)
        {
            if (! belongsTo (item.themes, light))
                continue;
            // Items with fewer than three frames show all of them.
            const auto shown = juce::jmin (3, item.spec.frameCount);
            // Example: frames 100 px wide, three shown, give 300 + 2 x 16 = 332 px.
            const auto naturalWidth = (float) (item.spec.width * shown + marginPx * (shown - 1));
            // With the constants above this is 1500 - 230 - 32 = 1238 px.
            const auto available = (float) (sheetWidthPx - captionWidthPx - 2 * marginPx);
            // The scale is never above 1, and the tightest of the width and height limits wins;
            // e.g. a 600 px tall frame is halved by the 300 px row limit even if it would fit the
            // width.
            const auto scale = juce::jmin (1.0f, available / naturalWidth, (float) maxRowHeightPx / (float) item.spec.frameHeight);
            const auto height = juce::roundToInt ((float) item.spec.frameHeight * scale);
            // The row keeps a pointer into items, which stays valid because the vector is not
            // changed while the sheet is drawn.
            rows.push_back ({ &item, scale, height });
            // total starts at the top margin and adds each row plus the margin below it, giving
            // the exact height the drawing pass below uses.
            total += height + marginPx;
        }

        // RGB has no alpha, so the sheet is filled with the panel colour first.
        juce::Image sheet (juce::Image::RGB, sheetWidthPx, total, true);
        juce::Graphics g (sheet);
        g.fillAll (theme.panelTop);
        auto y = (float) marginPx;
        for (const auto& row : rows)
        {
            const auto& spec = row.item->spec;
            const auto& strip = images.at (spec.resourceName);
            g.setColour (theme.legend);
            g.setFont (Drawing::inter (Drawing::Face::medium, 14.0f));
            g.drawText (juce::String (spec.resourceName), juce::Rectangle<float> ((float) marginPx, y, (float) captionWidthPx, 18.0f), juce::Justification::topLeft, false);
            g.setColour (theme.secondaryLegend);
            g.setFont (Drawing::inter (Drawing::Face::regular, 12.0f));
            g.drawText (juce::String (spec.width) + " x " + juce::String (spec.height()) + ", " + juce::String (spec.frameCount) + " frame(s)",
                        juce::Rectangle<float> ((float) marginPx, y + 18.0f, (float) captionWidthPx, 16.0f), juce::Justification::topLeft, false);

            // First, middle and last frame, e.g. 0, 64 and 127 for 128 frames.
            const int frames[] { 0, spec.frameCount / 2, spec.frameCount - 1 };
            const auto shown = juce::jmin (3, spec.frameCount);
            auto x = (float) (captionWidthPx + marginPx);
            for (int i = 0; i < shown; ++i)
            {
                // When fewer than three frames are shown, the frames are simply 0, 1, ….
                const auto frame = shown == 3 ? frames[i] : i;
                const auto w = (float) spec.width * row.scale;
                // The width stays unrounded while the height is the row's rounded height, so a
                // frame can be stretched by less than a pixel.
                drawFrame (g, strip, spec, frame, { x, y, w, (float) row.height });
                x += w + (float) marginPx;
            }
            y += (float) (row.height + marginPx);
        }
        return sheet;
    }

    juce::Image panelComposite (bool light, const ImageMap& images)
    {
        using namespace PanelLayout;
        juce::Image panel (juce::Image::RGB, (int) canvasWidth, (int) canvasHeight, true);
        juce::Graphics g (panel);
        // Returns a reference into the map, so no image is copied for each lookup.
        auto image = [&] (const ArtSpec::ImageSpec& spec) -> const juce::Image& { return images.at (spec.resourceName); };
        auto button = [&] (const ArtSpec::ImageSpec& spec, int frame, DesignRect where) { drawFrame (g, image (spec), spec, frame, toRect (where)); };

        // drawImageAt draws at the image's own size, so the background fills the canvas only when
        // its size matches the layout's canvas.
        g.drawImageAt (image (light ? ArtSpec::backgroundLight : ArtSpec::backgroundDark), 0, 0);

        // Defaults: everything off, power on, slot A, Ratio 4, SC-HPF off, Link 100 %,
        // Attack, Release, IN and OUT at their centres, Mix at 0.
        button (ArtSpec::bypassButton, 0, bypass);
        // Frame 1 is used as the power button's on state, and each theme has its own power art and
        // position.
        button (light ? ArtSpec::powerButtonLight : ArtSpec::powerButtonDark, 1, light ? powerLight : powerDark);
        button (ArtSpec::themeButton, light ? 1 : 0, theme);
        button (ArtSpec::phaseButton, 0, phaseFlip);
        button (ArtSpec::sidechainButton, 0, sidechain);
        button (ArtSpec::osModeButton, 0, osMode);
        button (ArtSpec::matchButton, 0, match);
        button (ArtSpec::hammerButton, 0, hammer);
        button (ArtSpec::abSwitchButton, 0, abSwitch);
        button (ArtSpec::abCopyButton, 0, abCopy);
        button (ArtSpec::menuButton, 0, menuButton);

        // Example: a 128-frame knob gives frame 64.
        const auto centreFrame = ArtSpec::knob.frameCount / 2;
        drawKnob (g, image (ArtSpec::knob), ArtSpec::knob, centreFrame, attack);
        drawKnob (g, image (ArtSpec::knob), ArtSpec::knob, centreFrame, release);
        drawKnob (g, image (ArtSpec::knob), ArtSpec::knob, centreFrame, in);
        drawKnob (g, image (ArtSpec::knob), ArtSpec::knob, centreFrame, out);
        drawKnob (g, image (ArtSpec::knob), ArtSpec::knob, 0, mix);
        const auto& ratioSpec = light ? ArtSpec::ratioStripLight : ArtSpec::ratioStripDark;
        const auto& scHpfSpec = light ? ArtSpec::scHpfStripLight : ArtSpec::scHpfStripDark;
        // Frame 2 of the ratio strip is the default slot.
        drawKnob (g, image (ratioSpec), ratioSpec, 2, ratio);
        drawKnob (g, image (scHpfSpec), scHpfSpec, 0, scHpf);
        // The Link slider's last frame is its full-right position.
        drawKnob (g, image (ArtSpec::linkSlider), ArtSpec::linkSlider, ArtSpec::linkSlider.frameCount - 1, stereoLink);
        // The text area comes back relative to the slider, so it is moved by the slider's position
        // onto the canvas.
        const auto linkText = toRect (linkValueTextArea (stereoLink.w, stereoLink.h)).translated (stereoLink.x, stereoLink.y);
        g.setColour (juce::Colour (0xffffff00).withAlpha (0.8f));
        g.setFont (Drawing::inter (Drawing::Face::medium, 17.0f).withHorizontalScale (0.7f));
        // The true allows an ellipsis if the text is too wide for the area.
        g.drawText ("100", linkText, juce::Justification::centred, true);

        // The large meter at rest, in meter units.
        {
            // The saved state drops the meter transform at the end of the block, so the
            // gain-reduction strip below is placed in canvas coordinates.
            juce::Graphics::ScopedSaveState state (g);
            // Scale first, then translate: a point (meterWidth, meterHeight) in meter units lands
            // on the bottom-right corner of largeMeter.
            g.addTransform (juce::AffineTransform::scale (largeMeter.w / MeterArt::meterWidth, largeMeter.h / MeterArt::meterHeight)
                                .translated (largeMeter.x, largeMeter.y));
            const auto meterBounds = juce::Rectangle<float> (MeterArt::meterWidth, MeterArt::meterHeight);
            g.drawImage (image (light ? ArtSpec::meterFaceOnLight : ArtSpec::meterFaceOnDark), meterBounds, juce::RectanglePlacement::stretchToFit);
            auto area = [] (MeterArt::MeterRect r) { return juce::Rectangle<float> (r.x, r.y, r.w, r.h); };
            drawFrame (g, image (ArtSpec::inputGainStrip), ArtSpec::inputGainStrip, 0, area (MeterArt::inputGainArea));
            drawFrame (g, image (ArtSpec::inputNeedle), ArtSpec::inputNeedle, 0, area (MeterArt::needleArea));
            drawFrame (g, image (ArtSpec::outputNeedle), ArtSpec::outputNeedle, 0, area (MeterArt::needleArea));
            drawFrame (g, image (ArtSpec::ledColumn), ArtSpec::ledColumn, 0, area (MeterArt::inputLedArea));
            drawFrame (g, image (ArtSpec::ledColumn), ArtSpec::ledColumn, 0, area (MeterArt::outputLedArea));
            // The height is 8% of the meter's height in meter units, and the transform scales it
            // along with the rest of the meter.
            const auto font = Drawing::inter (Drawing::Face::semiBoldItalic, 0.08f * MeterArt::meterHeight).withHorizontalScale (0.8f);
            drawNumber (g, "-60.0", area (MeterArt::inputPeakNumber), font, juce::Colours::black);
            drawNumber (g, "-60.0", area (MeterArt::outputPeakNumber), font, juce::Colours::black);
            drawNumber (g, "-60.0", area (MeterArt::inputLevelNumber), font, juce::Colours::white);
            drawNumber (g, "-60.0", area (MeterArt::outputLevelNumber), font, juce::Colours::white);
        }

        const auto grArea = toRect (gainReductionStrip);
        drawFrame (g, image (ArtSpec::gainReductionStrip), ArtSpec::gainReductionStrip, 0, grArea);
        // The number sits in the part of the strip right of the given fraction of its width.
        const auto grText = grArea.withTrimmedLeft (grArea.getWidth() * MeterArt::gainReductionNumberAreaFraction);
        drawNumber (g, "0.0", grText, Drawing::inter (Drawing::Face::medium, 0.6f * grArea.getHeight()).withHorizontalScale (0.8f), juce::Colours::white);
        return panel;
    }
}
