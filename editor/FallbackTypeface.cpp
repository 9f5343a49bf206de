#include "editor/FallbackTypeface.h"

#include "core/storage/CodePoints.h"

namespace
{
    // Line breaks and tabs are laid out by the own face's rules and never drawn.
    bool isControl (juce::juce_wchar c)
    {
        return c < 0x20 || (c >= 0x7f && c < 0xa0);
    }
}

juce::Typeface::Ptr FallbackTypeface::create (const void* fontData, size_t fontDataSize, size_t charactersKept)
{
    auto ownFace = juce::Typeface::createSystemTypefaceFor (fontData, fontDataSize);
    return new FallbackTypeface (ownFace, describeFace (fontData, fontDataSize), charactersKept);
}

FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr ownFace, FaceFacts factsToUse, size_t charactersKept)
    : juce::Typeface (ownFace->getName(), ownFace->getStyle()),
      face (std::move (ownFace)),
      facts (std::move (factsToUse)),
      maxCharactersKept (juce::jmax ((size_t) 1, charactersKept))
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
    // Joiners and variation selectors must show nothing rather than a box, so an emoji typed
    // with U+FE0F shows no box behind it.
    if (CodePoints::isDefaultIgnorable (c))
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
    if (known != found.end())
    {
        recentFirst.splice (recentFirst.begin(), recentFirst, known->second.recency);
    }
    else
    {
        if (system == nullptr)
            system = std::make_unique<SystemGlyphs> (facts.openTypeWeight, facts.italic, facts.emHeight);
        ++lookUpCount;
        recentFirst.push_front (c);
        known = found.emplace (c, Found { system->findGlyph (c), recentFirst.begin() }).first;

        // The character just looked up is the most recent: it stays, and the pointer below
        // stays valid while the caller holds the lock.
        while (found.size() > maxCharactersKept)
        {
            found.erase (recentFirst.back());
            recentFirst.pop_back();
        }
    }
    return known->second.glyph.has_value() ? &*known->second.glyph : nullptr;
}

size_t FallbackTypeface::getCharactersKept()
{
    const std::lock_guard<std::mutex> guard (lock);
    return found.size();
}

int FallbackTypeface::getLookUpCount()
{
    const std::lock_guard<std::mutex> guard (lock);
    return lookUpCount;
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
    if (CodePoints::isDefaultIgnorable (c))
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
