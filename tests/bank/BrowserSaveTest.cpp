/*
 * Tests the Save and Save As panels. openSavePanel(true) is Save As into the selected folder, and
 * false is Save over the loaded preset. The tests check the refusals made before a panel opens,
 * the fields a panel is prefilled with, and the field checks made on confirm. A refused field
 * leaves the panel open with its text kept. A save also selects and loads the new file and closes
 * the panel and the scrim. The last test covers a panel left open after the host clears the loaded
 * preset.
 */
#include "BrowserWritesFixture.h"

#include "bank/BankColours.h"
#include "core/storage/BankFolder.h"

using namespace BankWritesTest;

TEST_F (BrowserWrites, SaveAsFromAViewIsRefusedWhileSaveOpensWithTheLoadedPresetsTexts)
{
    const auto warm = writePreset ("Keys/Warm.HalvessaPreset", 5.0f, "Round.", { "pad", " soft " });
    auto& b = shown();
    load (warm);
    b.rebuildFavouritesList();

    // Save As needs a real folder, and the favourites view is not one, so no panel opens.
    b.openSavePanel (true);
    EXPECT_FALSE (b.savePanel.isVisible());
    EXPECT_EQ (status(), "Pick a folder on the left to save into; Favorites is a view, not a folder. "
                         "SAVE (overwrite the loaded preset) still works from here.");

    b.openSavePanel (false);
    ASSERT_TRUE (b.savePanel.isVisible());
    EXPECT_EQ (b.savePanel.nameEditor.getText(), "Warm");
    EXPECT_TRUE (b.savePanel.nameEditor.isReadOnly());
    EXPECT_TRUE (b.savePanel.isPadlockShown());
    EXPECT_EQ (b.savePanel.nameLabel.getText(), "NAME (fixed - a different name is SAVE AS or RENAME)");
    EXPECT_EQ (b.savePanel.descriptionEditor.getText(), "Round.");
    // Tags are trimmed and joined with ", ", so " soft " becomes "soft". The counter shows the
    // count against the limit of 12.
    EXPECT_EQ (b.savePanel.tagsEditor.getText(), "pad, soft");
    EXPECT_EQ (b.savePanel.tagsCount.getText(), "2 / 12");
    EXPECT_TRUE (b.scrim.isVisible()) << "the dimmed browser lies behind the panel";
}

// Both Save refusals happen before any panel or scrim shows: one when nothing is loaded, one when
// the loaded file no longer exists.
TEST_F (BrowserWrites, SaveIsRefusedBeforeThePanelOpensWhenThereIsNothingToOverwrite)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    auto& b = shown();
    processor->clearLoadedPresetFile();

    b.openSavePanel (false);
    EXPECT_EQ (status(), "Nothing loaded to overwrite. Use SAVE AS (or load a preset first).");

    load (warm);
    warm.deleteFile();
    b.openSavePanel (false);
    EXPECT_EQ (status(), "The loaded preset's file is gone (moved or deleted outside Halvessa). Use SAVE AS.");
    EXPECT_FALSE (b.savePanel.isVisible());
    EXPECT_FALSE (b.scrim.isVisible());
}

// Save As writes into the selected folder with the current parameters. The new file becomes both
// the selection and the loaded preset, with one load notice.
TEST_F (BrowserWrites, SaveAsWritesTheNewPresetSelectsItAndNamesTheBar)
{
    const auto drums = makeFolder ("Drums");
    auto& b = shown();
    b.rebuildFolderList (b.findFolderIndex (drums.getFullPathName()));
    TestHelpers::setPlain (*processor, ParameterIds::ratio, 6.0f);

    b.openSavePanel (true);
    EXPECT_TRUE (b.savePanel.nameEditor.getText().isEmpty());
    type (b.savePanel.nameEditor, "Punch");
    type (b.savePanel.descriptionEditor, "Tight.");
    type (b.savePanel.tagsEditor, "drums, tight");
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::returnKey))) << "Return confirms the panel";

    const auto punch = drums.getChildFile ("Punch.HalvessaPreset");
    EXPECT_EQ (status(), "Saved Punch");
    EXPECT_FLOAT_EQ (ratioOf (punch), 6.0f);
    EXPECT_EQ (read (punch).description, "Tight.");
    EXPECT_EQ (read (punch).tags, juce::StringArray ({ "drums", "tight" }));
    EXPECT_EQ (b.presetPaths[b.presetList.getSelectedRow()], punch);
    EXPECT_EQ (processor->getLoadedPresetPath(), punch);
    EXPECT_EQ (loadedNames, juce::StringArray ({ "Punch" }));
    EXPECT_FALSE (b.savePanel.isVisible());
    EXPECT_FALSE (b.scrim.isVisible());
}

TEST_F (BrowserWrites, RefusedFieldsKeepThePanelOpenWithWhatWasTyped)
{
    auto& b = shown();
    b.openSavePanel (true);

    // The name is checked first. The refusal keeps the panel open with the bad name still typed.
    type (b.savePanel.nameEditor, "a:b");
    b.confirmSave (true);
    EXPECT_EQ (status(), "Names cannot contain  / \\ : * ? \" < > |");
    EXPECT_TRUE (b.savePanel.isVisible());
    EXPECT_EQ (b.savePanel.nameEditor.getText(), "a:b");

    type (b.savePanel.nameEditor, "Fine");
    type (b.savePanel.descriptionEditor, juce::String::repeatedString ("x", 201));
    type (b.savePanel.tagsEditor, "a,b,c,d,e,f,g,h,i,j,k,l,m");
    // The description counter shows characters left: 201 typed against a limit of 200 leaves -1,
    // shown in the accent colour like the 13 / 12 tag count.
    EXPECT_EQ (b.savePanel.descriptionCount.getText(), "-1");
    EXPECT_EQ (b.savePanel.descriptionCount.findColour (juce::Label::textColourId), BankColours::get (BankColours::accent));
    EXPECT_EQ (b.savePanel.tagsCount.getText(), "13 / 12");
    EXPECT_EQ (b.savePanel.tagsCount.findColour (juce::Label::textColourId), BankColours::get (BankColours::accent));

    // Checks run in order: name, then description, then tags. Each confirm reports only the first
    // failure, and no file is written.
    b.confirmSave (true);
    EXPECT_EQ (status(), "Description is 1 character over; the strip shows 200.");
    type (b.savePanel.descriptionEditor, "short");
    b.confirmSave (true);
    EXPECT_EQ (status(), "That is 13 tags; the limit is 12.");
    EXPECT_TRUE (b.savePanel.isVisible());
    EXPECT_FALSE (storage::getBankRoot().getChildFile ("Fine.HalvessaPreset").exists());
}

// The loaded file was cleared after the panel opened, so confirmSave finds nothing to overwrite
// and closes the panel. The preset on disk keeps its ratio of 4.
TEST_F (BrowserWrites, ASaveWhoseLoadedPresetTheHostTookAwayClosesThePanel)
{
    const auto warm = writePreset ("Warm.HalvessaPreset", 4.0f);
    auto& b = shown();
    load (warm);
    b.openSavePanel (false);
    processor->clearLoadedPresetFile(); // a session restore with no preset, while the panel was open

    b.confirmSave (false);

    EXPECT_EQ (status(), "There is nothing loaded to overwrite any more (the host restored this session's state). Use SAVE AS.");
    EXPECT_FALSE (b.savePanel.isVisible());
    EXPECT_FLOAT_EQ (ratioOf (warm), 4.0f);
}
