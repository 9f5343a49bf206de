/*
 * Tests the browser's rename, new-folder, delete, move, edit-details, startup-default and drop
 * actions through the BrowserWrites fixture. Each test writes presets on disk, shows the browser,
 * and drives a panel, a key or a browser method. It then checks the status text, the files on
 * disk, the processor's loaded-preset record and the selection that follows. Several tests also
 * cover refusals, where nothing opens and nothing is written.
 */
#include "BrowserWritesFixture.h"

#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "platform/FileTimes.h"

using namespace BankWritesTest;

// Both refusals come from the same two buttons. For the Default preset they come from the preset
// selection, and for the bank root from the folder list when it has focus.
TEST_F (BrowserWrites, TheDefaultAndTheBankItselfCannotBeRenamedOrDeleted)
{
    auto& b = shown();
    select (storage::getDefaultPresetFile());

    b.openRenamePanel();
    EXPECT_EQ (status(), "\"Default\" is the startup preset and cannot be renamed. Every new instance looks for it by that name.");
    b.deleteClicked();
    EXPECT_EQ (status(), "\"Default\" is the startup preset and cannot be deleted here. Save over it to change what a new instance starts with.");

    // No preset row is selected and the folder list is active, so rename and delete act on the
    // selected folder, here the bank root.
    b.presetList.deselectAllRows();
    b.folderListActive = true;
    b.openRenamePanel();
    EXPECT_EQ (status(), "That is the preset bank itself, not a folder. Select a folder to rename it.");
    b.deleteClicked();
    EXPECT_EQ (status(), "That is the preset bank itself, not a folder. Select a folder to delete it.");
    // A refusal opens neither the save panel nor the delete warning, and Default survives.
    EXPECT_FALSE (b.savePanel.isVisible());
    EXPECT_FALSE (b.warningPanel.isVisible());
    EXPECT_TRUE (storage::getDefaultPresetFile().existsAsFile());
}

// Renaming the loaded preset moves the file within its folder, rewrites its texts, and updates
// every place that names it. That includes the processor's path and name, currentName, one rename
// notice and the selected row.
TEST_F (BrowserWrites, RenamingTheLoadedPresetRenamesTheBarAndTheRecord)
{
    const auto warm = writePreset ("Keys/Warm.HalvessaPreset", 5.0f, "Old words.", { "pad" });
    auto& b = shown();
    load (warm);

    b.openRenamePanel();
    ASSERT_TRUE (b.savePanel.isVisible());
    EXPECT_EQ (b.savePanel.nameEditor.getText(), "Warm");
    EXPECT_EQ (b.savePanel.descriptionEditor.getText(), "Old words.");
    EXPECT_EQ (b.savePanel.tagsEditor.getText(), "pad");
    type (b.savePanel.nameEditor, "Soft");
    type (b.savePanel.descriptionEditor, "New words.");
    b.savePanel.okButton.onClick();

    const auto soft = warm.getParentDirectory().getChildFile ("Soft.HalvessaPreset");
    EXPECT_EQ (status(), "Renamed to Soft");
    EXPECT_EQ (read (soft).description, "New words.");
    EXPECT_FALSE (warm.exists());
    EXPECT_EQ (processor->getLoadedPresetPath(), soft);
    EXPECT_EQ (processor->getLoadedPresetName(), "Soft");
    EXPECT_EQ (b.currentName, "Soft");
    // Exactly one rename notice, carrying the new name.
    EXPECT_EQ (renamedNames, juce::StringArray ({ "Soft" }));
    EXPECT_EQ (b.presetPaths[b.presetList.getSelectedRow()], soft);
}

// A folder rename moves the presets inside it. The processor's loaded path follows into the new
// folder, so the preset is not shown as missing.
TEST_F (BrowserWrites, RenamingTheFolderOfTheLoadedPresetKeepsThePresetFound)
{
    const auto kick = writePreset ("Drums/Kick.HalvessaPreset");
    auto& b = shown();
    load (kick);
    b.folderListActive = true;
    b.presetList.deselectAllRows();

    b.openRenamePanel();
    ASSERT_TRUE (b.savePanel.isVisible());
    EXPECT_EQ (b.savePanel.nameLabel.getText(), "RENAME FOLDER");
    EXPECT_EQ (b.savePanel.nameEditor.getText(), "Drums");
    EXPECT_FALSE (b.savePanel.descriptionEditor.isVisible());
    type (b.savePanel.nameEditor, "Beats");
    b.applyFolderPanel();

    const auto moved = storage::getBankRoot().getChildFile ("Beats/Kick.HalvessaPreset");
    EXPECT_EQ (status(), "Folder renamed to \"Beats\".");
    EXPECT_EQ (processor->getLoadedPresetPath(), moved);
    EXPECT_TRUE (moved.existsAsFile());
    EXPECT_EQ (b.folderPaths[b.selectedFolderIndex], moved.getParentDirectory());
    // Folder rows sit firstFolderRow below folder indices, so the list row is the index plus that
    // offset.
    EXPECT_EQ (b.folderList.getSelectedRow(), b.selectedFolderIndex + VXBankBrowser::firstFolderRow);
}

// The note names the parent the new folder goes into. It changes with the selected folder, and
// nested names are joined with a middle dot.
TEST_F (BrowserWrites, NewFolderSaysWhereItGoesAndListsTheNewFolder)
{
    const auto deep = makeFolder ("Drums/Deep");
    auto& b = shown();

    b.openNewFolderPanel();
    EXPECT_EQ (b.savePanel.note, "The new folder goes inside the top of the bank. Right-click a folder to create one inside that folder instead.");
    b.closeSavePanel();

    b.rebuildFolderList (b.findFolderIndex (deep.getFullPathName()));
    b.openNewFolderPanel();
    EXPECT_EQ (b.savePanel.note, utf8 ("The new folder goes inside \"Drums \xc2\xb7 Deep\". Right-click a folder to create one inside that folder instead."));
    type (b.savePanel.nameEditor, "Low");
    // Return confirms the panel in the same way as the OK button. key returns true when the
    // browser handled the key.
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::returnKey)));

    EXPECT_EQ (status(), "Folder \"Low\" ready; Save will put presets in it.");
    EXPECT_TRUE (deep.getChildFile ("Low").isDirectory());
    EXPECT_EQ (b.folderPaths[b.selectedFolderIndex], deep.getChildFile ("Low"));
}

TEST_F (BrowserWrites, AClickOnTheDescriptionStripOpensRename)
{
    const auto warm = writePreset ("Warm.HalvessaPreset", 4.0f, "Click me.");
    auto& b = shown();
    select (warm);
    // Clearing the status deadline makes the strip show the selected preset's description rather
    // than a status.
    b.statusDeadline = 0;
    const auto strip = b.getStripArea (b.getLocalBounds(), 1.0f).getCentre();
    ASSERT_TRUE (b.isOverDescriptionStrip (strip));

    b.mouseUp (BrowserTest::makeMouseEvent (b, strip));

    ASSERT_TRUE (b.savePanel.isVisible());
    EXPECT_EQ (b.savePanel.nameEditor.getText(), "Warm");
    // Once a panel is open, the strip is no longer a click target.
    EXPECT_FALSE (b.isOverDescriptionStrip (strip)) << "not while a panel is open";
}

// Deleting the loaded preset sends it to the trash and records it as missing at once, without
// waiting for a poll.
TEST_F (BrowserWrites, DeletingTheLoadedPresetShowsItDeletedAtOnce)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    auto& b = shown();
    load (warm);

    b.deletePreset (warm);

    EXPECT_EQ (processor->getLoadedPresetPath(), juce::File());
    EXPECT_EQ (processor->getMissingPresetPath(), warm) << "every bar shows \" (deleted)\"";
    EXPECT_EQ (trashedNames(), juce::StringArray ({ "Warm.HalvessaPreset" }));
    EXPECT_EQ (b.presetPaths.indexOf (warm), -1);
}

TEST_F (BrowserWrites, ADeletedFolderLeavesItsParentSelected)
{
    const auto deep = writePreset ("Drums/Deep/Kick.HalvessaPreset").getParentDirectory();
    auto& b = shown();
    b.rebuildFolderList (b.findFolderIndex (deep.getFullPathName()));
    b.folderListActive = true;

    b.deleteClicked();
    // The warning counts the presets that go with the folder.
    EXPECT_EQ (b.warningPanel.message, "Move the folder \"Deep\" to the Trash?\n\nIt contains 1 preset, which goes with it. "
                                       "You can put them back from the Trash.");
    b.warningPanel.okButton.onClick();

    EXPECT_EQ (status(), "Folder \"Deep\" moved to the Trash.");
    // After the delete, the parent of the removed folder is selected and focus returns to the
    // preset list.
    EXPECT_EQ (b.folderPaths[b.selectedFolderIndex], deep.getParentDirectory());
    EXPECT_FALSE (b.folderListActive);
    EXPECT_EQ (trashedNames(), juce::StringArray ({ "Deep" }));
}

TEST_F (BrowserWrites, AMovedPresetIsSelectedInItsNewFolderAndStaysLoadedAndStarred)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    const auto keys = makeFolder ("Keys");
    star ({ "Warm.HalvessaPreset" });
    auto& b = shown();
    load (warm);

    b.movePreset (warm.getFullPathName(), b.findFolderIndex (keys.getFullPathName()));

    const auto moved = keys.getChildFile ("Warm.HalvessaPreset");
    EXPECT_EQ (status(), "Moved \"Warm\" to \"Keys\".");
    EXPECT_EQ (b.folderPaths[b.selectedFolderIndex], keys);
    EXPECT_EQ (b.presetPaths[b.presetList.getSelectedRow()], moved);
    EXPECT_EQ (processor->getLoadedPresetPath(), moved);
    EXPECT_TRUE (b.isStarred (moved));

    // 99 is beyond the folder list, so the move is refused.
    b.movePreset (moved.getFullPathName(), 99);
    EXPECT_EQ (status(), "That folder is no longer in the bank. Nothing was moved.");
    // A path that is not plain and absolute does not name a file, so the name in the message is
    // empty.
    b.movePreset ("~nobody/Warm.HalvessaPreset", 0);
    EXPECT_EQ (status(), "\"\" is gone (deleted or moved outside Halvessa). Nothing was moved.") << "only plain absolute paths name a file";
}

// Editing details rewrites only the description and tags. The name editor is read-only and the
// saved ratio is unchanged.
TEST_F (BrowserWrites, DetailsEditOnlyTheTextsOfTheSelectedPreset)
{
    const auto warm = writePreset ("Warm.HalvessaPreset", 5.0f, "Old.", { "a" });
    auto& b = shown();
    load (warm);

    b.openEditDetailsPanel();
    EXPECT_TRUE (b.editingDetails);
    EXPECT_TRUE (b.savePanel.nameEditor.isReadOnly());
    EXPECT_EQ (b.savePanel.nameLabel.getText(), "NAME (fixed - this edits the description and tags only)");
    type (b.savePanel.descriptionEditor, "New.");
    type (b.savePanel.tagsEditor, "b, c");
    b.savePanel.okButton.onClick();

    EXPECT_EQ (status(), "Description and tags updated for \"Warm\".");
    EXPECT_EQ (read (warm).description, "New.");
    EXPECT_FLOAT_EQ (ratioOf (warm), 5.0f);
    EXPECT_FALSE (b.editingDetails);
    // detailsText puts the tags first, then a middle dot, then the description.
    EXPECT_EQ (b.detailsText, utf8 ("b, c  \xc2\xb7  New."));
    // loadedPresetFileTime is read under stateLock. It must equal the file's new write time, or
    // the bar would report the preset changed on disk.
    const juce::ScopedLock lock (processor->stateLock);
    EXPECT_EQ (processor->loadedPresetFileTime, Platform::getLastWriteTimeMs (warm)) << "the bar does not call it changed on disk";
}

// The current sound, ratio 3, overwrites the Default file. The browser then selects the bank root,
// folder 0, and the Default row.
TEST_F (BrowserWrites, TheStartupDefaultTakesTheSoundAndKeepsTheLoadedDefaultCurrent)
{
    auto& b = shown();
    load (storage::getDefaultPresetFile());
    TestHelpers::setPlain (*processor, ParameterIds::ratio, 3.0f);

    b.saveStartupDefault();

    EXPECT_EQ (status(), "Saved as the startup default (in the bank root); every new insert of Halvessa starts here. "
                         "Save over it again to change it.");
    EXPECT_FLOAT_EQ (ratioOf (storage::getDefaultPresetFile()), 3.0f);
    EXPECT_EQ (b.selectedFolderIndex, 0);
    EXPECT_EQ (b.presetPaths[b.presetList.getSelectedRow()], storage::getDefaultPresetFile());
    const juce::ScopedLock lock (processor->stateLock);
    EXPECT_EQ (processor->loadedPresetFileTime, Platform::getLastWriteTimeMs (storage::getDefaultPresetFile()));
}

// handleFolderListDrop takes a plain path as a preset. The same path after
// CatListBox::folderDragPrefix is a folder, moved with its contents, and row -1 is no folder at
// all.
TEST_F (BrowserWrites, DropsOnFolderRowsMovePresetsAndFolders)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    const auto drums = writePreset ("Drums/Kick.HalvessaPreset").getParentDirectory();
    const auto keys = makeFolder ("Keys");
    auto& b = shown();
    const auto keysRow = b.findFolderIndex (keys.getFullPathName()) + VXBankBrowser::firstFolderRow;

    b.handleFolderListDrop (warm.getFullPathName(), keysRow);
    EXPECT_TRUE (keys.getChildFile ("Warm.HalvessaPreset").existsAsFile());

    b.handleFolderListDrop (CatListBox::folderDragPrefix + drums.getFullPathName(), keysRow);
    EXPECT_EQ (status(), "Moved folder \"Drums\" to \"Keys\", with everything in it.");
    EXPECT_TRUE (keys.getChildFile ("Drums/Kick.HalvessaPreset").existsAsFile());

    b.handleFolderListDrop (keys.getChildFile ("Warm.HalvessaPreset").getFullPathName(), -1);
    EXPECT_EQ (status(), "That folder is no longer in the bank. Nothing was moved.");
}
