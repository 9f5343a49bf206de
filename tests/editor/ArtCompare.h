#pragma once

#include "editor/FramePack.h"

#include <juce_graphics/juce_graphics.h>

#include <cstring>

namespace ArtCompare
{
    /** True when both images have the same size, format and stored (premultiplied) pixel bytes;
        colour-by-colour comparison would hide differences in the alpha rounding. */
    inline bool identical (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
            return false;
        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
        const auto rowBytes = (size_t) (a.getWidth() * pa.pixelStride);
        for (int y = 0; y < a.getHeight(); ++y)
            if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), rowBytes) != 0)
                return false;
        return true;
    }

    /** An embedded image as the build holds it (a PNG, or a frame pack whose frames are stacked
        back into the strip); null when it does not decode, or any frame of it does not. */
    inline juce::Image decodeAsEmbedded (const void* data, size_t size, bool isFramePack)
    {
        if (data == nullptr)
            return {};
        if (! isFramePack)
            return juce::ImageFileFormat::loadFrom (data, size);

        const FramePack::Reader pack (data, size);
        if (pack.getFrameCount() == 0)
            return {};
        // An opaque strip decodes as RGB, one with transparency as ARGB; every frame alike.
        const auto format = pack.decodeFrame (0).getFormat();
        if (format == juce::Image::UnknownFormat)
            return {};
        juce::Image strip (format, pack.getFrameWidth(), pack.getFrameHeight() * pack.getFrameCount(), true);
        const juce::Image::BitmapData target (strip, juce::Image::BitmapData::writeOnly);
        for (int i = 0; i < pack.getFrameCount(); ++i)
        {
            const auto frame = pack.decodeFrame (i);
            if (! frame.isValid() || frame.getFormat() != format)
                return {};
            // Copied byte for byte: drawing would blend the premultiplied pixels again.
            const juce::Image::BitmapData source (frame, juce::Image::BitmapData::readOnly);
            for (int y = 0; y < frame.getHeight(); ++y)
                std::memcpy (target.getLinePointer (i * pack.getFrameHeight() + y), source.getLinePointer (y),
                             (size_t) (frame.getWidth() * source.pixelStride));
        }
        return strip;
    }
}
