/*
 * Gives a glyph fallback two things. describeFace reads a font held in memory with FreeType and
 * reports its covered code points, em height, weight and italic flag. SystemGlyphs builds a
 * fontconfig request in its constructor and ranks the installed fonts on the first findGlyph. It
 * opens a candidate's file only the first time that font's charset claims a requested character,
 * and turns the FreeType outline into a juce::Path through OutlineSink. FreeType and fontconfig
 * handles sit in unique_ptrs whose closers free them.
 */
#include "editor/SystemGlyphs.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

namespace
{
    // Unscaled and unhinted, as JUCE loads its own faces, so both kinds of glyph scale alike.
    constexpr FT_Int32 outlineLoadFlags = FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM
                                          | FT_LOAD_NO_HINTING;
    // FreeType's and cairo's synthetic bold: strokes widened by 1/24 em.
    constexpr FT_Pos emboldenDivisor = 24;

    // Deleters that let unique_ptr free each handle through its own library's release call.
    struct LibraryCloser { void operator() (FT_Library l) const { FT_Done_FreeType (l); } };
    struct FaceCloser { void operator() (FT_Face f) const { FT_Done_Face (f); } };
    struct PatternCloser { void operator() (FcPattern* p) const { FcPatternDestroy (p); } };
    struct FontSetCloser { void operator() (FcFontSet* s) const { FcFontSetDestroy (s); } };
    using LibraryPtr = std::unique_ptr<FT_LibraryRec_, LibraryCloser>;
    using FacePtr = std::unique_ptr<FT_FaceRec_, FaceCloser>;
    using PatternPtr = std::unique_ptr<FcPattern, PatternCloser>;
    using FontSetPtr = std::unique_ptr<FcFontSet, FontSetCloser>;

    // An empty pointer means FreeType could not start; each caller checks for it.
    LibraryPtr openLibrary()
    {
        FT_Library library = nullptr;
        if (FT_Init_FreeType (&library) != 0)
            return {};
        return LibraryPtr (library);
    }

    // Font units to JUCE glyph units: scaled, sheared by the font's matrix, y flipped.
    struct OutlineSink
    {
        juce::Path path;
        FcMatrix matrix;
        float scale = 1.0f;

        // Applies the font's matrix, then the scale, and negates y because FreeType's y runs up.
        // Example: units_per_EM 1000 and emHeight 0.8 give scale 0.0008, so (500, 700) under the
        // identity maps to (0.4, -0.56).
        juce::Point<float> map (const FT_Vector* v) const
        {
            const auto x = (double) v->x, y = (double) v->y;
            return { (float) (matrix.xx * x + matrix.xy * y) * scale, -(float) (matrix.yx * x + matrix.yy * y) * scale };
        }

        static OutlineSink& of (void* user) { return *static_cast<OutlineSink*> (user); }

        static int moveTo (const FT_Vector* to, void* user)
        {
            auto& sink = of (user);
            // Each new contour closes the previous one.
            if (! sink.path.isEmpty())
                sink.path.closeSubPath();
            sink.path.startNewSubPath (sink.map (to));
            // Returning 0 lets FreeType go on decomposing.
            return 0;
        }

        static int lineTo (const FT_Vector* to, void* user)
        {
            auto& sink = of (user);
            sink.path.lineTo (sink.map (to));
            return 0;
        }

        static int conicTo (const FT_Vector* control, const FT_Vector* to, void* user)
        {
            auto& sink = of (user);
            // A FreeType conic segment is a quadratic Bézier.
            sink.path.quadraticTo (sink.map (control), sink.map (to));
            return 0;
        }

        static int cubicTo (const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
        {
            auto& sink = of (user);
            sink.path.cubicTo (sink.map (control1), sink.map (control2), sink.map (to));
            return 0;
        }
    };

    // Gives otherwise when the pattern does not hold the property.
    bool patternBool (const FcPattern* pattern, const char* object, bool otherwise)
    {
        FcBool value = FcFalse;
        return FcPatternGetBool (pattern, object, 0, &value) == FcResultMatch ? value != FcFalse : otherwise;
    }
}

//==============================================================================
void CodePointSet::add (juce::juce_wchar first, juce::juce_wchar last)
{
    // Code points below 256 also go into the bitset, with negative starts clamped to 0, so
    // contains never searches for them.
    for (auto c = std::max (first, (juce::juce_wchar) 0); c <= last && c < directlyIndexed; ++c)
        low.set ((size_t) c);

    // Callers add in ascending order; joining neighbours keeps the search short.
    if (! ranges.empty() && ranges.back().second + 1 >= first)
        ranges.back().second = std::max (ranges.back().second, last);
    else
        ranges.emplace_back (first, last);
}

bool CodePointSet::contains (juce::juce_wchar c) const noexcept
{
    if ((juce::uint32) c < (juce::uint32) directlyIndexed)
        return low.test ((size_t) c);
    // The first range starting after c is found, and only the range before it can hold c. Example
    // with ranges (1024, 1279) and (1536, 1791): c = 1300 lands before (1536, 1791), and 1300 >
    // 1279, so the answer is false.
    const auto after = std::upper_bound (ranges.begin(), ranges.end(), c,
                                         [] (juce::juce_wchar value, const auto& range) { return value < range.first; });
    return after != ranges.begin() && c <= std::prev (after)->second;
}

FaceFacts describeFace (const void* data, size_t size)
{
    FaceFacts facts;
    const auto library = openLibrary();
    FT_Face rawFace = nullptr;
    // Failure returns default facts, whose empty coverage marks the data as not a font.
    if (library == nullptr
        || FT_New_Memory_Face (library.get(), static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &rawFace) != 0)
        return facts;
    // Declared after library, so the face is closed before the library.
    const FacePtr face (rawFace);
    FT_Select_Charmap (face.get(), FT_ENCODING_UNICODE);

    FT_UInt glyphIndex = 0;
    // Each mapped character is added alone. The Unicode charmap is walked in ascending order, so
    // runs of neighbours merge into single ranges.
    for (auto c = FT_Get_First_Char (face.get(), &glyphIndex); glyphIndex != 0;
         c = FT_Get_Next_Char (face.get(), c, &glyphIndex))
        facts.coverage.add ((juce::juce_wchar) c, (juce::juce_wchar) c);

    // The descender is negative, so this divides by the full height. Example: 2048 / (1854 + 434)
    // gives about 0.895.
    if (face->ascender - face->descender > 0)
        facts.emHeight = (float) face->units_per_EM / (float) (face->ascender - face->descender);
    // Without an OS/2 table the weight stays 400.
    if (const auto* os2 = static_cast<const TT_OS2*> (FT_Get_Sfnt_Table (face.get(), FT_SFNT_OS2)))
        facts.openTypeWeight = os2->usWeightClass;
    facts.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    return facts;
}

//==============================================================================
struct SystemGlyphs::Impl
{
    // One ranked font; its file is opened the first time it is asked for a glyph.
    struct Candidate
    {
        // The pointer is valid only while rankedFonts lives.
        FcPattern* font = nullptr; // owned by the ranked set
        bool opened = false;
        FacePtr face;
        FcMatrix matrix {};
        bool embolden = false;
    };

    // Declared before the faces it makes, so it goes after them.
    LibraryPtr library;
    PatternPtr request;
    float emHeight = 0.0f;
    bool ranked = false;
    FontSetPtr rankedFonts;
    std::vector<Candidate> candidates;

    void rank()
    {
        // Set first, so a failed ranking is not retried on every request.
        ranked = true;
        library = openLibrary();
        if (library == nullptr || request == nullptr)
            return;

        FcResult result = FcResultNoMatch;
        // FcFalse keeps the whole sorted list rather than trimming it, so less likely fonts stay
        // as late fallbacks.
        rankedFonts.reset (FcFontSort (nullptr, request.get(), FcFalse, nullptr, &result));
        if (rankedFonts == nullptr)
            return;

        for (int i = 0; i < rankedFonts->nfont; ++i)
        {
            auto* font = rankedFonts->fonts[i];
            // Only outline fonts that are not colour fonts are kept, since they have outlines to
            // fill.
            if (patternBool (font, FC_OUTLINE, true) && ! patternBool (font, FC_COLOR, false))
            {
                candidates.emplace_back();
                candidates.back().font = font;
            }
        }
    }

    void open (Candidate& candidate)
    {
        // Marked first, so a file that fails to open leaves face null and is never retried.
        candidate.opened = true;
        // Merging the request with the font yields the file, face index, matrix and embolden
        // verdict used to render it.
        const PatternPtr prepared (FcFontRenderPrepare (nullptr, request.get(), candidate.font));
        FcChar8* file = nullptr;
        int index = 0;
        if (prepared == nullptr || FcPatternGetString (prepared.get(), FC_FILE, 0, &file) != FcResultMatch)
            return;
        FcPatternGetInteger (prepared.get(), FC_INDEX, 0, &index);

        FT_Face rawFace = nullptr;
        if (FT_New_Face (library.get(), reinterpret_cast<const char*> (file), index, &rawFace) != 0)
            return;
        candidate.face.reset (rawFace);
        FT_Select_Charmap (rawFace, FT_ENCODING_UNICODE);

        // Fonts without a matrix keep the identity.
        FcMatrixInit (&candidate.matrix);
        FcMatrix* matrix = nullptr;
        if (FcPatternGetMatrix (prepared.get(), FC_MATRIX, 0, &matrix) == FcResultMatch && matrix != nullptr)
            candidate.matrix = *matrix;
        candidate.embolden = patternBool (prepared.get(), FC_EMBOLDEN, false);
    }

    std::optional<Glyph> glyphFrom (Candidate& candidate, juce::juce_wchar c)
    {
        auto* face = candidate.face.get();
        const auto glyphIndex = FT_Get_Char_Index (face, (FT_ULong) c);
        // Index 0 is the missing glyph. A zero units_per_EM would divide by zero below, and
        // non-outline glyphs have nothing to decompose.
        if (glyphIndex == 0 || face->units_per_EM == 0
            || FT_Load_Glyph (face, glyphIndex, outlineLoadFlags) != 0
            || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return {};

        FT_Pos widening = 0;
        if (candidate.embolden)
        {
            // Example: units_per_EM 2048 widens strokes by 85 units, and that widening is added to
            // the advance too.
            widening = face->units_per_EM / emboldenDivisor;
            FT_Outline_Embolden (&face->glyph->outline, widening);
        }

        OutlineSink sink;
        sink.matrix = candidate.matrix;
        sink.scale = emHeight / (float) face->units_per_EM;
        const FT_Outline_Funcs funcs { OutlineSink::moveTo, OutlineSink::lineTo, OutlineSink::conicTo,
                                       OutlineSink::cubicTo, 0, 0 };
        if (FT_Outline_Decompose (&face->glyph->outline, &funcs, &sink) != 0)
            return {};
        if (! sink.path.isEmpty())
            sink.path.closeSubPath();

        // Example: advance 600, matrix xx 1 and scale 0.0008 give 0.48 em-relative units.
        const auto advance = (float) (face->glyph->metrics.horiAdvance + widening) * (float) candidate.matrix.xx * sink.scale;
        return Glyph { std::move (sink.path), advance };
    }
};

SystemGlyphs::SystemGlyphs (int openTypeWeight, bool italic, float emHeight)
    : impl (std::make_unique<Impl>())
{
    impl->emHeight = emHeight;
    // If the pattern cannot be made, request stays null and rank finds no candidates, so findGlyph
    // always returns nothing.
    impl->request.reset (FcPatternCreate());
    if (impl->request == nullptr)
        return;
    FcPatternAddString (impl->request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*> ("sans-serif"));
    // The OpenType weight is converted to fontconfig's own weight scale.
    FcPatternAddInteger (impl->request.get(), FC_WEIGHT, FcWeightFromOpenType (openTypeWeight));
    FcPatternAddInteger (impl->request.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions fill in configured and default properties that fontconfig needs before it
    // can sort.
    FcConfigSubstitute (nullptr, impl->request.get(), FcMatchPattern);
    FcDefaultSubstitute (impl->request.get());
}

SystemGlyphs::~SystemGlyphs() = default;

std::optional<SystemGlyphs::Glyph> SystemGlyphs::findGlyph (juce::juce_wchar c)
{
    if (! impl->ranked)
        impl->rank();

    for (auto& candidate : impl->candidates)
    {
        FcCharSet* charset = nullptr;
        // The charset is checked before opening, so files are read only for fonts that claim c.
        if (FcPatternGetCharSet (candidate.font, FC_CHARSET, 0, &charset) != FcResultMatch
            || ! FcCharSetHasChar (charset, (FcChar32) c))
            continue;
        if (! candidate.opened)
            impl->open (candidate);
        // A font whose file failed to open is passed over.
        if (candidate.face == nullptr)
            continue;
        if (auto glyph = impl->glyphFrom (candidate, c))
            return glyph;
    }
    return {};
}
