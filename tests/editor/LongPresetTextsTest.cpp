// A preset written by another tool or by hand may carry a description, a tag or a folder far
// longer than the rules allow: a megabyte of one word, of prose, of line breaks. Wherever the
// browser and the editor show it (the strip as its row is hovered or stepped onto, in a folder
// and in a search, the help bar once it loaded, the tags menu) its start shows inside the box
// with "..." after it, at once, in the smallest and in the largest window; the file keeps it all.
#include "bank/TagsMenu.h"
#include "bank/VXBankBar.h"
#include "bank/VXBankBrowser.h"
#include "core/ParameterIds.h"
#include "core/storage/BankFolder.h"
#include "core/storage/PresetFile.h"
#include "core/storage/TextRules.h"
#include "editor/InlineMenu.h"
#include "editor/TextFitting.h"
#include "support/EditorTestSupport.h"
#include "support/GuiHarness.h"
#include "support/HangBound.h"
#include "support/TestHelpers.h"

namespace
{
    constexpr int mebibyte = 1 << 20;
    // Each step held the message thread for 14 s to minutes before; a loaded machine running
    // the tests side by side still answers well within this. How fast it is, bench_long_texts
    // measures (a few milliseconds a paint).
    constexpr double longestWaitMs = HangBound::ms (1000.0);
    constexpr float longRatio = 5.0f;
    const juce::String cutMark = "...";

    struct LongDescription
    {
        const char* name;
        juce::String text;
        /** What of its start the strip shows in any window. */
        juce::String visibleStart;

        friend void PrintTo (const LongDescription& d, std::ostream* out) { *out << d.name; }
    };

    std::vector<LongDescription> longDescriptions()
    {
        const juce::String sentence = "Slow attack lets the kick through, then the bus settles. ";
        return { { "OneWord", juce::String::repeatedString ("a", mebibyte), "aaaaaaaaaa" },
                 { "Prose", juce::String::repeatedString (sentence, mebibyte / sentence.length()), "Slow attack" },
                 // Line breaks are written five bytes each: a megabyte of them alone would make a
                 // file the reader refuses, so each line holds a word.
                 { "LinesOnly", juce::String::repeatedString ("Glue\n", mebibyte / 5), "Glue\nGlue" } };
    }

    juce::File writeLongPreset (const juce::String& relativePath, const juce::String& description, const juce::StringArray& tags = {})
    {
        PresetSnapshot snapshot;
        snapshot.description = description;
        snapshot.tags = tags;
        snapshot.values[ParameterIds::ratio] = longRatio;
        return StorageTest::writePreset (storage::getBankRoot().getChildFile (relativePath), snapshot);
    }

    double millisecondsSince (double start) { return juce::Time::getMillisecondCounterHiRes() - start; }
}

class LongPresetTexts : public EditorTest::EditorFixture
{
protected:
    void TearDown() override
    {
        editor.reset();
        EditorFixture::TearDown();
    }

    /** The editor with the product's bank at a panel width, its browser open. */
    void openBrowserAt (int width)
    {
        setStoredWidth (juce::String (width));
        editor = openEditorWithBank();
        bankBrowser = dynamic_cast<VXBankBrowser*> (editor->bankBrowser.get());
        bankBar = dynamic_cast<VXBankBar*> (editor->bankBar.get());
        ASSERT_NE (bankBrowser, nullptr);
        ASSERT_NE (bankBar, nullptr);
        bankBar->onOpenBrowser();
        ASSERT_TRUE (bankBrowser->isVisible());
    }

    int rowOf (const juce::String& name) const
    {
        for (int row = 0; row < bankBrowser->presetPaths.size(); ++row)
            if (bankBrowser->presetPaths.getReference (row).getFileNameWithoutExtension() == name)
                return row;
        return -1;
    }

    juce::Point<int> rowCentre (int row) const
    {
        const auto& list = bankBrowser->presetList;
        return list.getPosition() + list.getRowPosition (row, true).getCentre().withX (list.getWidth() / 2);
    }

    /** The hint of the row as the browser's timer takes it from under the pointer, in time. */
    void hover (int row)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        bankBrowser->hoverHint = bankBrowser->getHoverHintAt (rowCentre (row));
        EXPECT_LT (millisecondsSince (start), longestWaitMs);
    }

    /** The whole editor painted as its window would be, in time. */
    void expectPaintedAtOnce()
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        EXPECT_LT (millisecondsSince (start), longestWaitMs);
        EXPECT_TRUE (image.isValid());
    }

    /** A picture of the editor as it shows, "<what>-<width>x<height>", for a look by eye. */
    void writeScreenshot (const juce::String& what)
    {
        EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, what + "-" + juce::String (editor->getWidth()) + "x"
                                                               + juce::String (editor->getHeight())).existsAsFile());
    }

    /** The strip's text as it is painted: what it begins with, cut, inside the strip. */
    void expectStripShows (const juce::String& start, const juce::String& alsoShown = {})
    {
        const auto scale = (float) bankBrowser->getWidth() / VXBankBrowser::designWidth;
        const auto area = bankBrowser->getStripTextArea (bankBrowser->getLocalBounds(), scale).toFloat();
        const auto shown = VXBankBrowser::fitStripText (bankBrowser->getStripText(), area, scale).text;
        EXPECT_TRUE (shown.startsWith (start)) << shown;
        EXPECT_TRUE (shown.contains (alsoShown)) << shown;
        // Cut at its end, or a long name in it shortened in its middle.
        EXPECT_TRUE (TestHelpers::endsCut (shown) || shown.containsChar (StatusMessage::ellipsis)) << shown;
        const auto layout = VXBankBrowser::layoutStripText (bankBrowser->getStripText(), area, scale, juce::Colours::white);
        EXPECT_LE (layout.getHeight(), area.getHeight() + 0.01f) << layout.getNumLines() << " lines";
        EXPECT_LE (layout.getWidth(), area.getWidth() + 0.01f);
    }

    InlineMenu* findInlineMenu() const
    {
        for (auto* child : editor->getChildren())
            if (auto* menu = dynamic_cast<InlineMenu*> (child); menu != nullptr && menu->isOpen())
                return menu;
        return nullptr;
    }

    std::unique_ptr<PluginEditor> editor;
    VXBankBrowser* bankBrowser = nullptr;
    VXBankBar* bankBar = nullptr;
};

//==============================================================================
class LongDescriptions : public LongPresetTexts, public ::testing::WithParamInterface<std::tuple<LongDescription, int>>
{
protected:
    const juce::String& description() const { return std::get<0> (GetParam()).text; }
    const juce::String& visibleStart() const { return std::get<0> (GetParam()).visibleStart; }
    int width() const { return std::get<1> (GetParam()); }
    juce::String pictureName (const char* what) const { return "long-" + juce::String (std::get<0> (GetParam()).name) + "-" + what; }
};

TEST_P (LongDescriptions, HoveredShowTheirStartInTheStripAtOnce)
{
    writeLongPreset ("Long.HalvessaPreset", description());
    ASSERT_NO_FATAL_FAILURE (openBrowserAt (width()));
    const auto row = rowOf ("Long");
    ASSERT_GE (row, 0);

    hover (row);
    expectPaintedAtOnce();
    expectStripShows ("Long", visibleStart());
    EXPECT_NE (processor->getLoadedPresetName(), "Long") << "hovering loads nothing";
    writeScreenshot (pictureName ("hovered"));
}

TEST_P (LongDescriptions, RestedOnAreLaidOutOnceNotOnEveryRepaint)
{
    writeLongPreset ("Long.HalvessaPreset", description());
    ASSERT_NO_FATAL_FAILURE (openBrowserAt (width()));
    hover (rowOf ("Long"));
    expectPaintedAtOnce();
    const auto& strip = bankBrowser->stripLayout;
    const auto laidOut = strip.getNumLayoutsMade();

    // The meters beside the browser repaint it many times a second, the pointer resting.
    for (int repaint = 0; repaint < 5; ++repaint)
        expectPaintedAtOnce();
    EXPECT_EQ (strip.getNumLayoutsMade(), laidOut) << "laid out again with nothing changed";

    // What it is laid out from changes: laid out again, once.
    bankBrowser->setSize (bankBrowser->getWidth() - 20, bankBrowser->getHeight());
    expectPaintedAtOnce();
    expectPaintedAtOnce();
    EXPECT_EQ (strip.getNumLayoutsMade(), laidOut + 1) << "the narrower strip";
    expectStripShows ("Long", visibleStart());

    bankBrowser->hoverHint = bankBrowser->getHoverHintAt (rowCentre (rowOf ("Default")));
    expectPaintedAtOnce();
    expectPaintedAtOnce();
    EXPECT_EQ (strip.getNumLayoutsMade(), laidOut + 2) << "another preset's hint";
}

TEST_P (LongDescriptions, SteppedOntoShowTheirStartLoadAndKeepTheWholeText)
{
    const auto file = writeLongPreset ("Long.HalvessaPreset", description());
    ASSERT_NO_FATAL_FAILURE (openBrowserAt (width()));
    const auto row = rowOf ("Long");
    ASSERT_GT (row, 0);
    bankBrowser->presetList.selectRow (row - 1);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (bankBrowser->presetList.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_LT (millisecondsSince (start), longestWaitMs);
    expectPaintedAtOnce();

    EXPECT_EQ (processor->getLoadedPresetName(), "Long");
    EXPECT_EQ (TestHelpers::plain (*processor, ParameterIds::ratio), longRatio);
    expectStripShows (visibleStart());

    // The help bar says the description once the browser closes: its start, in the bar.
    EXPECT_EQ (editor->helpText.getText(), description()) << "the message carries the whole text";
    bankBrowser->closeBrowser();
    ASSERT_FALSE (bankBrowser->isVisible());
    expectPaintedAtOnce();
    const auto& shown = editor->helpTextShown;
    EXPECT_TRUE (shown.startsWith (visibleStart())) << shown;
    EXPECT_TRUE (TestHelpers::endsCut (shown)) << shown;
    const auto area = editor->helpTextArea;
    const auto layout = TextFitting::layoutWrappedText (shown, editor->helpShownFont, area.getWidth(), juce::Colours::white,
                                                        juce::Justification::topLeft);
    EXPECT_LE (layout.getHeight(), area.getHeight() + 0.01f);
    EXPECT_LE (layout.getWidth(), area.getWidth() + 0.01f);
    EXPECT_GE (editor->getHelpBarArea().getY(), (float) bankBar->getBottom()) << "the bar stays below the preset bar";
    writeScreenshot (pictureName ("loaded"));

    PresetSnapshot onDisk;
    ASSERT_TRUE (storage::readPresetFile (file, onDisk));
    EXPECT_EQ (onDisk.description, description());
}

TEST_P (LongDescriptions, OpenForEditingWithTheirStartAndStayWholeUntilCut)
{
    const auto file = writeLongPreset ("Long.HalvessaPreset", description(), { juce::String::repeatedString ("t", mebibyte) });
    ASSERT_NO_FATAL_FAILURE (openBrowserAt (width()));
    bankBrowser->presetList.selectRow (rowOf ("Long"));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    bankBrowser->openEditDetailsPanel();
    EXPECT_LT (millisecondsSince (start), longestWaitMs);
    auto& panel = bankBrowser->savePanel;
    ASSERT_TRUE (panel.isVisible());
    expectPaintedAtOnce();
    writeScreenshot (pictureName ("editing"));

    // Enough of it to choose what to keep, and the count says how far over the limit that is.
    const auto field = panel.descriptionEditor.getText();
    EXPECT_TRUE (field.startsWith (visibleStart())) << field.substring (0, 40);
    EXPECT_TRUE (field.endsWith (cutMark));
    EXPECT_GT (field.length(), 2 * storage::TextLimits::maxDescriptionCharacters);
    EXPECT_LT (field.length(), description().length() / 100);
    EXPECT_LT (panel.descriptionCount.getText().getIntValue(), 0);
    EXPECT_TRUE (panel.tagsEditor.getText().startsWith ("tttt"));
    EXPECT_LT (panel.tagsEditor.getText().length(), mebibyte / 100);

    // Confirmed as it is, nothing is written.
    panel.okButton.onClick();
    EXPECT_TRUE (panel.isVisible()) << "refused in the panel";
    PresetSnapshot onDisk;
    ASSERT_TRUE (storage::readPresetFile (file, onDisk));
    EXPECT_EQ (onDisk.description, description());
}

INSTANTIATE_TEST_SUITE_P (Megabyte, LongDescriptions,
                          ::testing::Combine (::testing::ValuesIn (longDescriptions()), ::testing::Values (285, 570)),
                          [] (const auto& testInfo)
                          { return std::string (std::get<0> (testInfo.param).name) + std::to_string (std::get<1> (testInfo.param)); });

//==============================================================================
class LongTagsAndFolders : public LongPresetTexts, public ::testing::WithParamInterface<int>
{
};

TEST_P (LongTagsAndFolders, ShowTheirStartInSearchResultsHintsAndTheTagsMenuAtOnce)
{
    // In folders nested as deep as a path may go: a preset with a tag of a megabyte, and one
    // with the longest name a file may have.
    juce::String folders;
    for (int depth = 0; depth < 16; ++depth)
        folders << juce::String::repeatedString (juce::String (depth % 10), 200) << "/";
    const auto tag = juce::String::repeatedString ("t", mebibyte);
    writeLongPreset (folders + "Glue tagged.HalvessaPreset", "Bus glue", { tag });
    const auto longName = "Glue " + juce::String::repeatedString ("n", 230);
    // The product's own saves leave room in a name for their temporary files; another tool's may not.
    const auto written = writeLongPreset (folders + "Short.HalvessaPreset", "Bus glue");
    ASSERT_TRUE (written.moveFileTo (written.getSiblingFile (longName + ".HalvessaPreset")));

    ASSERT_NO_FATAL_FAILURE (openBrowserAt (GetParam()));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return bankBrowser->index != nullptr && bankBrowser->index->entries.size() >= 3; }));
    bankBrowser->searchBox.setText ("glue", true);
    ASSERT_TRUE (GuiHarness::waitFor ([&]
                                      { return bankBrowser->view == VXBankBrowser::searchView && bankBrowser->presetPaths.size() == 2; }));
    expectPaintedAtOnce();

    hover (rowOf ("Glue tagged"));
    expectPaintedAtOnce();
    expectStripShows ("Glue tagged", "tttt");
    hover (rowOf (longName));
    expectPaintedAtOnce();
    expectStripShows ("Glue nnnn");
    writeScreenshot ("long-name-and-folder-in-a-search");

    bankBrowser->presetList.selectRow (rowOf ("Glue tagged"));
    const auto start = juce::Time::getMillisecondCounterHiRes();
    bankBrowser->tagsButtonClicked();
    EXPECT_LT (millisecondsSince (start), longestWaitMs);
    auto* menu = findInlineMenu();
    ASSERT_NE (menu, nullptr);
    expectPaintedAtOnce();
    EXPECT_LE (menu->getWidth(), InlineMenu::maximumWidth);
    writeScreenshot ("long-tag-in-its-menu");
    const auto items = bankBrowser->buildTagsMenuItems (bankBrowser->presetPaths.getReference (rowOf ("Glue tagged"))).items;
    const auto tagRow = std::find_if (items.begin(), items.end(),
                                      [] (const InlineMenu::Item& item) { return item.id == TagsMenu::tagIdBase; });
    ASSERT_NE (tagRow, items.end());
    const auto shownTag = InlineMenu::getShownText (*tagRow, menu->getWidth());
    EXPECT_TRUE (shownTag.startsWith ("tttt")) << shownTag;
    EXPECT_TRUE (TestHelpers::endsCut (shownTag)) << shownTag;
    EXPECT_LT (shownTag.length(), 1000);
}

INSTANTIATE_TEST_SUITE_P (BothSizes, LongTagsAndFolders, ::testing::Values (285, 570));
