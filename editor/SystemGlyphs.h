#pragma once

#include <juce_graphics/juce_graphics.h>

#include <bitset>
#include <memory>
#include <optional>
#include <vector>

/** The code points a font maps to a glyph of its own, as ascending closed ranges. */
class CodePointSet
{
public:
    void add (juce::juce_wchar first, juce::juce_wchar last);
    bool contains (juce::juce_wchar c) const noexcept;
    bool isEmpty() const noexcept { return ranges.empty(); }

private:
    static constexpr juce::juce_wchar directlyIndexed = 256; // Latin-1: most names never leave it
    std::bitset<directlyIndexed> low;
    std::vector<std::pair<juce::juce_wchar, juce::juce_wchar>> ranges;
};

/** What the fallback needs to know of a face read from memory. */
struct FaceFacts
{
    CodePointSet coverage;
    float emHeight = 0.0f;    // one em in the units where ascent + descent = 1 (JUCE's glyph units)
    int openTypeWeight = 400; // OS/2 usWeightClass
    bool italic = false;
};

/** Reads a font file held in memory (FreeType); empty facts when it is not a font. */
FaceFacts describeFace (const void* data, size_t size);

/** Outlines of characters taken from the system's fonts, found through fontconfig: the fonts are
    ranked once, on the first request, for a sans-serif face of the given weight and slant; each
    request then takes the first ranked font whose character set holds the code point and that
    has an outline for it (colour and bitmap-only fonts are passed over: they have nothing to
    fill). Synthetic bold and slant follow fontconfig's verdict for the font. Outlines come in
    the units of the face they stand beside: an em of emHeight, baseline at y = 0, y downwards.

    Not thread-safe: its owner serialises the calls (fontconfig and FreeType are slow enough
    that the owner also caches every answer). */
class SystemGlyphs
{
public:
    struct Glyph
    {
        juce::Path outline;
        float advance = 0.0f;
    };

    SystemGlyphs (int openTypeWeight, bool italic, float emHeight);
    ~SystemGlyphs();

    /** The glyph for c from the best-ranked system font that has one; nothing when none has. */
    std::optional<Glyph> findGlyph (juce::juce_wchar c);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemGlyphs)
};
