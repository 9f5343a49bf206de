// The preset browser's writing operations in a real window, driven by real X pointer and key
// events: save as, rename, move by drag and delete to the Trash, with the files on disk and in
// the Trash checked after each step; Escape and Return on both panels; the save shortcuts; and
// screenshots of the save panel and the warning panel over the dimmed browser in both themes.
#include "bank/VXBankBrowser.h"
#include "core/PluginProcessor.h"
#include "core/storage/BankFolder.h"
#include "core/storage/PresetFile.h"
#include "editor/ThemePalette.h"
#include "support/GuiHarness.h"
#include "support/StorageTestSupport.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
    // Resolves a path relative to the bank root. Fixtures are written through it and results are
    // checked through it, so both sides always agree on where the bank is.
    juce::File bank (const juce::String& relative) { return storage::getBankRoot().getChildFile (relative); }

    // The Trash under XDG_DATA_HOME, in the freedesktop layout: the moved file goes under files/
    // and its record goes under info/. The delete step checks both.
    juce::File trash()
    {
        return juce::File (juce::CharPointer_UTF8 (std::getenv ("XDG_DATA_HOME"))).getChildFile ("Trash");
    }

    // Any failure from readPresetFile is ignored. An unreadable or missing file comes back as a
    // freshly made, empty snapshot, so the description and tag checks that follow fail visibly.
    PresetSnapshot read (const juce::File& file)
    {
        PresetSnapshot snapshot;
        storage::readPresetFile (file, snapshot);
        return snapshot;
    }

    // Writes one parameter value, which is enough for the file to be a readable preset that is
    // listed in the bank. Because ASSERT_TRUE sits in a void helper, a failed write is recorded
    // but only returns from this helper; the calling test goes on.
    void writePreset (const juce::String& relative)
    {
        PresetSnapshot snapshot;
        snapshot.values["vx_halvesa_ratio_sldr"] = 3.0f;
        ASSERT_TRUE (storage::writePresetFile (bank (relative), snapshot, nullptr));
    }

    /** A browser in a window of its own at a size, over a small bank, in a theme. */
    class BankWritesWindow : public StorageTest::CleanStorage
    {
    protected:
        // Builds in this order: clear the Trash, lay out the bank, set the palette, make the
        // processor, the browser and the window, then show the browser. The default 720 x 577 is
        // the size used when no screenshot case gives one.
        void open (int theme, int width = 720, int height = 577)
        {
            if (! GuiHarness::isAvailable())
                GTEST_SKIP() << "no display: run under tools/with-display.sh";

            // Clearing the Trash first means the Trash checks only see what this test sent there.
            trash().deleteRecursively();
            // Keys starts empty, so a preset saved into it is the only file there. Pads holds the
            // two presets the tests select, drag onto and delete from.
            bank ("Keys").createDirectory();
            writePreset ("Pads/Pad.HalvessaPreset");
            writePreset ("Pads/Warm.HalvessaPreset");

            // The bank's components read the palette when they are made.
            paletteRefreshHook() = nullptr;
            // The palette must be in place before the browser is constructed; a theme set after
            // that would not reach the components.
            ThemePalette::current().copyFrom (ThemePalette::forTheme (theme));

            processor = TestHelpers::makeProcessor();
            browser = std::make_unique<VXBankBrowser> (*processor);
            browser->setSize (width, height);
            window = std::make_unique<GuiHarness::DesktopWindow> (*browser);
            ASSERT_TRUE (window->isReady());
            browser->setShown (true);
            // Waits until the browser is on screen and its folder list holds more than one entry.
            // Clicks on folder rows before that would find no row.
            ASSERT_TRUE (GuiHarness::waitFor ([this] { return browser->isShowing() && browser->folderPaths.size() > 1; }));
            GuiHarness::settle();
        }

        // Teardown runs in reverse order of construction. The window wraps the browser, and the
        // browser was built from the processor, so each one goes before what it refers to. The
        // palette that open() overwrote is then reset, and the Trash is emptied again.
        void TearDown() override
        {
            window.reset();
            browser.reset();
            processor.reset();
            ThemePalette::current().initialiseBase();
            trash().deleteRecursively();
            CleanStorage::TearDown();
        }

        // Folder rows in the list are offset by firstFolderRow from their index in folderPaths, so
        // the index is shifted before its row is located. The result is the row's centre in the
        // list's own coordinates, ready for a click.
        juce::Point<int> folderRow (const juce::String& relative)
        {
            const auto row = browser->findFolderIndex (bank (relative).getFullPathName()) + VXBankBrowser::firstFolderRow;
            return browser->folderList.getRowPosition (row, true).getCentre();
        }

        // indexOf gives -1 for a preset that is not listed. Call this only after waiting for the
        // preset to appear in presetPaths.
        juce::Point<int> presetRow (const juce::File& preset)
        {
            return browser->presetList.getRowPosition (browser->presetPaths.indexOf (preset), true).getCentre();
        }

        /** A point of a child in the browser's coordinates. */
        juce::Point<int> inBrowser (juce::Component& child, juce::Point<int> local)
        {
            // A drag runs from one child list to another, so both of its ends must be given in the
            // one component that contains them both.
            return browser->getLocalPoint (&child, local);
        }

        bool waitFor (const std::function<bool()>& condition) { return GuiHarness::waitFor (condition); }

        // The processor is owned here and outlives the browser built from it, which TearDown's
        // order guarantees.
        std::unique_ptr<PluginProcessor> processor;
        std::unique_ptr<VXBankBrowser> browser;
        std::unique_ptr<GuiHarness::DesktopWindow> window;
        // Sends real X pointer and key events, so every step goes through the window system as a
        // user's input would.
        GuiHarness::XInput input;
    };
}

TEST_F (BankWritesWindow, SaveAsRenameMoveAndDeleteByPointerAndKeys)
{
    open (0);
    auto& b = *browser;
    auto& panel = b.savePanel;

    // Save as a new preset in Keys, with a description and tags.
    ASSERT_TRUE (input.click (b.folderList, folderRow ("Keys")));
    // A click is only queued input; waiting for the selection makes sure Save As targets Keys.
    ASSERT_TRUE (waitFor ([&] { return b.folderPaths[b.selectedFolderIndex] == bank ("Keys"); }));
    ASSERT_TRUE (input.click (b.saveAsButton));
    ASSERT_TRUE (waitFor ([&] { return panel.nameEditor.hasKeyboardFocus (false); }));
    ASSERT_TRUE (input.type ("Glass"));
    ASSERT_TRUE (input.click (panel.descriptionEditor));
    ASSERT_TRUE (input.type ("Bright and wide."));
    ASSERT_TRUE (input.click (panel.tagsEditor));
    ASSERT_TRUE (input.type ("keys, bright"));
    // The counter shows that the comma-separated text was split into two tags, out of the limit of
    // 12 that the panel shows.
    ASSERT_TRUE (waitFor ([&] { return panel.tagsCount.getText() == "2 / 12"; }));
    ASSERT_TRUE (input.key ("Return"));

    const auto glass = bank ("Keys/Glass.HalvessaPreset");
    // Saving finishes some time after Return, so the test polls for the file rather than checking
    // it at once.
    ASSERT_TRUE (waitFor ([&] { return glass.existsAsFile(); }));
    EXPECT_EQ (read (glass).description, "Bright and wide.");
    EXPECT_EQ (read (glass).tags, juce::StringArray ({ "keys", "bright" }));
    EXPECT_EQ (processor->getLoadedPresetPath(), glass);
    EXPECT_FALSE (panel.isVisible());
    // A successful save both loads the new preset and selects its row in the list.
    EXPECT_EQ (b.presetPaths[b.presetList.getSelectedRow()], glass);

    // Rename it: the name field starts selected, so typing replaces it.
    ASSERT_TRUE (input.click (b.renameButton));
    ASSERT_TRUE (waitFor ([&] { return panel.isVisible() && panel.nameEditor.hasKeyboardFocus (false); }));
    ASSERT_TRUE (input.type ("Crystal"));
    ASSERT_TRUE (input.key ("Return"));
    const auto crystal = bank ("Keys/Crystal.HalvessaPreset");
    ASSERT_TRUE (waitFor ([&] { return crystal.existsAsFile(); }));
    // Renaming moves the file rather than copying it: the old name must be gone while the
    // description carries over.
    EXPECT_FALSE (glass.exists());
    EXPECT_EQ (read (crystal).description, "Bright and wide.");
    EXPECT_EQ (processor->getLoadedPresetPath(), crystal);
    EXPECT_EQ (b.currentName, "Crystal");

    // Drag it onto the Pads folder.
    ASSERT_TRUE (input.drag (b, inBrowser (b.presetList, presetRow (crystal)), inBrowser (b.folderList, folderRow ("Pads"))));
    const auto moved = bank ("Pads/Crystal.HalvessaPreset");
    // If the move fails, the browser's status text is printed to say why.
    ASSERT_TRUE (waitFor ([&] { return moved.existsAsFile(); })) << b.statusText;
    EXPECT_FALSE (crystal.exists());
    EXPECT_EQ (processor->getLoadedPresetPath(), moved);
    EXPECT_EQ (b.presetPaths[b.presetList.getSelectedRow()], moved);

    // Delete: Escape keeps it, Return sends it to the Trash.
    ASSERT_TRUE (input.click (b.deleteButton));
    ASSERT_TRUE (waitFor ([&] { return b.warningPanel.isVisible(); }));
    EXPECT_EQ (b.warningPanel.message, "Delete \"Crystal\"?");
    ASSERT_TRUE (input.key ("Escape"));
    ASSERT_TRUE (waitFor ([&] { return ! b.warningPanel.isVisible(); }));
    EXPECT_TRUE (moved.existsAsFile());
    // The browser stays open; only the warning panel closes.
    EXPECT_TRUE (b.isVisible()) << "the first Escape only cancels the question";

    // A pixel away: xdotool waits for a motion that never comes when the pointer rests there.
    ASSERT_TRUE (input.click (b.deleteButton, b.deleteButton.getLocalBounds().getCentre().translated (2, 1)));
    ASSERT_TRUE (waitFor ([&] { return b.warningPanel.isVisible(); }));
    ASSERT_TRUE (input.key ("Return"));
    ASSERT_TRUE (waitFor ([&] { return ! moved.exists(); }));
    // A file sent to the Trash lands under files/ with its own name.
    const auto trashed = trash().getChildFile ("files/Crystal.HalvessaPreset");
    EXPECT_TRUE (trashed.existsAsFile());
    const auto info = trash().getChildFile ("info/Crystal.HalvessaPreset.trashinfo").loadFileAsString();
    // The Path= line in a trashinfo record is URL-escaped, so it is decoded before it is compared
    // with the file's former full path.
    EXPECT_EQ (juce::URL::removeEscapeChars (info.fromFirstOccurrenceOf ("Path=", false, false).upToFirstOccurrenceOf ("\n", false, false)),
               moved.getFullPathName()) << "the file manager can put it back";
    EXPECT_EQ (read (trashed).description, "Bright and wide.");
    EXPECT_EQ (b.statusText, "Deleted (moved to the Trash).");
}

TEST_F (BankWritesWindow, SaveShortcutsOpenThePanelsAndEscapeClosesThem)
{
    open (1);
    auto& b = *browser;
    const auto pad = bank ("Pads/Pad.HalvessaPreset");

    ASSERT_TRUE (input.click (b.folderList, folderRow ("Pads")));
    ASSERT_TRUE (waitFor ([&] { return b.presetPaths.contains (pad); }));
    ASSERT_TRUE (input.click (b.presetList, presetRow (pad)));
    ASSERT_TRUE (waitFor ([&] { return processor->getLoadedPresetPath() == pad; }));

    // With a preset loaded, Ctrl+S opens SAVE, which keeps the loaded name in a read-only field.
    ASSERT_TRUE (input.key ("ctrl+s"));
    ASSERT_TRUE (waitFor ([&] { return b.savePanel.isVisible(); }));
    EXPECT_TRUE (b.savePanel.nameEditor.isReadOnly()) << "SAVE keeps the name";
    EXPECT_EQ (b.savePanel.nameEditor.getText(), "Pad");
    ASSERT_TRUE (input.key ("Escape"));
    ASSERT_TRUE (waitFor ([&] { return ! b.savePanel.isVisible(); }));
    EXPECT_TRUE (b.isVisible());

    ASSERT_TRUE (input.key ("ctrl+shift+s"));
    ASSERT_TRUE (waitFor ([&] { return b.savePanel.isVisible(); }));
    EXPECT_FALSE (b.savePanel.nameEditor.isReadOnly()) << "SAVE AS takes a new name";
    ASSERT_TRUE (input.key ("Escape"));
    ASSERT_TRUE (waitFor ([&] { return ! b.savePanel.isVisible(); }));
    // The count covers every subfolder. Finding exactly three files proves that neither Escape
    // wrote anything.
    EXPECT_EQ (storage::getBankRoot().findChildFiles (juce::File::findFiles, true, "*.HalvessaPreset").size(), 3)
        << "the Default, Pad and Warm: nothing was written";
}

//==============================================================================
struct ShotCase
{
    // 0 for the dark theme, 1 for the light one, matching the values passed to open().
    int theme;
    const char* themeName;
    // The browser's size in pixels, which the saved screenshot must match.
    int width, height;
};

class BankPanelScreenshots : public BankWritesWindow, public ::testing::WithParamInterface<ShotCase> {};

TEST_P (BankPanelScreenshots, SavePanelAndWarningPanelOverTheDimmedBrowser)
{
    const auto& c = GetParam();
    open (c.theme, c.width, c.height);
    auto& b = *browser;

    ASSERT_TRUE (input.click (b.folderList, folderRow ("Pads")));
    ASSERT_TRUE (input.click (b.saveAsButton));
    ASSERT_TRUE (waitFor ([&] { return b.savePanel.nameEditor.hasKeyboardFocus (false); }));
    ASSERT_TRUE (input.type ("Night Pad"));
    ASSERT_TRUE (input.click (b.savePanel.descriptionEditor));
    ASSERT_TRUE (input.type ("Slow swell, wide and dark."));
    ASSERT_TRUE (input.click (b.savePanel.tagsEditor));
    ASSERT_TRUE (input.type ("pad, dark, slow"));
    // The screenshot waits until the typed tags have all reached the field.
    ASSERT_TRUE (waitFor ([&] { return b.savePanel.tagsEditor.getText() == "pad, dark, slow"; }));
    EXPECT_EQ (b.savePanel.nameEditor.getText(), "Night Pad");
    EXPECT_EQ (b.savePanel.descriptionEditor.getText(), "Slow swell, wide and dark.");
    const auto suffix = juce::String (c.themeName) + "-" + juce::String (c.width);
    const auto saveShot = GuiHarness::writeScreenshot (b, "bank-save-panel-" + suffix);
    ASSERT_TRUE (saveShot.existsAsFile());
    // Escape closes the panel without saving Night Pad.
    ASSERT_TRUE (input.key ("Escape"));

    // SAVE keeps the loaded name: the field is read-only and the padlock is drawn beside it.
    const auto warm = bank ("Pads/Warm.HalvessaPreset");
    ASSERT_TRUE (input.click (b.presetList, presetRow (warm)));
    ASSERT_TRUE (waitFor ([&] { return processor->getLoadedPresetPath() == warm; }));
    ASSERT_TRUE (input.key ("ctrl+s"));
    // With the name field read-only, focus starts in the description field, so waiting for that
    // focus shows the SAVE panel is up.
    ASSERT_TRUE (waitFor ([&] { return b.savePanel.descriptionEditor.hasKeyboardFocus (false); }));
    ASSERT_TRUE (GuiHarness::writeScreenshot (b, "bank-save-fixed-name-" + suffix).existsAsFile());
    ASSERT_TRUE (input.key ("Escape"));
    ASSERT_TRUE (waitFor ([&] { return ! b.savePanel.isVisible(); }));

    ASSERT_TRUE (input.click (b.deleteButton));
    ASSERT_TRUE (waitFor ([&] { return b.warningPanel.isVisible(); }));
    const auto warningShot = GuiHarness::writeScreenshot (b, "bank-warning-panel-" + suffix);
    ASSERT_TRUE (warningShot.existsAsFile());
    ASSERT_TRUE (input.key ("Escape"));
    // After Escape on the warning, Warm must still be on disk.
    EXPECT_TRUE (warm.existsAsFile());

    // The screenshot is taken of the browser alone, so its pixel size must equal the case's width
    // and height.
    const auto image = juce::ImageFileFormat::loadFrom (warningShot);
    EXPECT_EQ (image.getWidth(), c.width);
    EXPECT_EQ (image.getHeight(), c.height);
}

// The browser's sizes in the expanded editor window at the smallest (285 x 577) and the full
// (570 x 1154) design size.
INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, BankPanelScreenshots, ::testing::Values (
    ShotCase { 0, "dark", 705, 360 }, ShotCase { 1, "light", 705, 360 },
    ShotCase { 0, "dark", 1411, 721 }, ShotCase { 1, "light", 1411, 721 }),
    [] (const ::testing::TestParamInfo<ShotCase>& shot) { return shot.param.themeName + std::to_string (shot.param.width); });
