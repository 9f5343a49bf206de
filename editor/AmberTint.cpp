/*
 * Makes an amber-tinted copy of an image: each pixel's Rec. 601 luma, raised by a fixed lift and
 * clamped to 1, scales a fixed amber colour, and the pixel's own alpha is carried over unchanged.
 */
#include "editor/AmberTint.h"

namespace
{
    // Rec. 601 luma weights.
    constexpr float redWeight = 0.299f, greenWeight = 0.587f, blueWeight = 0.114f;
    // Lifts mid greys so the printed legend stays readable on the amber.
    constexpr float brightnessLift = 1.25f;
    // The amber at full brightness: 0xe0, 0xa0, 0x30.
    constexpr float amberRed = 0.8784314f, amberGreen = 0.627451f, amberBlue = 0.1882353f;
}

namespace AmberTint
{
    juce::Image makeAmberCopy (const juce::Image& source)
    {
        // An invalid source gives a null image, not an empty ARGB one.
        if (! source.isValid())
            return {};

        // The copy is always ARGB, whatever the source's format, so the alpha carried over has a
        // channel to go into.
        juce::Image copy (juce::Image::ARGB, source.getWidth(), source.getHeight(), true);
        {
            // The inner block ends the pixel access to both images before the copy is returned.
            const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
            juce::Image::BitmapData to (copy, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < source.getHeight(); ++y)
            {
                for (int x = 0; x < source.getWidth(); ++x)
                {
                    const auto c = from.getPixelColour (x, y); // un-premultiplied
                    const auto luma = (redWeight * c.getRed() + greenWeight * c.getGreen() + blueWeight * c.getBlue()) / 255.0f;
                    // A mid grey of 128 gives luma 0.502, lifted to 0.627; any luma above 0.8
                    // clamps to 1, the full amber.
                    const auto l = juce::jlimit (0.0f, 1.0f, luma * brightnessLift);
                    to.setPixelColour (x, y, juce::Colour::fromFloatRGBA (l * amberRed, l * amberGreen, l * amberBlue, c.getFloatAlpha()));
                }
            }
        }
        return copy;
    }
}
