#pragma once

#include "editor/SystemGlyphs.h"

#include <juce_graphics/juce_graphics.h>

#include <list>
#include <mutex>
#include <unordered_map>

/** A typeface that draws every character its own face has with that face, and every other one
    with a system font that has it (SystemGlyphs), so names in Japanese, Chinese, Korean or with
    symbols show their characters instead of the face's empty box. JUCE 7 has no fallback of its
    own on Linux, and a Font carries one typeface: putting the fallback inside the typeface gives
    every label, list, text box and layout that uses the font the fallback at once.

    Text is split into runs: the own face's runs go through it unchanged (same glyph numbers,
    kerning and metrics as the face alone); the others take their glyphs from the system at the
    own face's em size, on the same baseline. Ascent, descent and line height stay the own face's.
    A character no font has is drawn by the own face, as before. A system look-up is kept for the
    next paint, up to a fixed number of characters: past it the least recently used go first, so
    a long session over a bank of names in many scripts does not keep every glyph it ever drew.
    Message thread in practice; the cache is locked, so any thread may draw. */
class FallbackTypeface : public juce::Typeface
{
public:
    /** Characters whose system look-up is kept. A few pages of names in Chinese or Japanese use
        a few hundred distinct characters; an outline of one is about a kilobyte. */
    static constexpr size_t defaultCharactersKept = 1024;

    /** A typeface over the font file in memory; the data must outlive it (embedded data does). */
    static juce::Typeface::Ptr create (const void* fontData, size_t fontDataSize,
                                       size_t charactersKept = defaultCharactersKept);

    float getAscent() const override { return face->getAscent(); }
    float getDescent() const override { return face->getDescent(); }
    float getHeightToPointsFactor() const override { return face->getHeightToPointsFactor(); }
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;
    bool isHinted() const override { return face->isHinted(); }

    /** Characters whose look-up is kept now (found glyphs and characters no font has alike). */
    size_t getCharactersKept();
    /** System look-ups made so far: a character looked up again was let go in between. */
    int getLookUpCount();

    /** Glyph numbers of characters drawn by a system font carry this bit. */
    static constexpr int systemGlyphBit = 1 << 30;

private:
    FallbackTypeface (juce::Typeface::Ptr ownFace, FaceFacts facts, size_t charactersKept);

    enum class Source { ownFace, system, invisible };
    Source sourceOf (juce::juce_wchar c, float& advance);
    const SystemGlyphs::Glyph* systemGlyphLocked (juce::juce_wchar c);
    bool needsSplitting (const juce::String& text) const;

    juce::Typeface::Ptr face;
    const FaceFacts facts;

    struct Found
    {
        std::optional<SystemGlyphs::Glyph> glyph; // nothing = no font has it
        std::list<juce::juce_wchar>::iterator recency;
    };

    const size_t maxCharactersKept;
    std::mutex lock;
    std::unique_ptr<SystemGlyphs> system; // made on first need
    std::unordered_map<juce::juce_wchar, Found> found;
    std::list<juce::juce_wchar> recentFirst;
    int lookUpCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FallbackTypeface)
};
