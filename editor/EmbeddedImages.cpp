#include "editor/EmbeddedImages.h"

#include "BinaryData.h"

namespace EmbeddedImages
{
    juce::Image load (const ArtSpec::ImageSpec& spec)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (spec.resourceName, size);
        if (data == nullptr || size <= 0)
            return {};
        return juce::ImageCache::getFromMemory (data, size);
    }

    juce::Array<juce::Image> cutFrames (const juce::Image& strip, int frameCount)
    {
        juce::Array<juce::Image> frames;
        if (! strip.isValid() || frameCount <= 0)
            return frames;

        const auto bandHeight = strip.getHeight() / frameCount;
        if (bandHeight <= 0)
            return frames;

        for (int i = 0; i < frameCount; ++i)
        {
            const auto top = (int) ((juce::int64) i * strip.getHeight() / frameCount);
            frames.add (strip.getClippedImage ({ 0, top, strip.getWidth(), bandHeight }));
        }
        return frames;
    }
}
