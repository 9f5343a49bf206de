#pragma once

#include <juce_graphics/juce_graphics.h>

/** A filmstrip stored as one PNG per frame behind a small index, so that any frame decodes on
    its own, in the time and memory of that frame alone.

    Layout, every number a little-endian 32-bit word: the magic "HFPK", the frame count, the frame
    width and the frame height in pixels, then frameCount + 1 offsets from the start of the pack
    (frame i is the bytes from offset i up to offset i + 1), then the frames' PNG data. */
namespace FramePack
{
    /** The strip's frameCount equal horizontal bands, each band packed as its own PNG; empty when
        the strip cannot be cut into that many frames. The bands are the ones cutFrames gives. */
    juce::MemoryBlock pack (const juce::Image& strip, int frameCount);

    /** A view of a pack held elsewhere (an embedded resource outlives every reader). A pack whose
        index does not hold together reads as one with no frames. Any thread; decoding allocates. */
    class Reader
    {
    public:
        Reader() = default;
        Reader (const void* data, size_t sizeBytes);

        int getFrameCount() const noexcept { return frameCount; }
        int getFrameWidth() const noexcept { return frameWidth; }
        int getFrameHeight() const noexcept { return frameHeight; }
        const void* getData() const noexcept { return data; }

        /** A null image when the index is out of range or the frame's PNG does not decode at
            the frame size. */
        juce::Image decodeFrame (int index) const;

    private:
        juce::uint32 wordAt (size_t wordIndex) const noexcept;

        const juce::uint8* data = nullptr;
        size_t sizeBytes = 0;
        int frameCount = 0, frameWidth = 0, frameHeight = 0;
    };
}
