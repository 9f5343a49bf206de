// Fitting help texts to one line and shortening a text to its box, in the embedded face the
// editor uses.
#include "editor/HLVSFontLookAndFeel.h"
#include "editor/TextFitting.h"
#include "support/HangBound.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
    // Returns a font from the regular typeface of the shared look-and-feel at the given height.
    juce::Font interAt (float height)
    {
        // The font keeps its typeface; the shared look-and-feel is let go at once. Held for
        // good it would outlive every editor of the later tests and stay the desktop's default.
        return juce::Font (HLVSFontLookAndFeel::getSharedInstance()->getRegularTypeface()).withHeight (height);
    }

    // Laying the text out 10000 wide keeps it on one line, so the width is the text's natural
    // width. Adding 1 to it gives a box just wide enough.
    float widthOf (const juce::String& text, float height)
    {
        return TextFitting::layoutWrappedText (text, interAt (height), 10000.0f, juce::Colours::white,
                                               juce::Justification::topLeft).getWidth();
    }

    // area is the box the texts must fit, and texts is the list that must all fit on one line at
    // the found height.
    struct FitCase
    {
        const char* name;
        juce::Rectangle<float> area;
        juce::StringArray texts;
    };
}

class FittingHeight : public ::testing::TestWithParam<FitCase>
{
};

// The found height must lie between 1 and the box height, and every text must fit at it. When it
// is below the box height, 0.05 more must fail, so the search leaves at most 0.05 unused.
TEST_P (FittingHeight, FitsAndAFractionMoreDoesNot)
{
    const auto& c = GetParam();
    const auto h = TextFitting::findFittingFontHeight (c.area, c.texts, interAt (10.0f));

    EXPECT_GE (h, 1.0f);
    EXPECT_LE (h, c.area.getHeight());
    EXPECT_TRUE (TextFitting::allTextsFitOneLine (c.texts, interAt (h), c.area)) << h;
    // At the full height there is no larger height to test.
    if (h < c.area.getHeight())
    {
        EXPECT_FALSE (TextFitting::allTextsFitOneLine (c.texts, interAt (h + 0.05f), c.area)) << h;
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, FittingHeight, ::testing::Values (
    FitCase { "LongHelpTexts", { 16.0f, 555.5f, 253.0f, 18.0f },
              { "Attack: how fast the compressor reacts to a rising level",
                "Ratio: how strongly levels above the threshold are reduced, from gentle to limiting",
                "Mix" } },
    FitCase { "OneLongWord", { 0.0f, 0.0f, 60.0f, 30.0f }, { "Supercalifragilistic" } },
    FitCase { "TallNarrowBox", { 0.0f, 0.0f, 40.0f, 200.0f }, { "IN", "OUT" } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// Short texts that fit at 18 get exactly 18. An empty list also gets 18, since there is no text to
// fail.
TEST (FittingHeight, TextsThatFitAtTheFullHeightGetExactlyIt)
{
    const juce::Rectangle<float> area { 16.0f, 555.5f, 253.0f, 18.0f };
    EXPECT_EQ (TextFitting::findFittingFontHeight (area, { "Mix", "Out" }, interAt (5.0f)), 18.0f);
    EXPECT_EQ (TextFitting::findFittingFontHeight (area, {}, interAt (5.0f)), 18.0f);
}

// A box 3 pixels wide fits not even one letter, so the result is the lower bound, 1.
TEST (FittingHeight, NothingFitsGivesTheSmallestHeight)
{
    EXPECT_EQ (TextFitting::findFittingFontHeight ({ 0.0f, 0.0f, 3.0f, 18.0f }, { "Threshold" }, interAt (12.0f)), 1.0f);
}

// The box is the natural width of "Gain Reduction" plus one pixel. That text fits, a longer text
// wraps onto a second line, and a single word wider than the box spills.
TEST (OneLineFit, AWrappedOrTooWideTextDoesNotFit)
{
    const juce::Rectangle<float> area { 0.0f, 0.0f, widthOf ("Gain Reduction", 14.0f) + 1.0f, 40.0f };
    EXPECT_TRUE (TextFitting::allTextsFitOneLine ({ "Gain Reduction" }, interAt (14.0f), area));
    EXPECT_FALSE (TextFitting::allTextsFitOneLine ({ "Gain Reduction", "Gain Reduction meter" }, interAt (14.0f), area))
        << "the second text wraps";
    EXPECT_FALSE (TextFitting::allTextsFitOneLine ({ "GainReductionMeter" }, interAt (14.0f), area))
        << "one word wider than the box";
}

// Even with centred justification, the layout's box starts at x = 0, and its width and height are
// the union of its line bounds.
TEST (WrappedLayout, StartsAtTheLeftEdgeAndMeasuresItsLines)
{
    const auto layout = TextFitting::layoutWrappedText ("centred text on two lines", interAt (14.0f), 100.0f,
                                                        juce::Colours::white, juce::Justification::centredTop);
    ASSERT_EQ (layout.getNumLines(), 2);
    auto box = layout.getLine (0).getLineBounds();
    for (int i = 1; i < layout.getNumLines(); ++i)
        box = box.getUnion (layout.getLine (i).getLineBounds());
    EXPECT_NEAR (box.getX(), 0.0f, 0.001f);
    EXPECT_NEAR (layout.getWidth(), box.getWidth(), 0.001f);
    EXPECT_NEAR (layout.getHeight(), box.getHeight(), 0.001f);

    // An empty text lays out as 0 x 0.
    const auto empty = TextFitting::layoutWrappedText ({}, interAt (14.0f), 100.0f, juce::Colours::white, juce::Justification::topLeft);
    EXPECT_EQ (empty.getWidth(), 0.0f);
    EXPECT_EQ (empty.getHeight(), 0.0f);
}

namespace
{
    // widthFrom sets only the width of the box. expected is the exact result for text in that box.
    struct ShortenCase
    {
        const char* name;
        juce::String text;
        juce::String widthFrom; // the box is one line high and just wider than this text
        juce::String expected;
    };
}

class Shortening : public ::testing::TestWithParam<ShortenCase>
{
};

// The box is one line high plus 0.5, so a second line never fits and only words can be dropped or
// cut.
TEST_P (Shortening, DropsWordsFromTheEndUntilItFits)
{
    const auto& c = GetParam();
    constexpr float height = 14.0f;
    // "Mg" has both a capital and a descender, which gives the height of one full line.
    const auto lineHeight = TextFitting::layoutWrappedText ("Mg", interAt (height), 1000.0f, juce::Colours::white,
                                                            juce::Justification::topLeft).getHeight();
    const juce::Rectangle<float> area { 5.0f, 5.0f, widthOf (c.widthFrom, height) + 1.0f, lineHeight + 0.5f };
    EXPECT_EQ (TextFitting::shortenTextToFit (c.text, interAt (height), area, juce::Justification::topLeft), c.expected);
}

// Each box is just wider than the expected text, so the expected text is the longest result that
// fits. BlanksCollapse shows that runs of blanks are reduced to one before measuring.
INSTANTIATE_TEST_SUITE_P (Cases, Shortening, ::testing::Values (
    ShortenCase { "Fits", "Soft knee", "Soft knee", "Soft knee" },
    ShortenCase { "ThirdWordDropped", "Attack Release Ratio", "Attack Release...", "Attack Release..." },
    ShortenCase { "ManyWordsDropped", "Attack Release Ratio Knee Range Mix", "Attack Release...", "Attack Release..." },
    ShortenCase { "BlanksCollapse", "Attack   Release  Ratio", "Attack Release...", "Attack Release..." },
    ShortenCase { "SingleLongWordCutToTheWidth", "Supercalifragilisticexpialidocious", "Supercal...", "Supercal..." },
    ShortenCase { "FirstWordCutWhenNotEvenItFits", "Supercalifragilistic expialidocious", "Supercal...", "Supercal..." },
    ShortenCase { "WordTooLongForAnyLineFillsTheLine", "Soft Supercalifragilisticexpialidocious", "Soft Supercal...", "Soft Supercal..." }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// A 30-high font is drawn into a box 10 high spanning y 45 to 55. The scan records the topmost,
// bottommost and leftmost pixels with alpha above 128.
TEST (ShortenedDrawing, CentresTheTextOnTheBoxWithoutClippingIt)
{
    juce::Image image (juce::Image::ARGB, 300, 100, true);
    {
        juce::Graphics g (image);
        // A box 10 high for a 30-high font: the text sticks out above and below.
        TextFitting::drawTextShortenedToFit (g, "HHH", interAt (30.0f), { 20.0f, 45.0f, 200.0f, 10.0f },
                                             juce::Colours::white, juce::Justification::topLeft);
    }
    int top = -1, bottom = -1, left = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 128)
            {
                if (top < 0) top = y;
                bottom = y;
                left = left < 0 ? x : juce::jmin (left, x);
            }
    ASSERT_GE (top, 0) << "nothing drawn";
    EXPECT_LT (top, 45) << "drawn above the box, not clipped";
    EXPECT_GT (bottom, 55) << "drawn below the box, not clipped";
    EXPECT_NEAR (left, 20, 4) << "starts at the box's left edge";
}

//==============================================================================
namespace
{
    // A single ellipsis character, the mark that cut names and words end with.
    const juce::String ellipsis = juce::String::charToString (StatusMessage::ellipsis);

    // Measures the wrapped height of a text at the given width.
    float heightOf (const juce::String& text, const juce::Font& font, float width)
    {
        return TextFitting::layoutWrappedText (text, font, width, juce::Colours::white, juce::Justification::topLeft).getHeight();
    }

    /** "Skipped <name> - could not read that file." with the name marked. */
    StatusMessage skipped (const juce::String& name)
    {
        return "Skipped " + StatusMessage::ofQuotedName (name) + " - could not read that file.";
    }

}

// PrintTo gives each case its title in the test output, instead of a dump of the long name.
struct NameFitCase
{
    const char* title;
    juce::String name;

    friend void PrintTo (const NameFitCase& c, std::ostream* out) { *out << c.title; }
};

class NameFit : public ::testing::TestWithParam<NameFitCase> {};

// The message must keep its fixed words, gain an ellipsis, and fit 253 wide within two lines. A
// search over every kept length then shows the name was cut no more than needed.
TEST_P (NameFit, ShortensTheNameAsLittleAsItTakesAndKeepsTheFixedWords)
{
    const auto message = skipped (GetParam().name);
    const auto font = interAt (13.5f);
    constexpr float width = 253.0f;
    // Two lines at a 13.5 font are 27 high.
    const auto twoLines = 2.0f * font.getHeight();

    const auto shown = TextFitting::shortenNameToFit (message, font, width, twoLines);
    EXPECT_TRUE (shown.startsWith ("Skipped \"")) << shown;
    EXPECT_TRUE (shown.endsWith ("\" - could not read that file.")) << shown;
    EXPECT_TRUE (shown.contains (ellipsis)) << shown;
    const auto layout = TextFitting::layoutWrappedText (shown, font, width, juce::Colours::white, juce::Justification::topLeft);
    EXPECT_LE (layout.getHeight(), twoLines + 0.01f);
    EXPECT_LE (layout.getWidth(), width + 0.01f);

    // The most of the name that fits, tried one length after another: no more was cut.
    const auto fits = [&] (const juce::String& text)
    {
        const auto l = TextFitting::layoutWrappedText (text, font, width, juce::Colours::white, juce::Justification::topLeft);
        return l.getHeight() <= twoLines + 0.01f && l.getWidth() <= width + 0.01f;
    };
    int longestFitting = 0;
    // Every kept length from 1 to one less than the full name is tried, and the last that fits is
    // remembered. If none fits, the expected result is the name shortened to 0.
    for (int kept = 1; kept < message.getNameLength(); ++kept)
        if (fits (message.withNameShortenedTo (kept)))
            longestFitting = kept;
    EXPECT_EQ (shown, message.withNameShortenedTo (longestFitting));
}

// The names are far too long for the box. The first is 219 characters with blanks, the second is
// 221 characters with no blank, and the third is 70 Japanese characters.
INSTANTIATE_TEST_SUITE_P (Names, NameFit, ::testing::Values (
    NameFitCase { "WithBlanks", juce::String::repeatedString ("Lead Vocal Bus Glue ", 11).trim() },
    NameFitCase { "OneWordThatCannotWrap", juce::String::repeatedString ("LeadVocalBusGlue_", 13) },
    NameFitCase { "Japanese", juce::String::repeatedString (TestHelpers::utf8 ("夜明けのボーカルバス"), 7) }),
    [] (const auto& nameCase) { return std::string (nameCase.param.title); });

// A message that already fits comes back unchanged. A text with no marked name also comes back
// whole, even when it is too tall for one line, because only a name may be cut.
TEST (NameFitting, AMessageThatFitsOrNamesNothingIsLeftWhole)
{
    const auto font = interAt (13.5f);
    EXPECT_EQ (TextFitting::shortenNameToFit (skipped ("Glue"), font, 253.0f, 2.0f * font.getHeight()),
               "Skipped \"Glue\" - could not read that file.");

    const auto plain = juce::String::repeatedString ("Could not read that file. ", 8).trim();
    EXPECT_EQ (TextFitting::shortenNameToFit (plain, font, 253.0f, font.getHeight()), plain) << "fixed words are never cut here";
}

// The strip is 667 x 29 with a 9-pixel floor. Plain words are set smaller, but never below the
// floor, and the text stays whole.
TEST (WrappedMessageFit, ShrinksTheFontNoFurtherThanItsFloorThenShortensTheName)
{
    const juce::Rectangle<float> strip { 0.0f, 0.0f, 667.0f, 29.0f };
    const auto font = interAt (14.7f);
    constexpr float floor = 9.0f;

    // A long message of ordinary words is set smaller, whole.
    const StatusMessage words = juce::String::repeatedString ("Saved as the startup default. ", 5).trim();
    const auto smaller = TextFitting::fitWrappedMessage (words, font, strip, floor);
    EXPECT_EQ (smaller.text, words.getText());
    EXPECT_LT (smaller.fontHeight, 14.7f);
    EXPECT_GE (smaller.fontHeight, floor);
    EXPECT_LE (heightOf (smaller.text, font.withHeight (smaller.fontHeight), strip.getWidth()), strip.getHeight() + 0.01f);

    // "Saved" and the longest name there is, without a blank to wrap at: the font stops at the
    // floor and the name gives way, in the middle.
    const auto name = juce::String::repeatedString ("W", 227);
    const auto saved = TextFitting::fitWrappedMessage ("Saved " + StatusMessage::ofName (name), font, strip, floor);
    // 227 letters with no blank cannot wrap, so the font stops at the floor and the name is cut.
    EXPECT_EQ (saved.fontHeight, floor);
    EXPECT_TRUE (saved.text.startsWith ("Saved WWW")) << saved.text;
    EXPECT_TRUE (saved.text.contains (ellipsis)) << saved.text;
    EXPECT_LT (saved.text.length(), name.length());
    const auto layout = TextFitting::layoutWrappedText (saved.text, font.withHeight (floor), strip.getWidth(), juce::Colours::white,
                                                        juce::Justification::topLeft);
    EXPECT_LE (layout.getWidth(), strip.getWidth() + 0.01f);
    EXPECT_LE (layout.getHeight(), strip.getHeight() + 0.01f);
}

// The message marks no name, yet the 200-character word, taken from the repeated 13-character
// "MixBusChains_", must still be cut to end inside the 666-pixel strip.
TEST (WrappedMessageFit, AWordWiderThanTheBoxEndsInsideItThoughNothingInTheMessageIsMarked)
{
    // The strip at the 9 pixel floor, and a folder name of 200 bytes without a blank, in a
    // message that marks nothing: it used to lay out 899 pixels wide in the strip's 666.
    const juce::Rectangle<float> strip { 0.0f, 0.0f, 666.0f, 29.0f };
    const auto font = interAt (14.7f);
    constexpr float floor = 9.0f;
    const auto folder = juce::String::repeatedString ("MixBusChains_", 16).substring (0, 200);
    const StatusMessage plain ("\"" + folder + "\": the name is not valid UTF-8: rename it in your file manager.");
    // A name length of 0 confirms that nothing in the message is marked.
    ASSERT_EQ (plain.getNameLength(), 0);

    const auto fitted = TextFitting::fitWrappedMessage (plain, font, strip, floor);
    const auto layout = TextFitting::layoutWrappedText (fitted.text, font.withHeight (fitted.fontHeight), strip.getWidth(),
                                                        juce::Colours::white, juce::Justification::topLeft);
    EXPECT_LE (layout.getWidth(), strip.getWidth() + 0.01f) << fitted.text;
    EXPECT_LE (layout.getHeight(), strip.getHeight() + 0.01f) << fitted.text;
    EXPECT_TRUE (fitted.text.startsWith ("\"MixBusChains_MixBusChains_")) << "the word's start shows: " << fitted.text;
    EXPECT_TRUE (fitted.text.contains (ellipsis)) << fitted.text;
}

// An ordinary sentence whose words each fit the width is returned unchanged.
TEST (WordCutting, CutsOnlyTheWordsWiderThanTheWidthAndKeepsTheirStart)
{
    const auto font = interAt (13.5f);
    constexpr float width = 253.0f;
    const auto ordinary = juce::String ("Skipped two presets that could not be read.");
    EXPECT_EQ (TextFitting::cutWordsToWidth (ordinary, font, width), ordinary);

    // This word is 96 characters long, 16 × 6. Only it is cut, and the words before and after it
    // stay.
    const auto longWord = juce::String::repeatedString ("LeadVocalBusGlue", 6);
    const auto cut = TextFitting::cutWordsToWidth ("Saved " + longWord + " here.", font, width);
    const auto words = juce::StringArray::fromTokens (cut, " ", "");
    ASSERT_EQ (words.size(), 3) << cut;
    EXPECT_EQ (words[0], "Saved");
    EXPECT_TRUE (words[1].startsWith ("LeadVocalBusGlueLead")) << cut;
    EXPECT_TRUE (words[1].endsWith (ellipsis)) << cut;
    EXPECT_LE (widthOf (words[1], 13.5f), width + 0.01f);
    // One is subtracted for the ellipsis. Keeping one more character of the word, plus the
    // ellipsis, must overflow the width.
    const auto kept = words[1].length() - 1;
    EXPECT_GT (widthOf (longWord.substring (0, kept + 1) + ellipsis, 13.5f), width) << "no more was cut than it takes";
    EXPECT_EQ (words[2], "here.");

    // A letter and its accent typed apart stay together at the cut.
    const auto accented = juce::String::repeatedString (juce::String ("e") + juce::String::charToString (0x301), 80);
    // 80 pairs of e and a combining acute accent. The cut must end after an accent, never between
    // the letter and its mark.
    const auto cutAccents = TextFitting::cutWordsToWidth (accented, font, width);
    EXPECT_TRUE (cutAccents.endsWith (juce::String::charToString (0x301) + ellipsis)) << "no accent torn from its letter";
}

//==============================================================================
// Texts a preset file may carry far past what the rules allow, written by another tool or by
// hand: a megabyte of one word, of prose, of line breaks, of the font's narrowest glyph.
namespace
{
    // A mebibyte, 1 << 20 = 1048576 characters.
    constexpr int mebibyte = 1 << 20;
    // What took 24 s and more before, with room for a loaded machine; how fast it is,
    // bench_long_texts measures.
    constexpr double longestWaitMs = HangBound::ms (250.0);

    struct LongText
    {
        const char* name;
        juce::String text;
    };

    // Prose repeats the 57-character sentence 1048576 / 57 = 18396 times, which is 1048572
    // characters. The other three texts are exactly a mebibyte.
    std::vector<LongText> longTexts()
    {
        const juce::String sentence = "Slow attack lets the kick through, then the bus settles. ";
        return { { "OneWord", juce::String::repeatedString ("a", mebibyte) },
                 { "Prose", juce::String::repeatedString (sentence, mebibyte / sentence.length()) },
                 { "LinesOnly", juce::String::repeatedString ("\n", mebibyte) },
                 { "NarrowestGlyph", juce::String::repeatedString ("'", mebibyte) } };
    }

    /** Boxes that show such a text: the browser's strip in the smallest and the largest window
        at its smallest font, the help bar grown to its tallest, a row of a list. */
    struct TextBox
    {
        // fontHeight is the height the box shows its text at.
        const char* name;
        juce::Rectangle<float> area;
        float fontHeight;
    };

    std::vector<TextBox> textBoxes()
    {
        return { { "StripSmallest", { 0.0f, 0.0f, 667.0f, 29.0f }, 9.0f },
                 { "StripLargest", { 0.0f, 0.0f, 1333.0f, 59.0f }, 18.0f },
                 { "HelpBarTallest", { 0.0f, 0.0f, 253.0f, 288.0f }, 13.5f },
                 { "ListRow", { 0.0f, 0.0f, 300.0f, 24.0f }, 14.4f } };
    }

    // A single line counts as fitting at any height, but any text must fit the width. Both limits
    // allow 0.01 for rounding.
    bool fitsIn (const juce::String& text, const juce::Font& font, juce::Rectangle<float> area)
    {
        const auto layout = TextFitting::layoutWrappedText (text, font, area.getWidth(), juce::Colours::white,
                                                            juce::Justification::topLeft);
        return (layout.getNumLines() <= 1 || layout.getHeight() <= area.getHeight() + 0.01f)
               && layout.getWidth() <= area.getWidth() + 0.01f;
    }

    double millisecondsSince (double start) { return juce::Time::getMillisecondCounterHiRes() - start; }
}

class LongTexts : public ::testing::TestWithParam<std::tuple<LongText, TextBox>>
{
};

// Both calls are timed together against the bound. cutToBox must leave a prefix ending in "...",
// no longer than the box could show plus the 3 dots, that still does not fit. shortenTextToFit
// must return a prefix that fits and that stays the same when shortened again.
TEST_P (LongTexts, AreCutToWhatTheBoxCouldShowAndShownFromTheirStartAtOnce)
{
    const auto& text = std::get<0> (GetParam()).text;
    const auto& box = std::get<1> (GetParam());
    const auto font = interAt (box.fontHeight);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto cut = TextFitting::cutToBox (text, font, box.area);
    const auto shown = TextFitting::shortenTextToFit (text, font, box.area, juce::Justification::topLeft);
    EXPECT_LT (millisecondsSince (start), longestWaitMs);

    EXPECT_TRUE (cut.endsWith ("...")) << cut.length();
    EXPECT_TRUE (text.startsWith (cut.dropLastCharacters (3)));
    EXPECT_LE (cut.length(), TextFitting::countMostCharactersShown (font, box.area) + 3);
    EXPECT_FALSE (fitsIn (cut, font, box.area)) << "no more was cut than the box could show";

    EXPECT_TRUE (shown.endsWith ("...")) << shown;
    EXPECT_TRUE (text.startsWith (shown.dropLastCharacters (3))) << shown;
    EXPECT_TRUE (fitsIn (shown, font, box.area)) << shown;
    EXPECT_EQ (TextFitting::shortenTextToFit (shown, font, box.area, juce::Justification::topLeft), shown) << "it fits as it is";
}

// Combine gives 4 texts × 4 boxes = 16 cases, named like "OneWordStripSmallest".
INSTANTIATE_TEST_SUITE_P (Megabyte, LongTexts, ::testing::Combine (::testing::ValuesIn (longTexts()), ::testing::ValuesIn (textBoxes())),
                          [] (const auto& testInfo)
                          { return std::string (std::get<0> (testInfo.param).name) + std::get<1> (testInfo.param).name; });

// A text of exactly the most characters a row can show is left whole. One more character is cut
// back to that many, with "..." added.
TEST (LongTextCut, LeavesWholeWhatTheBoxCouldShow)
{
    const auto font = interAt (14.0f);
    const juce::Rectangle<float> row { 0.0f, 0.0f, 300.0f, 24.0f };
    const auto most = TextFitting::countMostCharactersShown (font, row);
    ASSERT_GT (most, 100) << "a row holds more than a hundred of the narrowest glyphs";

    const auto longest = juce::String::repeatedString ("W", most);
    EXPECT_EQ (TextFitting::cutToBox (longest, font, row), longest);
    // "Saved " is 6 characters and the name is the other most - 6, so the message is just short
    // enough to stay whole with its name marked.
    const StatusMessage named = "Saved " + StatusMessage::ofName (longest.substring (6));
    EXPECT_EQ (TextFitting::cutToBox (named, font, row).getNameLength(), most - 6) << "the name stays marked";
    EXPECT_EQ (TextFitting::cutToBox (longest + "W", font, row), longest + "...");
    // With "!" the message is one character too long, so it is cut and loses its name mark.
    EXPECT_EQ (TextFitting::cutToBox (named + "!", font, row).getNameLength(), 0) << "a cut text marks nothing";
}

// The text holds twice as many code points as the row can show, so it is always cut.
TEST (LongTextCut, NeverTearsACharacterFromItsMarks)
{
    const auto font = interAt (14.0f);
    const juce::Rectangle<float> row { 0.0f, 0.0f, 300.0f, 24.0f };
    const auto most = TextFitting::countMostCharactersShown (font, row);
    // e and a combining acute accent, over and over: every cut falls between two of them.
    const auto accented = juce::String::repeatedString (TestHelpers::utf8 ("e\xcc\x81"), most);
    const auto cut = TextFitting::cutToBox (accented, font, row);
    EXPECT_TRUE (cut.endsWith (TestHelpers::utf8 ("e\xcc\x81..."))) << cut;
    // After the 3 dots are dropped, an even length means the cut fell between two
    // letter-and-accent pairs.
    EXPECT_EQ ((cut.length() - 3) % 2, 0);
}
