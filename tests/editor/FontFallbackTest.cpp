// Characters Inter lacks (Japanese, Chinese, Korean, symbols) come from a system font that has
// them, in the product's fonts; everything Inter has stays exactly Inter. Needs the fonts the
// test dependencies install (tools/install-deps.sh: WenQuanYi Micro Hei, DejaVu).
#include "BinaryData.h"
#include "editor/FallbackTypeface.h"
#include "editor/HLVSFontLookAndFeel.h"
#include "editor/TextFitting.h"

#include <gtest/gtest.h>

namespace
{
    // Pairs the typeface the editor draws with against the embedded Inter file loaded on its own.
    // Every check below compares the two: where Inter lacks a character, the lone face gives its
    // box glyph, so the product face must give something else.
    struct Faces
    {
        juce::Typeface::Ptr product;   // as the editor draws
        juce::Typeface::Ptr interAlone; // the embedded face by itself: a box for what it lacks
    };

    // The typefaces are kept; the shared look-and-feel is let go at once (it must not outlive
    // the later tests' editors as the desktop's default).
    Faces regularFaces()
    {
        return { HLVSFontLookAndFeel::getSharedInstance()->getRegularTypeface(),
                 juce::Typeface::createSystemTypefaceFor (BinaryData::InterMedium_ttf, (size_t) BinaryData::InterMedium_ttfSize) };
    }

    // The bold pair: the shared instance's bold face against the Semi Bold Italic Inter file, the
    // style the look-and-feel test expects for bold fonts.
    Faces boldFaces()
    {
        return { HLVSFontLookAndFeel::getSharedInstance()->getBoldTypeface(),
                 juce::Typeface::createSystemTypefaceFor (BinaryData::InterSemiBoldItalic_ttf,
                                                          (size_t) BinaryData::InterSemiBoldItalic_ttfSize) };
    }

    // What getGlyphPositions fills in. The tests expect one more offset than glyphs, so xOffsets[i
    // + 1] - xOffsets[i] is the advance of glyph i and the last offset is where the string ends.
    struct Placed
    {
        juce::Array<int> glyphs;
        juce::Array<float> xOffsets;
    };

    // Shapes text straight on the typeface with no Font, so the offsets are in the face's own
    // units; the checks below compare them directly with getAscent().
    Placed place (juce::Typeface& face, const juce::String& text)
    {
        Placed placed;
        face.getGlyphPositions (text, placed.glyphs, placed.xOffsets);
        return placed;
    }

    // An empty path means the glyph draws nothing, which is how the variation selector test below
    // tells an invisible glyph.
    juce::Path outlineOf (juce::Typeface& face, int glyph)
    {
        juce::Path path;
        face.getOutlineForGlyph (glyph, path);
        return path;
    }

    // The outline as text, so glyphs from two typefaces can be compared as strings: equal text
    // means the same shape.
    juce::String outlineText (juce::Typeface& face, int glyph)
    {
        return outlineOf (face, glyph).toString();
    }

    // Draws through the same fitting routine the editor uses, at 0.8 of the area's height. The
    // image reaches 40 px right and 20 px below the area's far corner, so ink that runs past the
    // area still lands in the image for inkRightEdge to find.
    juce::Image render (const juce::String& text, juce::Typeface::Ptr face, juce::Rectangle<float> area)
    {
        // Cleared to transparent, so any pixel with alpha above zero was drawn.
        juce::Image image (juce::Image::ARGB, (int) area.getRight() + 40, (int) area.getBottom() + 20, true);
        juce::Graphics g (image);
        TextFitting::drawTextShortenedToFit (g, text, juce::Font (face).withHeight (area.getHeight() * 0.8f), area,
                                             juce::Colours::white, juce::Justification::topLeft);
        return image;
    }

    // The rightmost column holding ink, or -1 for an empty image.
    int inkRightEdge (const juce::Image& image)
    {
        // Walks columns from the right and stops at the first one with any ink, so the result is
        // the largest x that holds a drawn pixel.
        for (int x = image.getWidth(); --x >= 0;)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    return x;
        return -1;
    }

    // Counts exact colour mismatches over a's size; both renders below use the same area, so the
    // two images are the same size.
    int pixelsThatDiffer (const juce::Image& a, const juce::Image& b)
    {
        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return differing;
    }

    // name becomes the test's suffix through the naming lambda at the instantiation; utf8 holds
    // raw UTF-8 bytes that textOf decodes.
    struct ScriptCase
    {
        const char* name;
        const char* utf8;
    };

    juce::String textOf (const ScriptCase& c)
    {
        return juce::String::fromUTF8 (c.utf8);
    }
}

//==============================================================================
class ScriptFallback : public ::testing::TestWithParam<ScriptCase>
{
};

// For each sample, in both weights, every character must get a glyph that has ink, is not Inter's
// box for that character, has a real advance, and fits between ascent and descent.
TEST_P (ScriptFallback, EveryCharacterGetsItsOwnGlyphNotTheBox)
{
    const auto text = textOf (GetParam());
    // Each sample is checked in the regular face first, then the bold one.
    for (const auto& faces : { regularFaces(), boldFaces() })
    {
        const auto placed = place (*faces.product, text);
        // JUCE's length counts characters, not bytes, so the one-character emoji case must also
        // produce exactly one glyph.
        ASSERT_EQ (placed.glyphs.size(), text.length()) << "one glyph per character";
        ASSERT_EQ (placed.xOffsets.size(), text.length() + 1);

        for (int i = 0; i < text.length(); ++i)
        {
            const auto c = text[i];
            // A space has an empty outline in Inter and is Inter's own, so the ink and not-the-box
            // checks would wrongly fail on it.
            if (c == ' ')
                continue;
            // Inter alone shapes just this character; since it lacks it, the glyph it returns is
            // the box the product face must not use.
            const auto box = place (*faces.interAlone, juce::String::charToString (c)).glyphs[0];
            const auto glyph = outlineOf (*faces.product, placed.glyphs[i]);
            // Prefixed to each failure: the code point in at least four hex digits and the style
            // of the product face, so a failure names the character and the weight.
            const auto at = juce::String::formatted ("U+%04X in ", (int) c) + faces.product->getStyle();
            EXPECT_FALSE (glyph.isEmpty()) << at;
            EXPECT_NE (glyph.toString(), outlineText (*faces.interAlone, box)) << at << " is Inter's box";
            // The advance must be over 0.3 of the ascent; for example, with an ascent of 0.9 it
            // must exceed 0.27. A zero or hairline advance would mean the glyph collapses onto its
            // neighbour.
            EXPECT_GT (placed.xOffsets[i + 1] - placed.xOffsets[i], 0.3f * faces.product->getAscent()) << at;

            // On the line, not taller than it: nothing sticks out of a row or the bar.
            const auto bounds = glyph.getBounds();
            // Outlines grow upward into negative y from the baseline at 0, so a top at or below
            // -ascent stays inside the line.
            EXPECT_GE (bounds.getY(), -faces.product->getAscent()) << at;
            EXPECT_LE (bounds.getBottom(), faces.product->getDescent()) << at;
        }
    }
}

// The Korean sample carries a space, which exercises the skip above; the symbol and the emoji are
// single characters.
INSTANTIATE_TEST_SUITE_P (Scripts, ScriptFallback, ::testing::Values (
    ScriptCase { "Japanese", "\xe3\x83\x9c\xe3\x83\xbc\xe3\x82\xab\xe3\x83\xab\xe6\xb8\xa9\xe3\x81\x8b" },     // ボーカル温か
    ScriptCase { "Chinese", "\xe5\x8e\x8b\xe7\xbc\xa9\xe5\x99\xa8\xe9\xa2\x84\xe8\xae\xbe" },                  // 压缩器预设
    ScriptCase { "Korean", "\xeb\xb3\xb4\xec\xbb\xac \xec\x95\x95\xec\xb6\x95\xea\xb8\xb0" },                  // 보컬 압축기
    ScriptCase { "SymbolInterLacks", "\xe2\x8c\x95" },                                                       // ⌕
    ScriptCase { "OutlineEmoji", "\xf0\x9f\x98\x80" }),                                                      // 😀
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST (ScriptFallback, InterKeepsItsOwnCharactersGlyphsAndSpacingAroundOtherScripts)
{
    // "AVATAR 日本 Warm": the pairs AV, VA, TA are kerned in Inter.
    const auto mixed = juce::String::fromUTF8 ("AVATAR \xe6\x97\xa5\xe6\x9c\xac Warm");
    // The first 7 characters of mixed equal before and the last 5 equal after, so each piece can
    // be checked against Inter shaping it alone.
    const juce::String before ("AVATAR "), after (" Warm");
    for (const auto& faces : { regularFaces(), boldFaces() })
    {
        // The whole mixed string goes through the product face at once, so kerning and advances
        // around the ideographs come from one shaping pass.
        const auto placed = place (*faces.product, mixed);
        const auto interBefore = place (*faces.interAlone, before);
        const auto interAfter = place (*faces.interAlone, after);
        ASSERT_EQ (placed.glyphs.size(), mixed.length());

        for (int i = 0; i < before.length(); ++i)
        {
            // Characters Inter has must keep Inter's own glyph numbers, not numbers remapped into
            // the fallback's range.
            EXPECT_EQ (placed.glyphs[i], interBefore.glyphs[i]);
            // before starts at 0 in both shapings, so the absolute offsets must match; a lost or
            // added kern shifts every later offset.
            EXPECT_FLOAT_EQ (placed.xOffsets[i + 1], interBefore.xOffsets[i + 1]) << "kerning kept at " << i;
            // The same number must also give the same shape in the product face, not just the same
            // index.
            EXPECT_EQ (outlineText (*faces.product, placed.glyphs[i]), outlineText (*faces.interAlone, interBefore.glyphs[i]));
        }

        // Index of the space before "Warm": mixed has 7 + 2 + 5 = 14 characters, so start is 9.
        const auto start = mixed.length() - after.length();
        for (int i = 0; i < after.length(); ++i)
        {
            EXPECT_EQ (placed.glyphs[start + i], interAfter.glyphs[i]);
            // Offsets are taken relative to start because the ideographs' width shifts the
            // absolute positions; the tolerance absorbs rounding from the subtraction.
            EXPECT_NEAR (placed.xOffsets[start + i + 1] - placed.xOffsets[start], interAfter.xOffsets[i + 1], 1.0e-5f);
        }

        // Line metrics and Latin widths must equal Inter's, so adding the fallback changes neither
        // row height nor the width of plain Latin text.
        EXPECT_FLOAT_EQ (faces.product->getAscent(), faces.interAlone->getAscent());
        EXPECT_FLOAT_EQ (faces.product->getDescent(), faces.interAlone->getDescent());
        EXPECT_FLOAT_EQ (faces.product->getStringWidth ("Halvessa Warm"), faces.interAlone->getStringWidth ("Halvessa Warm"));
    }
}

// The ideograph's outline height is divided by that of capital H in the same face; the ratio must
// fall between 1.0 and 1.3.
TEST (ScriptFallback, IdeographsMatchInterInSize)
{
    const auto faces = regularFaces();
    const auto ideograph = place (*faces.product, juce::String::fromUTF8 ("\xe6\x97\xa5")).glyphs[0]; // 日
    const auto capital = place (*faces.product, "H").glyphs[0];
    const auto ratio = outlineOf (*faces.product, ideograph).getBounds().getHeight()
                       / outlineOf (*faces.product, capital).getBounds().getHeight();
    // An ideograph fills most of the em; Inter's capitals about 0.73 of it.
    EXPECT_GT (ratio, 1.0f);
    // An upper bound as well, so fallback glyphs cannot be scaled up until they tower over the
    // Latin text around them.
    EXPECT_LT (ratio, 1.3f);
}

// The heart comes first, then the variation selector; the selector must keep its own glyph slot
// but draw nothing and take no width.
TEST (ScriptFallback, AVariationSelectorAfterASymbolShowsNothing)
{
    const auto faces = regularFaces();
    const auto heart = juce::String::fromUTF8 ("\xe2\x9d\xa4\xef\xb8\x8f"); // ❤ U+FE0F, as emoji keyboards type it
    const auto placed = place (*faces.product, heart);
    // Two glyphs for two characters: the selector keeps its place, so glyph indices still line up
    // with character indices.
    ASSERT_EQ (placed.glyphs.size(), 2);
    // Inter has the heart, so the product face must draw it with Inter's outline rather than a
    // fallback one.
    EXPECT_EQ (outlineText (*faces.product, placed.glyphs[0]), outlineText (*faces.interAlone, place (*faces.interAlone, heart).glyphs[0]))
        << "Inter's own heart";
    EXPECT_TRUE (outlineOf (*faces.product, placed.glyphs[1]).isEmpty());
    EXPECT_FLOAT_EQ (placed.xOffsets[2], placed.xOffsets[1]) << "no width either";
}

// Japanese text that must be both measured and shortened with the fallback glyphs, so the measured
// width and the drawn ink agree.
TEST (ScriptFallback, FittingMeasuresAndShortensWhatIsDrawn)
{
    // Three words; the box fits the first two and "...", not the third.
    const auto words = juce::String::fromUTF8 ("\xe3\x83\x9c\xe3\x83\xbc\xe3\x82\xab\xe3\x83\xab "  // ボーカル
                                               "\xe6\xb8\xa9\xe3\x81\x8b\xe3\x81\x84 "             // 温かい
                                               "\xe5\xa3\xb0\xe5\xa3\xb0\xe5\xa3\xb0");            // 声声声
    // The first two words with "..." in place of the third: what shortenTextToFit must return for
    // the area below.
    const auto shortened = juce::String::fromUTF8 ("\xe3\x83\x9c\xe3\x83\xbc\xe3\x82\xab\xe3\x83\xab "
                                                   "\xe6\xb8\xa9\xe3\x81\x8b\xe3\x81\x84...");
    const auto faces = regularFaces();
    const float height = 20.0f;
    // 0.8 of the height, the same ratio render uses, so the measuring and the drawing use the same
    // font size.
    const auto font = juce::Font (faces.product).withHeight (height * 0.8f);
    // Lays the text out in a 10000-wide box so it never wraps, and returns the width of the
    // laid-out text.
    const auto widthOf = [&] (const juce::String& s)
    { return TextFitting::layoutWrappedText (s, font, 10000.0f, juce::Colours::white, juce::Justification::topLeft).getWidth(); };
    // Just wide enough for the shortened text: its width rounded up plus 1 px, starting at x = 4.
    const juce::Rectangle<float> area { 4.0f, 4.0f, std::ceil (widthOf (shortened)) + 1.0f, height };
    // Precondition: the full text must not fit, or nothing would be shortened.
    ASSERT_GT (widthOf (words), area.getWidth());

    EXPECT_EQ (TextFitting::shortenTextToFit (words, font, area, juce::Justification::topLeft), shortened);

    const auto drawn = render (words, faces.product, area);
    const auto boxes = render (words, faces.interAlone, area);
    // The same text drawn with Inter alone shows boxes; over 200 differing pixels means the
    // product face drew different shapes.
    EXPECT_GT (pixelsThatDiffer (drawn, boxes), 200) << "drawn with the script's glyphs, not with boxes";
    // The ink's right edge may not pass area.x plus the measured width, rounded up, plus 1 px.
    EXPECT_LE (inkRightEdge (drawn), (int) std::ceil (area.getX() + widthOf (shortened)) + 1)
        << "the ink stays inside the width the fitting measured";
    // A lower bound too: for example, with a measured width of 150 the ink must reach past x =
    // 139, so the whole shortened text is drawn, not a shorter piece.
    EXPECT_GT (inkRightEdge (drawn), (int) (area.getX() + widthOf (shortened) * 0.9f));
}

//==============================================================================
TEST (FallbackGlyphCache, KeepsNoMoreThanItsBoundAndAGlyphLetGoComesBackTheSame)
{
    // The cache holds at most 48 characters; the counts below are multiples of it.
    constexpr size_t bound = 48;
    // Built from Inter's bytes with the bound; the reference cast on the next line throws
    // std::bad_cast if the result is not a FallbackTypeface.
    const auto face = FallbackTypeface::create (BinaryData::InterMedium_ttf, (size_t) BinaryData::InterMedium_ttfSize, bound);
    auto& fallback = dynamic_cast<FallbackTypeface&> (*face);

    // Ideographs from U+4E00 on: each one a character Inter lacks and the system font has.
    const auto draw = [&] (juce::juce_wchar c)
    {
        // Returns the character's outline text and its advance; xOffsets[1] is the advance because
        // a single glyph starts at 0.
        const auto placed = place (fallback, juce::String::charToString (c));
        return std::make_pair (outlineText (fallback, placed.glyphs[0]), placed.xOffsets[1]);
    };
    constexpr juce::juce_wchar first = 0x4e00;
    const auto firstDrawn = draw (first);
    ASSERT_FALSE (firstDrawn.first.isEmpty());
    // The first draw of a new character is one look-up.
    EXPECT_EQ (fallback.getLookUpCount(), 1);

    // Drawn again while others come and go within the bound, it is never looked up again.
    for (juce::juce_wchar c = first + 1; c < first + (juce::juce_wchar) bound; ++c)
    {
        // Each new character is followed by a draw of the first, which makes the first the most
        // recent again; 47 new characters give 1 + 47 = 48 look-ups, the bound.
        draw (c);
        draw (first);
    }
    EXPECT_EQ (fallback.getLookUpCount(), (int) bound) << "the one drawn last stays";
    // 48 distinct characters drawn, none let go yet, so exactly the bound is kept.
    EXPECT_EQ (fallback.getCharactersKept(), bound);

    // Three times the bound of other characters: the cache stays within it.
    for (juce::juce_wchar c = first + (juce::juce_wchar) bound; c < first + (juce::juce_wchar) (4 * bound); ++c)
    {
        // 144 more new characters, each a look-up: 48 + 144 = 192, four times the bound.
        draw (c);
        ASSERT_LE (fallback.getCharactersKept(), bound);
    }
    EXPECT_EQ (fallback.getLookUpCount(), (int) (4 * bound));

    // The first character was let go; drawn again it is looked up once more, the same glyph.
    const auto lookUps = fallback.getLookUpCount();
    // The first was not drawn during those 144, so it has been let go by now.
    const auto drawnAgain = draw (first);
    EXPECT_EQ (fallback.getLookUpCount(), lookUps + 1);
    EXPECT_EQ (drawnAgain.first, firstDrawn.first) << "the same outline";
    EXPECT_FLOAT_EQ (drawnAgain.second, firstDrawn.second) << "the same advance";
    EXPECT_LE (fallback.getCharactersKept(), bound);
}
