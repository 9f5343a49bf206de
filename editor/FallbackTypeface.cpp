#include "editor/FallbackTypeface.h"

namespace
{
    // Line breaks and tabs are laid out by the own face's rules and never drawn.
    bool isControl (juce::juce_wchar c)
    {
        return c < 0x20 || (c >= 0x7f && c < 0xa0);
    }

    // Unicode's default-ignorable code points (joiners, variation selectors, fillers): they shape
    // their neighbours, and a font that cannot use them must show nothing rather than a box, so
    // an emoji typed with U+FE0F shows no box behind it.
    bool isDefaultIgnorable (juce::juce_wchar c)
    {
        const auto in = [c] (juce::juce_wchar first, juce::juce_wchar last) { return c >= first && c <= last; };
        return c == 0x00ad || c == 0x034f || c == 0x061c || in (0x115f, 0x1160) || in (0x17b4, 0x17b5)
            || in (0x180b, 0x180f) || in (0x200b, 0x200f) || in (0x202a, 0x202e) || in (0x2060, 0x206f)
            || c == 0x3164 || in (0xfe00, 0xfe0f) || c == 0xfeff || c == 0xffa0 || in (0xfff0, 0xfff8)
            || in (0x1bca0, 0x1bca3) || in (0x1d173, 0x1d17a) || in (0xe0000, 0xe0fff);
    }
}

juce::Typeface::Ptr FallbackTypeface::create (const void* fontData, size_t fontDataSize)
{
    auto ownFace = juce::Typeface::createSystemTypefaceFor (fontData, fontDataSize);
    return new FallbackTypeface (ownFace, describeFace (fontData, fontDataSize));
}

FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr ownFace, FaceFacts factsToUse)
    : juce::Typeface (ownFace->getName(), ownFace->getStyle()),
      face (std::move (ownFace)),
      facts (std::move (factsToUse))
{
}

bool FallbackTypeface::needsSplitting (const juce::String& text) const
{
    // Without knowing the face's characters there is nothing to split by.
    if (facts.coverage.isEmpty() || facts.emHeight <= 0.0f)
        return false;
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto c = t.getAndAdvance();
        if (! isControl (c) && ! facts.coverage.contains (c))
            return true;
    }
    return false;
}

FallbackTypeface::Source FallbackTypeface::sourceOf (juce::juce_wchar c, float& advance)
{
    advance = 0.0f;
    if (isControl (c) || facts.coverage.contains (c))
        return Source::ownFace;
    if (isDefaultIgnorable (c))
        return Source::invisible;

    const std::lock_guard<std::mutex> guard (lock);
    if (const auto* glyph = systemGlyphLocked (c))
    {
        advance = glyph->advance;
        return Source::system;
    }
    return Source::ownFace;
}

const SystemGlyphs::Glyph* FallbackTypeface::systemGlyphLocked (juce::juce_wchar c)
{
    auto known = found.find (c);
    if (known == found.end())
    {
        if (system == nullptr)
            system = std::make_unique<SystemGlyphs> (facts.openTypeWeight, facts.italic, facts.emHeight);
        known = found.emplace (c, system->findGlyph (c)).first;
    }
    // Elements of an unordered_map stay where they are when it grows.
    return known->second.has_value() ? &*known->second : nullptr;
}

bool FallbackTypeface::isDrawnByOwnFace (juce::juce_wchar c)
{
    float advance = 0.0f;
    return sourceOf (c, advance) == Source::ownFace;
}

void FallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    if (! needsSplitting (text))
    {
        face->getGlyphPositions (text, glyphs, xOffsets);
        return;
    }

    // One glyph per character, as the layouts expect; offsets start at 0 and end at the width.
    xOffsets.add (0.0f);
    float x = 0.0f;
    juce::Array<int> runGlyphs;
    juce::Array<float> runOffsets;
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto runStart = t;
        float advance = 0.0f;
        if (sourceOf (*t, advance) != Source::ownFace)
        {
            glyphs.add ((int) t.getAndAdvance() | systemGlyphBit);
            x += advance;
            xOffsets.add (x);
            continue;
        }

        while (! t.isEmpty() && sourceOf (*t, advance) == Source::ownFace)
            ++t;
        runGlyphs.clearQuick();
        runOffsets.clearQuick();
        face->getGlyphPositions (juce::String (runStart, t), runGlyphs, runOffsets);
        glyphs.addArray (runGlyphs);
        for (int i = 1; i < runOffsets.size(); ++i)
            xOffsets.add (x + runOffsets.getUnchecked (i));
        x += runOffsets.isEmpty() ? 0.0f : runOffsets.getLast();
    }
}

float FallbackTypeface::getStringWidth (const juce::String& text)
{
    if (! needsSplitting (text))
        return face->getStringWidth (text);

    juce::Array<int> glyphs;
    juce::Array<float> xOffsets;
    getGlyphPositions (text, glyphs, xOffsets);
    return xOffsets.isEmpty() ? 0.0f : xOffsets.getLast();
}

bool FallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    if ((glyphNumber & systemGlyphBit) == 0)
        return face->getOutlineForGlyph (glyphNumber, path);

    const auto c = (juce::juce_wchar) (glyphNumber & ~systemGlyphBit);
    path.clear();
    if (isDefaultIgnorable (c))
        return true;

    const std::lock_guard<std::mutex> guard (lock);
    if (const auto* glyph = systemGlyphLocked (c))
    {
        path = glyph->outline;
        return true;
    }
    return false;
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform,
                                                         float fontHeight)
{
    if ((glyphNumber & systemGlyphBit) == 0)
        return face->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);

    // Unhinted, as the own face's glyphs are: the vertical hinting of the base class is tuned
    // to Latin letters and would bend these.
    juce::Path path;
    if (! getOutlineForGlyph (glyphNumber, path) || path.isEmpty())
        return nullptr;
    return new juce::EdgeTable (path.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1, 0),
                                path, transform);
}
