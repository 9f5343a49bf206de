#pragma once

#include "editor/ArtSpec.h"

#include <juce_graphics/juce_graphics.h>

/** The editor's embedded pictures, decoded once through the framework's image cache. */
namespace EmbeddedImages
{
    /** The whole image (all frames of a strip); a null image when it is missing or does not
        decode, which callers draw as nothing. Message thread. */
    juce::Image load (const ArtSpec::ImageSpec& spec);

    /** The strip cut into frameCount equal horizontal bands, top first: band i starts at
        trunc(i * height / frameCount) and is trunc(height / frameCount) high. The bands share
        the strip's pixels. A null strip gives an empty list. */
    juce::Array<juce::Image> cutFrames (const juce::Image& strip, int frameCount);
}
