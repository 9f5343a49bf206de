/*
 * Implements the shared drawing helpers. The three embedded Inter faces are parsed once into
 * function-local statics and wrapped in fonts on demand. The text helpers shrink a font to the
 * area's width before drawing; the engraved variant first paints a highlight copy shifted
 * downward. Shadows, the screw and grain paint into a caller's Graphics or image. makeStrip paints
 * each frame into its own clipped, origin-shifted band of one tall image, and frameOf cuts that
 * same band back out, so both must be given the same spec.
 */
#include "Drawing.h"

#include "BinaryData.h"

namespace Drawing
{
    namespace
    {
        juce::Typeface::Ptr loadFace (const char* data, int size)
        {
            // The typeface is built from the embedded bytes in memory, not from an installed
            // system font; jassert only stops debug builds, so a release build returns the pointer
            // unchecked.
            auto face = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
            jassert (face != nullptr);
            return face;
        }

        juce::Typeface::Ptr typefaceFor (Face face)
        {
            // Function-local statics are initialised on the first call only, so each face's data
            // is parsed once and every later font shares the same typeface objects.
            static const auto medium = loadFace (BinaryData::InterMedium_ttf, BinaryData::InterMedium_ttfSize);
            static const auto semiBoldItalic = loadFace (BinaryData::InterSemiBoldItalic_ttf, BinaryData::InterSemiBoldItalic_ttfSize);
            static const auto regular = loadFace (BinaryData::InterRegular_ttf, BinaryData::InterRegular_ttfSize);
            switch (face)
            {
                case Face::medium: return medium;
                case Face::semiBoldItalic: return semiBoldItalic;
                // The regular case breaks out to the final return, which also catches any value
                // outside the three named cases.
                case Face::regular: break;
            }
            return regular;
        }
    }

    juce::Font inter (Face face, float heightPx, float extraKerning)
    {
        juce::Font font (typefaceFor (face));
        font.setHeight (heightPx);
        font.setExtraKerningFactor (extraKerning);
        return font;
    }

    juce::Font fittedToWidth (const juce::Font& font, const juce::String& text, float maxWidthPx)
    {
        const auto width = font.getStringWidthFloat (text);
        // The height is scaled by the ratio of the allowed width to the measured width, e.g. text
        // 200 px wide at height 20 with a limit of 150 becomes height 15; this assumes the width
        // shrinks roughly in proportion to the height. Text that already fits keeps its font
        // unchanged.
        return width <= maxWidthPx ? font : font.withHeight (font.getHeight() * maxWidthPx / width);
    }

    void drawFittedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, const juce::Font& font,
                         juce::Colour colour, juce::Justification justification)
    {
        g.setFont (fittedToWidth (font, text, area.getWidth()));
        g.setColour (colour);
        // The false turns off the ellipsis, so the text is drawn in full, on one line.
        g.drawText (text, area, justification, false);
    }

    void drawEngravedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                           const juce::Font& unfittedFont, juce::Colour colour, juce::Colour highlight,
                           juce::Justification justification)
    {
        // The font is fitted once and used for both passes, so the highlight and the text have the
        // same size and stay aligned.
        const auto font = fittedToWidth (unfittedFont, text, area.getWidth());
        // The cut's lower lip catches the light from above: one pixel below the text.
        const auto lipOffsetPx = std::max (0.6f, font.getHeight() * 0.07f);
        g.setFont (font);
        g.setColour (highlight);
        // The highlight goes down first and the text over it, so only a thin lit edge shows below
        // each glyph.
        g.drawText (text, area.translated (0.0f, lipOffsetPx), justification, false);
        g.setColour (colour);
        g.drawText (text, area, justification, false);
    }

    void drawSoftShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float radiusPx,
                         juce::Point<float> offset)
    {
        // DropShadow takes an integer radius, so the radius is rounded and then kept at least 1
        // (e.g. 0.4 rounds to 0 and becomes 1). The offset is also snapped to whole pixels.
        const auto radius = juce::jmax (1, juce::roundToInt (radiusPx));
        juce::DropShadow (colour, radius, offset.roundToInt()).drawForPath (g, path);
    }

    void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radiusPx, float slotAngleRadians)
    {
        const auto head = juce::Rectangle<float> (radiusPx * 2.0f, radiusPx * 2.0f).withCentre (centre);
        juce::Path headPath;
        headPath.addEllipse (head);
        drawSoftShadow (g, headPath, juce::Colours::black.withAlpha (0.5f), radiusPx * 0.5f, { radiusPx * 0.15f, radiusPx * 0.25f });
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe2ded7), head.getX(), head.getY(), juce::Colour (0xff6f6a63), head.getRight(), head.getBottom(), false));
        g.fillPath (headPath);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.strokePath (headPath, juce::PathStrokeType (radiusPx * 0.12f));
        // Two slots at right angles form the cross.
        for (const auto angle : { slotAngleRadians, slotAngleRadians + juce::MathConstants<float>::halfPi })
        {
            const juce::Line<float> slot (polar (centre, angle, radiusPx * 0.62f), polar (centre, angle + juce::MathConstants<float>::pi, radiusPx * 0.62f));
            g.setColour (juce::Colours::white.withAlpha (0.45f));
            const auto lipPx = radiusPx * 0.12f;
            // The light lip is drawn first, thinner and shifted down, and the dark slot covers all
            // of it except its lower edge.
            g.drawLine ({ slot.getStart().translated (0.0f, lipPx), slot.getEnd().translated (0.0f, lipPx) }, radiusPx * 0.2f);
            g.setColour (juce::Colour (0xff2a2622));
            g.drawLine (slot, radiusPx * 0.24f);
        }
    }

    void addGrain (juce::Image& image, float amount, juce::int64 seed)
    {
        juce::Random random (seed);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
        // amount is a fraction of the full channel range, e.g. 0.02 allows shifts of up to about 5
        // levels.
        const auto maxStep = amount * 255.0f;
        for (int y = 0; y < pixels.height; ++y)
        {
            for (int x = 0; x < pixels.width; ++x)
            {
                const auto c = pixels.getPixelColour (x, y);
                // One delta per pixel, uniform in [-maxStep, maxStep], is added to all three
                // colour channels and alpha is left alone, so only brightness moves. Pixels take
                // values from the seeded sequence in row order, so a given seed and image size
                // always give the same grain.
                const auto delta = (random.nextFloat() * 2.0f - 1.0f) * maxStep;
                auto shift = [delta] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt ((float) v + delta)); };
                pixels.setPixelColour (x, y, juce::Colour (shift (c.getRed()), shift (c.getGreen()), shift (c.getBlue()), c.getAlpha()));
            }
        }
    }

    juce::Image makeStrip (const ArtSpec::ImageSpec& spec, const std::function<void (juce::Graphics&, int)>& paintFrame,
                           juce::Image::PixelFormat format)
    {
        // The true clears the strip to transparent before any frame is painted.
        juce::Image strip (format, spec.width, spec.height(), true);
        juce::Graphics g (strip);
        for (int frame = 0; frame < spec.frameCount; ++frame)
        {
            // Saving the state for each frame keeps one frame's clip and origin from piling onto
            // the next.
            juce::Graphics::ScopedSaveState state (g);
            // The clip is set in strip coordinates before the origin moves, so a painter that
            // draws past its band cannot spill into its neighbours.
            g.reduceClipRegion (0, frame * spec.frameHeight, spec.width, spec.frameHeight);
            g.setOrigin (0, frame * spec.frameHeight);
            paintFrame (g, frame);
        }
        return strip;
    }

    juce::Image frameOf (const juce::Image& strip, const ArtSpec::ImageSpec& spec, int frame)
    {
        return strip.getClippedImage ({ 0, frame * spec.frameHeight, spec.width, spec.frameHeight });
    }
}
