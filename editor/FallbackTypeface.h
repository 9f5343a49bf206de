#pragma once

#include "editor/SystemGlyphs.h"

#include <juce_graphics/juce_graphics.h>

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
    A character no font has is drawn by the own face, as before. Each system look-up happens once
    per character for the typeface's life; painting reads the cache. Message thread in practice;
    the cache is locked, so any thread may draw. */
class FallbackTypeface : public juce::Typeface
{
public:
    /** A typeface over the font file in memory; the data must outlive it (embedded data does). */
    static juce::Typeface::Ptr create (const void* fontData, size_t fontDataSize);

    float getAscent() const override { return face->getAscent(); }
    float getDescent() const override { return face->getDescent(); }
    float getHeightToPointsFactor() const override { return face->getHeightToPointsFactor(); }
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;
    bool isHinted() const override { return face->isHinted(); }

    /** True when the own face draws c (it has c, or nothing else does). */
    bool isDrawnByOwnFace (juce::juce_wchar c);

    /** The face alone, without fallback. */
    juce::Typeface::Ptr getOwnFace() const { return face; }

    /** Glyph numbers of characters drawn by a system font carry this bit. */
    static constexpr int systemGlyphBit = 1 << 30;

private:
    FallbackTypeface (juce::Typeface::Ptr ownFace, FaceFacts facts);

    enum class Source { ownFace, system, invisible };
    Source sourceOf (juce::juce_wchar c, float& advance);
    const SystemGlyphs::Glyph* systemGlyphLocked (juce::juce_wchar c);
    bool needsSplitting (const juce::String& text) const;

    juce::Typeface::Ptr face;
    const FaceFacts facts;

    std::mutex lock;
    std::unique_ptr<SystemGlyphs> system;                                         // made on first need
    std::unordered_map<juce::juce_wchar, std::optional<SystemGlyphs::Glyph>> found; // nothing = no font has it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FallbackTypeface)
};
