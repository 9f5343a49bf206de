/*
 * Drives the browser's context menus end to end. Each test writes presets, shows the browser and
 * asks it for the items a row would show, which describeMenu renders as text lines. It then feeds
 * an item id to the result handler and checks the panel opened, the preset loaded or the address
 * handed to the file opener. The fixture replaces the platform URI launcher for its lifetime and
 * records every URI in launched, so reveal items are checked without opening anything. TearDown
 * clears the launcher before the base fixture is torn down.
 */
#include "BrowserTestSupport.h"
#include "MenuDescription.h"

#include "bank/ContextMenus.h"
#include "bank/TagsMenu.h"
#include "core/storage/PresetFile.h"
#include "platform/DefaultOpener.h"

// What the browser's context menus offer for the row under the click and what each item starts.
// The item tables themselves are ContextMenusTest's; here the browser fills them and answers.

namespace
{
using BrowserTest::writePreset;
using Preset = ContextMenus::PresetItem;
using Folder = ContextMenus::FolderItem;

class BrowserContextMenus : public BrowserTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Platform::setUriLauncher ([this] (const juce::String& uri) { launched.add (uri); return true; });
    }

    void TearDown() override
    {
        Platform::setUriLauncher ({});
        Fixture::TearDown();
    }

    juce::MouseEvent rightClick (juce::Component& c) { return BrowserTest::makeMouseEvent (c, { 20, 5 }, true); }

    // Built by the same function the product uses for the opener, so expected and recorded URIs
    // compare exactly.
    static juce::String uriOf (const juce::File& f) { return Platform::makeOpenableFileUri (f); }

    juce::StringArray launched;
};

TEST_F (BrowserContextMenus, ThePresetMenuNamesTheRowOrTheViewAndOffersSaveHereOnlyInAFolder)
{
    writePreset ("Bass.HalvessaPreset");
    writePreset ("Keys/Pad.HalvessaPreset");
    auto& b = makeShownBrowser();

    // Each line is an item's id and text, a disabled item ending in [off], the header starting
    // with #. Row -1 is a click off the rows, whose target is the folder in view.
    const auto lines = [&] (int row) { return describeMenu (b.buildPresetMenuItems (b.getPresetMenuTarget (row))); };
    EXPECT_EQ (lines (1)[0], "# Bass");
    EXPECT_EQ (lines (1)[3], "2 Save here...");
    EXPECT_EQ (lines (-1)[0], "# " + BrowserTest::bankRoot().getFileName()) << "the root folder by its own name";
    // Without a row there is no preset to rename.
    EXPECT_EQ (lines (-1)[4], "3 Rename... [off]");

    b.rebuildFavouritesList();
    EXPECT_EQ (lines (-1)[0], "# Favorites");
    // In Favorites an off-row click still targets a real folder, the bank root.
    EXPECT_EQ (b.getPresetMenuTarget (-1).folder, BrowserTest::bankRoot());

    b.searchBox.setText ("pad", false);
    b.runSearch();
    ASSERT_EQ (b.view, VXBankBrowser::searchView);
    ASSERT_EQ (b.presetPaths.size(), 1);
    EXPECT_EQ (lines (0)[0], "# Pad");
    // Search results can come from any folder, so there is no single folder to save into.
    EXPECT_EQ (lines (0)[3], "2 Save here... [off]") << "a search lists presets from anywhere";
    EXPECT_EQ (lines (0)[4], "3 Rename...");
}

TEST_F (BrowserContextMenus, PresetItemsStartTheirOperationOnTheClickedPreset)
{
    const auto bass = writePreset ("Bass.HalvessaPreset", 6.0f);
    auto& b = makeShownBrowser();

    // A right click selects the row: the panels act on the selected preset.
    b.listBoxItemClicked (1, rightClick (b.presetList));
    ASSERT_EQ (b.presetList.getSelectedRow(), 1);
    // The target is taken once, and every item below acts through it.
    const auto target = b.getPresetMenuTarget (1);

    b.handlePresetMenuResult (target, rightClick (b.presetList), Preset::renamePreset);
    ASSERT_TRUE (b.savePanel.isVisible());
    EXPECT_EQ (b.savePanel.nameEditor.getText(), "Bass");
    b.closeSavePanel();

    b.handlePresetMenuResult (target, rightClick (b.presetList), Preset::editDetails);
    EXPECT_TRUE (b.savePanel.isVisible() && b.editingDetails);
    b.closeSavePanel();

    b.handlePresetMenuResult (target, rightClick (b.presetList), Preset::deletePreset);
    ASSERT_TRUE (b.warningPanel.isVisible());
    EXPECT_TRUE (bass.existsAsFile()) << "only after the warning is confirmed";
    b.warningPanel.setVisible (false);

    b.handlePresetMenuResult (target, rightClick (b.presetList), Preset::revealPreset);
    EXPECT_EQ (launched, juce::StringArray (uriOf (BrowserTest::bankRoot()))) << "the preset's folder, never the file";

    b.handlePresetMenuResult (target, rightClick (b.presetList), Preset::loadPreset);
    EXPECT_EQ (processor->getLoadedPresetName(), "Bass");
    EXPECT_FLOAT_EQ (ratio(), 6.0f);
}

TEST_F (BrowserContextMenus, ItemsActOnTheClickedOneOfTwoNamesThatDifferOnlyInCase)
{
    // Two presets whose names differ only in case, each with its own ratio and description, so
    // every check can tell which file an item acted on.
    const auto upper = writePreset ("Warm.HalvessaPreset", 3.0f, "upper");
    const auto lower = writePreset ("warm.HalvessaPreset", 6.0f, "lower");
    auto& b = makeShownBrowser();

    for (const auto& preset : { upper, lower })
    {
        // The row is found from the exact file, not from its name.
        const auto row = b.presetPaths.indexOf (preset);
        ASSERT_GE (row, 0);
        const auto isUpper = preset == upper;

        b.applyTagsMenuChoice (preset, {}, TagsMenu::detailsPanelId);
        EXPECT_EQ (b.presetList.getSelectedRow(), row);
        EXPECT_EQ (b.savePanel.descriptionEditor.getText(), juce::String (isUpper ? "upper" : "lower"));
        b.closeSavePanel();

        b.handlePresetMenuResult (b.getPresetMenuTarget (row), rightClick (b.presetList), Preset::loadPreset);
        EXPECT_EQ (processor->getLoadedPresetName(), juce::String (isUpper ? "Warm" : "warm"));
        EXPECT_FLOAT_EQ (ratio(), isUpper ? 3.0f : 6.0f);
        // The browser is shown again so the second preset is acted on from the same state as the
        // first.
        b.setShown (true);
    }
}

TEST_F (BrowserContextMenus, ItemsThatNeedARowDoNothingWithoutOneAndALoadLooksItsFileUpAgain)
{
    const auto bass = writePreset ("Bass.HalvessaPreset", 6.0f);
    auto& b = makeShownBrowser();
    // Both targets are taken before the file is deleted, as a menu opened earlier would hold them.
    const auto onRow = b.getPresetMenuTarget (1);
    const auto offRow = b.getPresetMenuTarget (-1);

    // Every item that needs a preset row; none of them may open a panel or load anything when
    // there is no row.
    for (const int id : { (int) Preset::loadPreset, (int) Preset::renamePreset, (int) Preset::editDetails,
                          (int) Preset::tags, (int) Preset::deletePreset })
    {
        b.handlePresetMenuResult (offRow, rightClick (b.presetList), id);
        EXPECT_FALSE (b.savePanel.isVisible() || b.warningPanel.isVisible()) << id;
    }
    EXPECT_EQ (processor->getLoadedPresetName(), "Default");

    bass.deleteFile();
    // The row's target still names the deleted file; the load looks the file up again, finds it
    // missing and reports that instead of loading.
    b.rescan();
    b.handlePresetMenuResult (onRow, rightClick (b.presetList), Preset::loadPreset);
    EXPECT_EQ (b.getStripText(), "Moved or vanished; nothing loaded.");
    EXPECT_EQ (processor->getLoadedPresetName(), "Default");

    b.handlePresetMenuResult (offRow, rightClick (b.presetList), Preset::revealPreset);
    EXPECT_EQ (launched, juce::StringArray (uriOf (BrowserTest::bankRoot())));
}

TEST_F (BrowserContextMenus, ALoadOfAPresetThatVanishedWhileTheMenuWasOpenLoadsNotItsCaseTwin)
{
    const auto upper = writePreset ("Warm.HalvessaPreset", 3.0f);
    writePreset ("warm.HalvessaPreset", 6.0f);
    auto& b = makeShownBrowser();
    const auto target = b.getPresetMenuTarget (b.presetPaths.indexOf (upper));
    // Kept to prove the failed load left the parameters as they were.
    const auto ratioBefore = ratio();

    upper.deleteFile();
    b.rescan();
    b.handlePresetMenuResult (target, rightClick (b.presetList), Preset::loadPreset);

    EXPECT_EQ (b.getStripText(), "Moved or vanished; nothing loaded.");
    // Even though "warm" exists, a load must not match the deleted file to its case twin.
    EXPECT_EQ (processor->getLoadedPresetName(), "Default") << "\"warm\" is another preset";
    EXPECT_FLOAT_EQ (ratio(), ratioBefore);
    EXPECT_TRUE (b.isVisible());
}

TEST_F (BrowserContextMenus, FolderMenusCountThePresetsAndActOnTheFolderKeptAtOpening)
{
    writePreset ("Keys/Pad.HalvessaPreset");
    const auto odd = BrowserTest::bankRoot().getChildFile ("$(touch pwned)");
    ASSERT_TRUE (odd.createDirectory());
    auto& b = makeShownBrowser();
    // Folder rows start at firstFolderRow, and findFolderIndex gives the position after that.
    const auto keysRow = VXBankBrowser::firstFolderRow + b.findFolderIndex (BrowserTest::bankRoot().getChildFile ("Keys").getFullPathName());
    const auto oddRow = VXBankBrowser::firstFolderRow + b.findFolderIndex (odd.getFullPathName());
    // Keys must come after the root row, or the menu checks below would test the root.
    ASSERT_GT (keysRow, VXBankBrowser::firstFolderRow);

    juce::File kept;
    EXPECT_EQ (describeMenu (b.buildFolderMenuItems (keysRow, kept)),
               (juce::StringArray { "# Keys", "1 New folder...", "2 Rename folder...", "3 Delete folder (1 presets)...",
                                    "---", "4 Show in File Manager" }));
    EXPECT_EQ (kept.getFileName(), "Keys");
    EXPECT_EQ (describeMenu (b.buildFolderMenuItems (VXBankBrowser::firstFolderRow, kept))[0], "# Preset bank");
    // For the root row the kept folder is reset to an empty File, so rename and delete have
    // nothing to act on.
    EXPECT_EQ (kept, juce::File()) << "the root cannot be renamed or deleted";
    EXPECT_EQ (describeMenu (b.buildFolderMenuItems (VXBankBrowser::favouritesRow, kept)),
               (juce::StringArray { "# Favorites", "4 Show preset bank in File Manager" }));

    b.buildFolderMenuItems (keysRow, kept);
    // kept is the folder recorded when the menu was built, so the result acts on that folder even
    // if the rows change.
    b.handleFolderMenuResult (kept, false, Folder::renameFolder);
    ASSERT_TRUE (b.savePanel.isVisible() && b.folderPanelOpen);
    EXPECT_EQ (b.savePanel.nameEditor.getText(), "Keys");
    b.closeSavePanel();

    b.handleFolderMenuResult (kept, false, Folder::deleteFolder);
    EXPECT_TRUE (b.warningPanel.isVisible());
    b.warningPanel.setVisible (false);

    // A folder named like a shell command reaches the opener as the folder's own address.
    b.buildFolderMenuItems (oddRow, kept);
    b.handleFolderMenuResult (kept, false, Folder::revealFolder);
    // An empty folder with the flag set, as from the Favorites or Search row, reveals the bank
    // root.
    b.handleFolderMenuResult ({}, true, Folder::revealFolder);
    EXPECT_EQ (launched, (juce::StringArray { uriOf (odd), uriOf (BrowserTest::bankRoot()) }));

    b.handleFolderMenuResult ({}, true, Folder::newFolder);
    EXPECT_FALSE (b.savePanel.isVisible()) << "the Favorites and Search rows offer only the reveal";
}

TEST_F (BrowserContextMenus, TheTagsMenuTicksATagIntoTheFileAndItsOtherItemsOpenTheDetailsPanel)
{
    const auto bass = writePreset ("Bass.HalvessaPreset", 4.0f, "Round", { "warm" });
    auto& b = makeShownBrowser();

    // With no preset selected, the Tags button only asks for a selection.
    b.tagsButtonClicked();
    EXPECT_EQ (b.getStripText(), TagsMenu::selectPresetFirstText);

    const auto menu = b.buildTagsMenuItems (bass);
    ASSERT_EQ (menu.tags, juce::StringArray ("warm"));
    // tagIdBase is the first listed tag; choosing a tag the preset already has removes it from the
    // file.
    b.applyTagsMenuChoice (bass, menu.tags, TagsMenu::tagIdBase);
    PresetSnapshot snapshot;
    ASSERT_TRUE (storage::readPresetFile (bass, snapshot));
    EXPECT_TRUE (snapshot.tags.isEmpty());
    EXPECT_EQ (b.getStripText(), "\"warm\" removed from \"Bass\".");

    // tagIdBase + 1 is past the one listed tag.
    b.applyTagsMenuChoice (bass, menu.tags, TagsMenu::tagIdBase + 1);
    ASSERT_TRUE (storage::readPresetFile (bass, snapshot));
    EXPECT_TRUE (snapshot.tags.isEmpty()) << "an id past the listed tags does nothing";

    b.applyTagsMenuChoice (bass, menu.tags, TagsMenu::detailsPanelId);
    // Opening details selects the preset's row first (row 1 here), so the panel edits that preset.
    EXPECT_EQ (b.presetList.getSelectedRow(), 1);
    EXPECT_TRUE (b.savePanel.isVisible() && b.editingDetails);
    EXPECT_EQ (b.savePanel.descriptionEditor.getText(), "Round");
}
}
