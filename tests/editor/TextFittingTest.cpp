// Fitting help texts to one line and shortening a text to its box, in the embedded face the
// editor uses.
#include "editor/HLVSFontLookAndFeel.h"
#include "editor/TextFitting.h"

#include <gtest/gtest.h>

namespace
{
    juce::Font interAt (float height)
    {
        // The font keeps its typeface; the shared look-and-feel is let go at once. Held for
        // good it would outlive every editor of the later tests and stay the desktop's default.
        return juce::Font (HLVSFontLookAndFeel::getSharedInstance()->getRegularTypeface()).withHeight (height);
    }

    float widthOf (const juce::String& text, float height)
    {
        return TextFitting::layoutWrappedText (text, interAt (height), 10000.0f, juce::Colours::white,
                                               juce::Justification::topLeft).getWidth();
    }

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

TEST_P (FittingHeight, FitsAndAFractionMoreDoesNot)
{
    const auto& c = GetParam();
    const auto h = TextFitting::findFittingFontHeight (c.area, c.texts, interAt (10.0f));

    EXPECT_GE (h, 1.0f);
    EXPECT_LE (h, c.area.getHeight());
    EXPECT_TRUE (TextFitting::allTextsFitOneLine (c.texts, interAt (h), c.area)) << h;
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

TEST (FittingHeight, TextsThatFitAtTheFullHeightGetExactlyIt)
{
    const juce::Rectangle<float> area { 16.0f, 555.5f, 253.0f, 18.0f };
    EXPECT_EQ (TextFitting::findFittingFontHeight (area, { "Mix", "Out" }, interAt (5.0f)), 18.0f);
    EXPECT_EQ (TextFitting::findFittingFontHeight (area, {}, interAt (5.0f)), 18.0f);
}

TEST (FittingHeight, NothingFitsGivesTheSmallestHeight)
{
    EXPECT_EQ (TextFitting::findFittingFontHeight ({ 0.0f, 0.0f, 3.0f, 18.0f }, { "Threshold" }, interAt (12.0f)), 1.0f);
}

TEST (OneLineFit, AWrappedOrTooWideTextDoesNotFit)
{
    const juce::Rectangle<float> area { 0.0f, 0.0f, widthOf ("Gain Reduction", 14.0f) + 1.0f, 40.0f };
    EXPECT_TRUE (TextFitting::allTextsFitOneLine ({ "Gain Reduction" }, interAt (14.0f), area));
    EXPECT_FALSE (TextFitting::allTextsFitOneLine ({ "Gain Reduction", "Gain Reduction meter" }, interAt (14.0f), area))
        << "the second text wraps";
    EXPECT_FALSE (TextFitting::allTextsFitOneLine ({ "GainReductionMeter" }, interAt (14.0f), area))
        << "one word wider than the box";
}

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

    const auto empty = TextFitting::layoutWrappedText ({}, interAt (14.0f), 100.0f, juce::Colours::white, juce::Justification::topLeft);
    EXPECT_EQ (empty.getWidth(), 0.0f);
    EXPECT_EQ (empty.getHeight(), 0.0f);
}

namespace
{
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

TEST_P (Shortening, DropsWordsFromTheEndUntilItFits)
{
    const auto& c = GetParam();
    constexpr float height = 14.0f;
    const auto lineHeight = TextFitting::layoutWrappedText ("Mg", interAt (height), 1000.0f, juce::Colours::white,
                                                            juce::Justification::topLeft).getHeight();
    const juce::Rectangle<float> area { 5.0f, 5.0f, widthOf (c.widthFrom, height) + 1.0f, lineHeight + 0.5f };
    EXPECT_EQ (TextFitting::shortenTextToFit (c.text, interAt (height), area, juce::Justification::topLeft), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Cases, Shortening, ::testing::Values (
    ShortenCase { "Fits", "Soft knee", "Soft knee", "Soft knee" },
    ShortenCase { "ThirdWordDropped", "Attack Release Ratio", "Attack Release...", "Attack Release..." },
    ShortenCase { "ManyWordsDropped", "Attack Release Ratio Knee Range Mix", "Attack Release...", "Attack Release..." },
    ShortenCase { "BlanksCollapse", "Attack   Release  Ratio", "Attack Release...", "Attack Release..." },
    ShortenCase { "SingleLongWordKept", "Supercalifragilisticexpialidocious", "Super", "Supercalifragilisticexpialidocious" },
    ShortenCase { "FirstWordAlwaysStays", "Supercalifragilistic expialidocious", "Super", "Supercalifragilistic..." }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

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
