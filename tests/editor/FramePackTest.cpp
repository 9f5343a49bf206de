// Frame packs and the shared frame cache: a frame decoded on its own is the band of the whole
// strip, pixel for pixel; a damaged pack reads as nothing drawn; the cache decodes a frame once,
// shares it and stays within its budget.
#include "editor/EmbeddedImages.h"
#include "editor/FrameCache.h"
#include "editor/FramePack.h"
#include "ArtCompare.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
    // Frames are stacked vertically: the strip is 23 wide and 17 × 9 = 153 tall.
    constexpr int frameWidth = 23, frameHeight = 17, frameCount = 9;

    /** Frames that differ from each other and carry every kind of alpha, the soft edges too. */
    juce::Image makeStrip()
    {
        juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * frameCount, true);
        // Fixed seed, so every run packs the same strip.
        juce::Random random (42);
        for (int y = 0; y < strip.getHeight(); ++y)
            for (int x = 0; x < frameWidth; ++x)
                strip.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()));
        return strip;
    }

    /** The strip as the editor used to read it: written as one PNG, decoded whole, cut. */
    juce::Array<juce::Image> bandsOfWholeStrip (const juce::Image& strip)
    {
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (strip, png);
        // The reference: the whole strip written to PNG, loaded back and cut into frameCount
        // bands, to compare each unpacked frame against.
        return EmbeddedImages::cutFrames (juce::ImageFileFormat::loadFrom (png.getData(), png.getDataSize()), frameCount);
    }

    // Writes value little-endian as 4 bytes at byte wordIndex × 4; for example, 0x01020304 goes
    // down as 04 03 02 01.
    void putWord (juce::MemoryBlock& block, size_t wordIndex, juce::uint32 value)
    {
        auto* bytes = static_cast<juce::uint8*> (block.getData()) + wordIndex * 4;
        for (int i = 0; i < 4; ++i)
            bytes[i] = (juce::uint8) (value >> (8 * i));
    }
}

TEST (FramePack, EveryFrameDecodesToTheBandOfTheWholeStrip)
{
    const auto strip = makeStrip();
    const auto packed = FramePack::pack (strip, frameCount);
    const FramePack::Reader reader (packed.getData(), packed.getSize());
    ASSERT_EQ (reader.getFrameCount(), frameCount);
    EXPECT_EQ (reader.getFrameWidth(), frameWidth);
    EXPECT_EQ (reader.getFrameHeight(), frameHeight);

    const auto bands = bandsOfWholeStrip (strip);
    ASSERT_EQ (bands.size(), frameCount);
    for (int i = 0; i < frameCount; ++i)
        EXPECT_TRUE (ArtCompare::identical (reader.decodeFrame (i), bands[i].createCopy())) << "frame " << i;
    // Indices outside 0 to frameCount - 1 decode to an invalid image.
    EXPECT_FALSE (reader.decodeFrame (-1).isValid());
    EXPECT_FALSE (reader.decodeFrame (frameCount).isValid());
}

// No image, zero frames, and more frames than the strip's 153 rows each pack to an empty block.
TEST (FramePack, AStripThatCannotBeCutPacksToNothing)
{
    EXPECT_EQ (FramePack::pack ({}, frameCount).getSize(), 0u);
    EXPECT_EQ (FramePack::pack (makeStrip(), 0).getSize(), 0u);
    EXPECT_EQ (FramePack::pack (makeStrip(), frameHeight * frameCount + 1).getSize(), 0u);
}

//==============================================================================
namespace
{
    // name labels the case in test names and failure output; apply damages the packed bytes in
    // place.
    struct Damage
    {
        const char* name;
        std::function<void (juce::MemoryBlock&)> apply;
    };

    std::ostream& operator<< (std::ostream& os, const Damage& d) { return os << d.name; }

    // Word 1 holds the frame count. Word firstOffsetWord + i holds where frame i starts and the
    // next word where it ends, so the index holds frameCount + 1 offsets.
    constexpr size_t countWord = 1, firstOffsetWord = 4;

    juce::uint32 wordAt (const juce::MemoryBlock& block, size_t wordIndex)
    {
        return juce::ByteOrder::littleEndianInt (static_cast<const juce::uint8*> (block.getData()) + wordIndex * 4);
    }

    class DamagedPack : public ::testing::TestWithParam<Damage>
    {
    };
}

// Whatever the damage, the reader must report no frames and decode nothing, rather than read
// outside the block.
TEST_P (DamagedPack, ReadsAsAStripWithNoFrames)
{
    auto packed = FramePack::pack (makeStrip(), frameCount);
    GetParam().apply (packed);
    const FramePack::Reader reader (packed.getData(), packed.getSize());
    EXPECT_EQ (reader.getFrameCount(), 0);
    EXPECT_FALSE (reader.decodeFrame (0).isValid());
}

// TruncatedIndex leaves 12 bytes, ending before the offsets. OffsetsRunBackwards sets frame 1's
// end one byte before its start. OffsetIntoTheIndex starts frame 0 at byte 8, inside the header.
// OffsetPastTheEnd puts the final offset one byte past the block.
INSTANTIATE_TEST_SUITE_P (Cases, DamagedPack, ::testing::Values (
    Damage { "TruncatedIndex", [] (juce::MemoryBlock& b) { b.setSize (12); } },
    Damage { "TruncatedFrames", [] (juce::MemoryBlock& b) { b.setSize (b.getSize() / 2); } },
    Damage { "WrongMagic", [] (juce::MemoryBlock& b) { putWord (b, 0, 0x474e5089); } },
    Damage { "NoFrames", [] (juce::MemoryBlock& b) { putWord (b, countWord, 0); } },
    Damage { "CountBeyondTheIndex", [] (juce::MemoryBlock& b) { putWord (b, countWord, 1000000); } },
    Damage { "OffsetsRunBackwards", [] (juce::MemoryBlock& b) { putWord (b, firstOffsetWord + 2, wordAt (b, firstOffsetWord + 1) - 1); } },
    Damage { "OffsetIntoTheIndex", [] (juce::MemoryBlock& b) { putWord (b, firstOffsetWord, 8); } },
    Damage { "OffsetPastTheEnd", [] (juce::MemoryBlock& b) { putWord (b, firstOffsetWord + frameCount, (juce::uint32) b.getSize() + 1); } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (FramePack, AFrameThatDoesNotDecodeLeavesTheOthersIntact)
{
    const auto strip = makeStrip();
    auto packed = FramePack::pack (strip, frameCount);
    // Frame 3 spans from offset 3 to offset 4; zeroing those bytes ruins that frame alone and
    // leaves the index intact.
    const auto start = wordAt (packed, firstOffsetWord + 3), end = wordAt (packed, firstOffsetWord + 4);
    std::memset (static_cast<juce::uint8*> (packed.getData()) + start, 0, end - start);

    const FramePack::Reader reader (packed.getData(), packed.getSize());
    const auto bands = bandsOfWholeStrip (strip);
    ASSERT_EQ (reader.getFrameCount(), frameCount);
    EXPECT_FALSE (reader.decodeFrame (3).isValid());
    EXPECT_TRUE (ArtCompare::identical (reader.decodeFrame (2), bands[2].createCopy()));
    EXPECT_TRUE (ArtCompare::identical (reader.decodeFrame (4), bands[4].createCopy()));
}

TEST (FramePack, AFrameOfAnotherSizeThanTheIndexSaysIsNotDrawn)
{
    auto packed = FramePack::pack (makeStrip(), frameCount);
    // Word 2 now says 24 wide, but frame 0 holds 23-wide data, so it must be refused.
    putWord (packed, 2, frameWidth + 1);
    const FramePack::Reader reader (packed.getData(), packed.getSize());
    EXPECT_FALSE (reader.decodeFrame (0).isValid());
}

//==============================================================================
namespace
{
    // Members are set up in declaration order: strip, then its packed bytes, then a reader over
    // those bytes. Reordering them would point the reader at an empty block.
    struct PackedStrip
    {
        juce::Image strip = makeStrip();
        juce::MemoryBlock bytes = FramePack::pack (strip, frameCount);
        FramePack::Reader reader { bytes.getData(), bytes.getSize() };
    };

    // One 23 × 17 ARGB frame: 23 × 4 × 17 = 1564 bytes.
    constexpr size_t frameBytes = (size_t) frameWidth * 4 * frameHeight;
}

TEST (FrameCache, DecodesAFrameOnceAndSharesIt)
{
    PackedStrip s;
    FrameCache cache;
    const auto first = cache.getFrame (s.reader, 5);
    const auto again = cache.getFrame (s.reader, 5);
    EXPECT_EQ (cache.getDecodeCount(), 1);
    // Same pixel data pointer: the second call hands out the cached frame rather than a copy.
    EXPECT_EQ (first.getPixelData(), again.getPixelData());
    EXPECT_EQ (cache.getBytesInUse(), frameBytes);
    EXPECT_FALSE (cache.getFrame (s.reader, frameCount).isValid());
    // The out-of-range call neither decodes nor raises the count.
    EXPECT_EQ (cache.getDecodeCount(), 1) << "an index out of range decodes nothing";
}

TEST (FrameCache, KeepsTheMostRecentlyDrawnFramesWithinItsBudget)
{
    PackedStrip s;
    // Room for exactly three frames.
    FrameCache cache (3 * frameBytes);
    const auto held = cache.getFrame (s.reader, 1);
    // Order of use: 1, 0, 2, 0, 3. Drawing 3 needs a fourth slot, and frame 1 is the least recent,
    // so it is let go, leaving 2, 0 and 3.
    for (int index : { 0, 2, 0, 3 }) // frame 1 is now the least recently drawn
        cache.getFrame (s.reader, index);

    EXPECT_EQ (cache.getFramesKept(), 3);
    EXPECT_LE (cache.getBytesInUse(), 3 * frameBytes);
    const auto decodes = cache.getDecodeCount();
    cache.getFrame (s.reader, 0);
    cache.getFrame (s.reader, 3);
    EXPECT_EQ (cache.getDecodeCount(), decodes) << "recent frames are kept";
    // Frame 1 was let go, so drawing it again decodes it once more.
    cache.getFrame (s.reader, 1);
    EXPECT_EQ (cache.getDecodeCount(), decodes + 1) << "the oldest went first";

    // A frame let go by the cache stays whole for whoever still draws it.
    EXPECT_TRUE (ArtCompare::identical (held, bandsOfWholeStrip (s.strip)[1].createCopy()));
}

TEST (FrameCache, AFrameThatDoesNotDecodeIsTriedOnceAndDrawsNothing)
{
    PackedStrip s;
    putWord (s.bytes, 2, frameWidth + 1);
    // Word 2 changed after the reader was built, so a new reader is needed to see the damaged
    // header.
    s.reader = FramePack::Reader (s.bytes.getData(), s.bytes.getSize());
    FrameCache cache;
    EXPECT_FALSE (cache.getFrame (s.reader, 0).isValid());
    EXPECT_FALSE (cache.getFrame (s.reader, 0).isValid());
    // A failed decode is remembered: the second call does not try again and keeps no bytes.
    EXPECT_EQ (cache.getDecodeCount(), 1);
    EXPECT_EQ (cache.getBytesInUse(), 0u);
}
