/*
 * Writes and reads a frame pack. It starts with four little-endian words (magic, frame count,
 * frame width, frame height). Then come count + 1 offsets, then each frame's PNG, back to back.
 * Frame i spans offset i up to offset i + 1. pack cuts a strip into bands and encodes them one by
 * one. Reader checks the header and every offset once, so decodeFrame can slice the data without
 * checking again.
 */
#include "editor/FramePack.h"

#include "editor/EmbeddedImages.h"

namespace FramePack
{
namespace
{
    constexpr juce::uint32 magic = 'H' | ('F' << 8) | ('P' << 16) | ((juce::uint32) 'K' << 24); // "HFPK"
    constexpr size_t headerWords = 4; // magic, count, width, height
    constexpr size_t wordBytes = 4;

    // Far beyond any strip of the panel; bounds what a damaged index can make us allocate.
    constexpr juce::uint32 maxFrames = 4096, maxFrameSide = 8192;
}

juce::MemoryBlock pack (const juce::Image& strip, int frameCount)
{
    const auto frames = EmbeddedImages::cutFrames (strip, frameCount);
    if (frames.isEmpty())
        return {};

    juce::MemoryOutputStream blobs;
    juce::Array<juce::uint32> offsets;
    // The index is the header plus count + 1 offsets: 3 frames give (4 + 3 + 1) * 4 = 32 bytes, so
    // the first PNG starts at offset 32.
    const auto indexBytes = (headerWords + (size_t) frames.size() + 1) * wordBytes;
    juce::PNGImageFormat png;
    for (const auto& frame : frames)
    {
        offsets.add ((juce::uint32) (indexBytes + blobs.getDataSize()));
        // A band shares the strip's pixels; a copy of its own encodes like a picture of that size.
        if (! png.writeImageToStream (frame.createCopy(), blobs))
            return {};
    }
    // The closing offset marks where the last PNG ends, so each frame's length is the next offset
    // minus its own.
    offsets.add ((juce::uint32) (indexBytes + blobs.getDataSize()));

    juce::MemoryOutputStream out;
    // Every band of cutFrames is equally high, so frame 0's height stands for all of them.
    for (auto word : { magic, (juce::uint32) frames.size(), (juce::uint32) strip.getWidth(),
                       (juce::uint32) frames.getReference (0).getHeight() })
        out.writeInt ((int) word);
    for (auto offset : offsets)
        out.writeInt ((int) offset);
    out << blobs.getMemoryBlock();
    return out.getMemoryBlock();
}

//==============================================================================
Reader::Reader (const void* packData, size_t size)
    : data (static_cast<const juce::uint8*> (packData)), sizeBytes (size)
{
    if (data == nullptr || sizeBytes < headerWords * wordBytes || wordAt (0) != magic)
        return;

    const auto count = wordAt (1), width = wordAt (2), height = wordAt (3);
    if (count == 0 || count > maxFrames || width == 0 || width > maxFrameSide || height == 0 || height > maxFrameSide)
        return;
    // Count is capped at 4096 above, so this sum cannot overflow.
    if ((headerWords + count + 1) * wordBytes > sizeBytes)
        return;

    // Offsets must run forwards, past the index and within the pack: then every frame's bytes
    // are readable whatever they hold.
    auto previous = (juce::uint32) ((headerWords + count + 1) * wordBytes);
    for (size_t i = 0; i <= count; ++i)
    {
        const auto offset = wordAt (headerWords + i);
        // Equal offsets pass as an empty frame; decodeFrame then returns null because the PNG
        // check fails.
        if (offset < previous || offset > sizeBytes)
            return;
        previous = offset;
    }

    // Set only after every check passes, so a pack that fails any check keeps none of its header
    // values.
    frameCount = (int) count;
    frameWidth = (int) width;
    frameHeight = (int) height;
}

juce::uint32 Reader::wordAt (size_t wordIndex) const noexcept
{
    return juce::ByteOrder::littleEndianInt (data + wordIndex * wordBytes);
}

juce::Image Reader::decodeFrame (int index) const
{
    if (! juce::isPositiveAndBelow (index, frameCount))
        return {};

    const auto start = wordAt (headerWords + (size_t) index), end = wordAt (headerWords + (size_t) index + 1);
    // The stream reads the pack's bytes in place without copying, so the data must outlive the
    // reader.
    juce::MemoryInputStream stream (data + start, end - start, false);
    juce::PNGImageFormat png;
    if (! png.canUnderstand (stream))
        return {};
    // The format check reads the start of the stream, so it is rewound before decoding.
    stream.setPosition (0);
    auto image = png.decodeImage (stream);
    // A PNG whose size differs from the header's frame size is rejected, so callers only get
    // frames of the stated size.
    if (image.getWidth() != frameWidth || image.getHeight() != frameHeight)
        return {};
    return image;
}
}
