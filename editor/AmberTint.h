#pragma once

#include <juce_graphics/juce_graphics.h>

/** The OS-mode switch's "on" picture in amber: every pixel keeps its alpha and takes the amber
    at its own brightness. Message thread (images are not shared across threads here). */
namespace AmberTint
{
    /** A new ARGB image; the source is never changed. Brightness is read from un-premultiplied
        colour, so half-transparent edges come out as bright as the opaque middle. */
    juce::Image makeAmberCopy (const juce::Image& source);
}
