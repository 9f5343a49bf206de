#pragma once

#include "editor/ArtSpec.h"

#include <juce_graphics/juce_graphics.h>

/** The editor's embedded pictures stored as PNGs, decoded once through the framework's image
    cache. The frame-packed strips are read frame by frame through Filmstrip instead. */
namespace EmbeddedImages
{
    /** The whole image (all frames of a strip); a null image when it is missing, does not
        decode or is a frame pack, which callers draw as nothing. Message thread. */
    juce::Image load (const ArtSpec::ImageSpec& spec);

    /** Starts decoding a PNG image on a worker thread, so that the editor's construction goes on
        while its largest pictures decode; the next load() of it takes the result, waiting for the
        rest when the decode is not done. Nothing happens when the image is already decoded or on
        its way. Message thread. */
    void prefetch (const ArtSpec::ImageSpec& spec);

    /** The file artgen writes and the build embeds: "Halv_KNB_frames" is "Halv_KNB.frames",
        "logo_png" is "logo.png". */
    juce::String fileNameFor (const ArtSpec::ImageSpec& spec);

    /** The strip cut into frameCount equal horizontal bands, top first: band i starts at
        trunc(i * height / frameCount) and is trunc(height / frameCount) high. The bands share
        the strip's pixels. A null strip gives an empty list. */
    juce::Array<juce::Image> cutFrames (const juce::Image& strip, int frameCount);
}
