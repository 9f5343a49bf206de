/*
 * Before each test the fixture puts three things into the bank: a readable Warm, a readable preset
 * moved onto a byte name that is not UTF-8, and a folder with such a name holding the readable
 * Good. It also swaps the URI launcher for one that records what it is asked to open. The tests
 * drive a browser and compare strip texts, hover hints and menu headers with the U+FFFD forms
 * badName and oddName and the shared notUtf8 ending. Painting every row, and comparing the tree's
 * bytes before and after, show that nothing breaks or is written.
 */
#include "BrowserTestSupport.h"
#include "MenuDescription.h"

#include "bank/ContextMenus.h"
#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "platform/DefaultOpener.h"
#include "support/ScratchFolder.h"
#include "support/TestHelpers.h"

// A folder and a preset named outside in bytes that are not UTF-8 ("Fold" 0xFF "er" holding a
// valid preset, and "bad" 0xFF 0xFE), as files copied from old archives arrive. The browser lists
// them under readable names, opens, searches and steps past them, and says why it cannot load,
// star or save them; nothing else in their folders is affected.

namespace
{
using BrowserTest::writePreset;
using Preset = ContextMenus::PresetItem;

const juce::String replacement { juce::CharPointer_UTF8 ("\xef\xbf\xbd") }; // U+FFFD
const juce::String notUtf8 { ": the name is not valid UTF-8: rename it in your file manager." };
// Each invalid byte, 0xFF and 0xFE, becomes its own replacement character, so there are two.
const juce::String badName = "bad" + replacement + replacement;
const juce::String oddName = "Fold" + replacement + "er";

class BrowserNamesNotUtf8 : public BrowserTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The launcher reports success and only records each URI, so Reveal can be checked without
        // opening anything.
        Platform::setUriLauncher ([this] (const juce::String& uri) { launched.add (uri); return true; });
        warm = writePreset ("Warm.HalvessaPreset", 3.0f);
        // The preset is written under a plain name first, then moved. Its content stays readable
        // and only its name is at fault.
        bad = TestHelpers::moveToNameInBytes (writePreset ("incoming.HalvessaPreset", 6.0f), root(), "bad\xff\xfe.HalvessaPreset");
        odd = TestHelpers::makeFolderNamedInBytes (root(), "Fold\xff" "er");
        // "incoming" can be reused because the first file was already moved away.
        good = TestHelpers::moveToNameInBytes (writePreset ("incoming.HalvessaPreset", 5.0f), odd, "Good.HalvessaPreset");
    }

    void TearDown() override
    {
        // Cleared before the fixture goes, so no later call reaches a lambda that captures this
        // destroyed fixture.
        Platform::setUriLauncher ({});
        Fixture::TearDown();
    }

    static juce::File root() { return BrowserTest::bankRoot(); }

    /** Every preset and folder row as painted, none skipped: painting used to overflow the stack. */
    static void paintEveryRow (VXBankBrowser& b)
    {
        juce::Image image (juce::Image::ARGB, 400, 24, true);
        juce::Graphics g (image);
        for (int row = 0; row < b.getNumRows(); ++row)
            b.paintListBoxItem (row, g, 400, 24, false);
        for (int row = 0; row < b.getNumFolderRows(); ++row)
            b.paintFolderRow (row, g, 400, 24, false);
    }

    juce::String presetHeader (VXBankBrowser& b, const juce::File& preset)
    {
        // Item 0 of a preset's context menu is its header, which describeMenu prints with a
        // leading "# ".
        return describeMenu (b.buildPresetMenuItems (b.getPresetMenuTarget (b.presetPaths.indexOf (preset))))[0];
    }

    juce::File warm, bad, odd, good;
    juce::StringArray launched;
};

TEST_F (BrowserNamesNotUtf8, TheFolderOpensAndBothShowReadableNamesWithoutTheExtension)
{
    auto& b = makeShownBrowser();
    paintEveryRow (b);

    // The root and the odd folder. firstFolderRow + 1 is the odd folder's row.
    ASSERT_EQ (b.folderPaths.size(), 2);
    EXPECT_EQ (b.getFolderRowText (VXBankBrowser::firstFolderRow + 1), oddName);
    EXPECT_EQ (b.presetPaths, juce::Array<juce::File> ({ storage::getDefaultPresetFile(), bad, warm }));
    EXPECT_EQ (presetHeader (b, bad), "# " + badName);
    // The centre of bad's row, shifted by the list's position into the browser's coordinates,
    // where getHoverHintAt looks.
    const auto overBad = b.presetList.getPosition() + b.presetList.getRowPosition (b.presetPaths.indexOf (bad), false).getCentre();
    EXPECT_EQ (b.getHoverHintAt (overBad), badName + "  (unreadable preset)");

    b.openFolderRow (VXBankBrowser::firstFolderRow + 1);
    paintEveryRow (b);
    EXPECT_EQ (b.presetPaths, juce::Array<juce::File> ({ good }));
    EXPECT_EQ (b.getFolderLabel (1), oddName);
    EXPECT_EQ (presetHeader (b, good), "# Good");
    juce::File folder;
    EXPECT_EQ (describeMenu (b.buildFolderMenuItems (VXBankBrowser::firstFolderRow + 1, folder))[0], "# " + oddName);
    // Item 3 is the delete entry, and its count includes Good even though Good's folder name
    // cannot be read.
    EXPECT_EQ (b.buildFolderMenuItems (VXBankBrowser::firstFolderRow + 1, folder)[3].text, "Delete folder (1 presets)...");
}

TEST_F (BrowserNamesNotUtf8, AClickLoadsNothingAndSaysWhy)
{
    auto& b = makeShownBrowser();
    const auto ratioBefore = ratio();
    b.listBoxItemClicked (b.presetPaths.indexOf (bad), BrowserTest::makeMouseEvent (b.presetList, { 100, 6 }));
    EXPECT_EQ (b.getStripText(), "\"" + badName + "\"" + notUtf8 + " Nothing loaded.");

    b.openFolderRow (VXBankBrowser::firstFolderRow + 1);
    b.listBoxItemClicked (0, BrowserTest::makeMouseEvent (b.presetList, { 100, 6 }));
    EXPECT_EQ (b.getStripText(), "\"Good\" is in \"" + oddName + "\"" + notUtf8 + " Nothing loaded.");
    // Ending the timed message makes the strip fall back to the selected row's details. They give
    // the same reason without " Nothing loaded."
    b.statusDeadline = 0;
    EXPECT_EQ (b.getStripText(), "\"Good\" is in \"" + oddName + "\"" + notUtf8) << "the selected row's details say it too";

    EXPECT_EQ (processor->getLoadedPresetName(), "Default");
    EXPECT_FLOAT_EQ (ratio(), ratioBefore);
}

TEST_F (BrowserNamesNotUtf8, ASearchFindsThePresetInsideTheFolder)
{
    auto& b = makeShownBrowser();
    b.searchBox.setText ("good", true); // as typing does: the box tells its listener once the message loop runs
    TestHelpers::pumpMessages (20);

    ASSERT_EQ (b.presetPaths, juce::Array<juce::File> ({ good }));
    paintEveryRow (b);
    EXPECT_EQ (b.searchMatchCount, 1);
    b.loadPresetAtRow (0, false);
    // The search found the row, but loading it still leaves Default in place.
    EXPECT_EQ (processor->getLoadedPresetName(), "Default");
}

TEST_F (BrowserNamesNotUtf8, StepsPassOverThemAndSayWhy)
{
    // A known start, so the first step goes Default, bad, Warm.
    processor->setLoadedPreset (storage::getDefaultPresetFile(), "Default");
    auto& b = makeBrowser();
    juce::StringArray messages;
    b.onMessage = [&messages] (const juce::String& text) { messages.add (text); };

    // The whole bank: Default, bad, Warm in the root, then Good in the folder.
    b.stepPreset (1);
    // bad cannot be loaded, so the step passes it and lands on Warm.
    EXPECT_EQ (processor->getLoadedPresetPath(), warm);
    EXPECT_EQ (messages.strings.getLast(), "Skipped \"" + badName + "\"" + notUtf8);

    // From Warm, Good is next; it is skipped, and the step wraps to the root's first.
    b.stepPreset (1);
    EXPECT_EQ (processor->getLoadedPresetPath(), storage::getDefaultPresetFile()) << "past Good, round to the first";
    EXPECT_EQ (messages.strings.getLast(), "Skipped \"Good\" is in \"" + oddName + "\"" + notUtf8);

    // Back from Default wraps to Good, skips it and reaches Warm.
    b.stepPreset (-1);
    EXPECT_EQ (processor->getLoadedPresetPath(), warm) << "and back";
}

TEST_F (BrowserNamesNotUtf8, StarsAreRefusedWithTheReason)
{
    auto& b = makeShownBrowser();
    b.toggleStarAtRow (b.presetPaths.indexOf (bad));
    EXPECT_EQ (b.getStripText(), "\"" + badName + "\"" + notUtf8 + " It was not starred.");
    EXPECT_FALSE (b.isStarredAtRow (b.presetPaths.indexOf (bad)));

    // Dropping a path on the favourites row is the other way to star a preset, and it is refused
    // for the same reason.
    b.handleFolderListDrop (good.getFullPathName(), VXBankBrowser::favouritesRow);
    EXPECT_EQ (b.getStripText(), "\"Good\" is in \"" + oddName + "\"" + notUtf8 + " It was not starred.");
    EXPECT_TRUE (storage::loadFavourites().isEmpty());
    EXPECT_TRUE (b.starredPaths.isEmpty());
}

TEST_F (BrowserNamesNotUtf8, SavingIntoTheFolderAndChangingEitherSayWhyAndTouchNothing)
{
    auto& b = makeShownBrowser();
    // A byte-level snapshot, so even a rename that changes nothing visible would show up.
    const auto before = TestHelpers::describeTreeBytes (root());

    b.selectOnlyRow (b.presetList, b.presetPaths.indexOf (bad));
    b.deleteClicked();
    EXPECT_EQ (b.getStripText(), "\"" + badName + "\"" + notUtf8 + " Nothing was deleted.");
    EXPECT_FALSE (b.warningPanel.isVisible()) << "no question that could only be refused";
    b.openRenamePanel();
    EXPECT_EQ (b.getStripText(), "\"" + badName + "\"" + notUtf8 + " Nothing renamed.");
    EXPECT_FALSE (b.savePanel.isVisible());

    b.openFolderRow (VXBankBrowser::firstFolderRow + 1);
    // true opens the Save As form, here aimed at the odd folder.
    b.openSavePanel (true);
    EXPECT_EQ (b.getStripText(), "\"" + oddName + "\"" + notUtf8 + " Nothing was saved.");
    EXPECT_FALSE (b.savePanel.isVisible());
    b.openNewFolderPanel();
    EXPECT_EQ (b.getStripText(), "\"" + oddName + "\"" + notUtf8 + " Nothing was created.");
    b.openRenamePanel();
    EXPECT_EQ (b.getStripText(), "\"" + oddName + "\"" + notUtf8 + " Nothing was renamed.");
    EXPECT_FALSE (b.savePanel.isVisible());

    EXPECT_EQ (TestHelpers::describeTreeBytes (root()), before);
}

TEST_F (BrowserNamesNotUtf8, RevealOpensTheFolderItselfInTheFileManager)
{
    auto& b = makeShownBrowser();
    b.openFolderRow (VXBankBrowser::firstFolderRow + 1);
    // Row 0 of the odd folder is Good, so Reveal has to open a folder whose own name is not UTF-8.
    b.handlePresetMenuResult (b.getPresetMenuTarget (0), BrowserTest::makeMouseEvent (b.presetList, { 20, 5 }, true),
                              Preset::revealPreset);

    ASSERT_EQ (launched.size(), 1);
    // The 0xFF byte appears percent-encoded, not as the replacement character readable names use.
    EXPECT_TRUE (launched[0].endsWith ("/Fold%FFer")) << launched[0] << ": the folder's own bytes, not another name";
}
}
