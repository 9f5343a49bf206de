// A preset named in Japanese, with a description in Korean and Chinese, loaded with real clicks
// in the real editor: the bar, the list row, the SAVE panel's name field and the help bar show
// its characters, not boxes. Each area's ink on screen, column by column, must lie nearer to the
// text drawn here in the product's fonts than to the same text drawn in Inter alone (a row of
// boxes), and every character Inter lacks must have an outline of its own in the font it is
// drawn with, not Inter's box. Needs the CJK font the test dependencies install
// (tools/install-deps.sh).
#include "BrowserWindowFixture.h"

#include "BinaryData.h"
#include "core/storage/GlobalSettings.h"

#include <gtest/gtest.h>

namespace
{
    // ボーカル温か ("warm vocal") and a description in Korean and Chinese.
    const auto japaneseName = juce::String::fromUTF8 ("\xe3\x83\x9c\xe3\x83\xbc\xe3\x82\xab\xe3\x83\xab\xe6\xb8\xa9\xe3\x81\x8b");
    const auto otherScripts = juce::String::fromUTF8 ("\xeb\xb3\xb4\xec\xbb\xac \xec\x95\x95\xec\xb6\x95 / \xe5\x8e\x8b\xe7\xbc\xa9\xe5\x99\xa8");

    juce::File writeScriptPreset()
    {
        PresetSnapshot snapshot;
        snapshot.description = otherScripts;
        snapshot.values[ParameterIds::ratio] = 2.0f;
        const auto file = storage::getBankRoot().getChildFile (japaneseName + ".HalvessaPreset");
        storage::writePresetFile (file, snapshot, nullptr);
        return file;
    }

    int difference (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
    }

    // Ink per column of the area, from its first inked column on: a pixel is ink when it lies
    // more than halfway from the area's background (its most common colour) to the colour
    // farthest from it, the text's. Comparable between a screenshot and a picture drawn here.
    std::vector<int> inkProfile (const juce::Image& image, juce::Rectangle<int> area)
    {
        area = area.getIntersection (image.getBounds());
        std::map<juce::uint32, int> counts;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                ++counts[image.getPixelAt (x, y).getARGB()];
        if (counts.empty())
            return {};
        const auto background = juce::Colour (std::max_element (counts.begin(), counts.end(),
                                                                [] (auto& a, auto& b) { return a.second < b.second; })->first);
        int contrast = 0;
        for (const auto& [argb, count] : counts)
            contrast = std::max (contrast, difference (juce::Colour (argb), background));

        std::vector<int> profile;
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            int ink = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                ink += 2 * difference (image.getPixelAt (x, y), background) > contrast ? 1 : 0;
            if (ink > 0 || ! profile.empty())
                profile.push_back (ink);
        }
        while (! profile.empty() && profile.back() == 0)
            profile.pop_back();
        return profile;
    }

    std::vector<int> drawnProfile (const juce::String& text, const juce::Font& font)
    {
        const auto width = (int) std::ceil (font.getStringWidthFloat (text)) + 8;
        const auto height = (int) std::ceil (font.getHeight() * 1.5f) + 4;
        juce::Image image (juce::Image::RGB, width, height, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText (text, image.getBounds(), juce::Justification::centred, false);
        return inkProfile (image, image.getBounds());
    }

    int distance (const std::vector<int>& a, const std::vector<int>& b)
    {
        int sum = 0;
        for (size_t i = 0; i < std::max (a.size(), b.size()); ++i)
            sum += std::abs ((i < a.size() ? a[i] : 0) - (i < b.size() ? b[i] : 0));
        return sum;
    }

    juce::Font interAloneLike (const juce::Font& font)
    {
        const auto* data = font.isBold() ? BinaryData::InterSemiBoldItalic_ttf : BinaryData::InterMedium_ttf;
        const auto size = font.isBold() ? BinaryData::InterSemiBoldItalic_ttfSize : BinaryData::InterMedium_ttfSize;
        return juce::Font (juce::Typeface::createSystemTypefaceFor (data, (size_t) size)).withHeight (font.getHeight());
    }

    // The text in the area of the screenshot looks like the text drawn in the product's font,
    // and not like it drawn in Inter alone (a row of boxes).
    void expectGlyphsNotBoxes (const juce::Image& shot, juce::Rectangle<int> area, const juce::String& text,
                               const juce::Font& font, const char* where)
    {
        const auto onScreen = inkProfile (shot, area);
        const auto glyphs = drawnProfile (text, font);
        const auto boxes = drawnProfile (text, interAloneLike (font));
        EXPECT_LT (distance (onScreen, glyphs), distance (onScreen, boxes))
            << where << ": " << onScreen.size() << " columns of ink, the characters " << glyphs.size()
            << ", boxes " << boxes.size();

        // Every character Inter lacks has a glyph of its own in the font it is drawn in, not Inter's box.
        juce::Array<int> placed, boxGlyphs;
        juce::Array<float> offsets;
        font.getGlyphPositions (text, placed, offsets);
        interAloneLike (font).getGlyphPositions (text, boxGlyphs, offsets);
        ASSERT_EQ (placed.size(), text.length());
        for (int i = 0; i < placed.size(); ++i)
        {
            if (text[i] < 0x80)
                continue;
            juce::Path glyph, box;
            font.getTypefacePtr()->getOutlineForGlyph (placed[i], glyph);
            interAloneLike (font).getTypefacePtr()->getOutlineForGlyph (boxGlyphs[i], box);
            EXPECT_NE (glyph.toString(), box.toString()) << where << ": character " << i << " is a box";
        }
    }
}

class ScriptNamesInWindow : public BrowserWindowFixture, public ::testing::WithParamInterface<ThemeShot>
{
protected:
    juce::Image screenshot (const juce::String& what)
    {
        return juce::ImageFileFormat::loadFrom (writeScreenshot ("script-names-" + what, GetParam()));
    }
};

TEST_P (ScriptNamesInWindow, AJapaneseNameShowsInTheListTheBarAndTheNameField)
{
    const auto c = GetParam();
    writeScriptPreset();
    ASSERT_NO_FATAL_FAILURE (openInTheme (c.globalTheme, c.width));
    openBrowser();

    const auto row = browser->presetPaths.indexOf (storage::getBankRoot().getChildFile (japaneseName + ".HalvessaPreset"));
    ASSERT_GE (row, 0) << browser->presetPaths.size() << " presets in the root";
    ASSERT_TRUE (input.click (browser->presetList, rowPoint (browser->presetList, row)));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return loadedName() == japaneseName; }));
    EXPECT_EQ (TestHelpers::plain (*processor, ParameterIds::ratio), 2.0f);
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return bar->presetName == japaneseName; }));
    ASSERT_TRUE (input.moveTo (browser->presetList, rowPoint (browser->presetList, row)));
    GuiHarness::pump (300);

    const auto listShot = screenshot ("list");
    const auto barH = (float) bar->getHeight();
    expectGlyphsNotBoxes (listShot, editor->getLocalArea (bar, bar->nameArea.reduced (juce::roundToInt (0.76f * barH), 3)),
                          japaneseName, juce::Font (0.68f * barH, juce::Font::bold), "bar");
    const auto rowArea = browser->presetList.getRowPosition (row, true);
    const auto rowH = rowArea.getHeight();
    expectGlyphsNotBoxes (listShot, editor->getLocalArea (&browser->presetList, rowArea.withTrimmedLeft (rowH).reduced (0, 2)),
                          japaneseName, juce::Font (0.6f * (float) rowH), "list row");

    // SAVE shows the loaded name in its (read-only) name field.
    GuiHarness::settle();
    ASSERT_TRUE (input.click (browser->saveButton));
    auto& field = browser->savePanel.nameEditor;
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->savePanel.isVisible() && field.getText() == japaneseName; }));
    GuiHarness::pump (300);
    const auto fieldShot = screenshot ("field");
    expectGlyphsNotBoxes (fieldShot, editor->getLocalArea (&field, field.getLocalBounds().reduced (3)), japaneseName,
                          field.getFont(), "name field");
    ASSERT_TRUE (input.key ("Escape"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return ! browser->savePanel.isVisible(); }));

    // Closed, the bank's messages go to the help bar.
    ASSERT_TRUE (input.key ("Escape"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return ! browser->isVisible(); }));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return editor->getWidth() < editor->getHeight(); }));
    editor->showStatusMessage ("\"" + japaneseName + "\" " + otherScripts);
    GuiHarness::pump (300);
    const auto helpShot = screenshot ("help");
    const auto message = "\"" + japaneseName + "\" " + otherScripts;
    const auto helpArea = editor->helpTextArea.getSmallestIntegerContainer().expanded (2);
    expectGlyphsNotBoxes (helpShot, helpArea, message, editor->helpFont, "help bar");
}

INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, ScriptNamesInWindow, everyThemeShot(), nameOfThemeShot);
