// Folders and presets this process may not read: the description strip says so and names the
// remedy, instead of showing an empty folder with the usual hint or a bare "(unreadable
// preset)". Permissions are taken away by mode bits, which count for root too.
#include "BrowserTestSupport.h"

#include "editor/HelpTexts.h"
#include "platform/FileIdentity.h"

#include <sys/stat.h>

namespace
{
    const juce::String folderText =
        "No permission to read this folder, so its presets cannot be listed. Allow reading it in the file manager.";
    /** SAVE AS into such a folder: what failed first, then the folder's reason. */
    const juce::String saveAsText = "Nothing was saved: a preset saved here could not be listed, loaded or stepped to. " + folderText;
    const juce::String presetText = "No permission to read this preset. Allow reading it in the file manager.";
    const juce::String usualLine = "hover a preset to read what it does. Click loads; double-click loads and closes.";

    class UnreadableInTheBrowser : public BrowserTest::Fixture
    {
    protected:
        void SetUp() override
        {
            BrowserTest::Fixture::SetUp();
            savedHook = tooltipsEnabledHook();
        }

        void TearDown() override
        {
            tooltipsEnabledHook() = savedHook;
            for (const auto& entry : closed)
                Platform::setReadProtected (entry, false);
            BrowserTest::Fixture::TearDown();
        }

        juce::File closeForReading (const juce::File& entry)
        {
            EXPECT_TRUE (Platform::setReadProtected (entry, true));
            closed.add (entry);
            return entry;
        }

        std::function<bool()> savedHook;
        juce::Array<juce::File> closed;
    };
}

TEST_F (UnreadableInTheBrowser, AFolderThatCannotBeReadSaysSoInsteadOfLookingEmpty)
{
    BrowserTest::writePreset ("Closed/Warm.HalvessaPreset");
    const auto folder = closeForReading (BrowserTest::bankRoot().getChildFile ("Closed"));
    ASSERT_TRUE (BrowserTest::bankRoot().getChildFile ("Empty").createDirectory());
    auto& b = makeShownBrowser();

    b.rebuildFolderList (b.findFolderIndex (folder.getFullPathName()));
    ASSERT_EQ (b.folderPaths[b.selectedFolderIndex], folder) << "listed in the folder list";
    EXPECT_TRUE (b.presetPaths.isEmpty());
    EXPECT_EQ (b.getStripText(), folderText);
    const auto overTheList = b.presetList.getBounds().getCentre();
    EXPECT_EQ (b.getHoverHintAt (overTheList), folderText) << "the pointer over the empty list";
    tooltipsEnabledHook() = [] { return false; };
    EXPECT_EQ (b.getHoverHintAt (overTheList), folderText) << "a reason, not a help text: it shows with help off";

    b.rebuildFolderList (b.findFolderIndex (BrowserTest::bankRoot().getChildFile ("Empty").getFullPathName()));
    EXPECT_EQ (b.getStripText(), usualLine) << "a folder that is only empty";
    EXPECT_EQ (b.getHoverHintAt (overTheList), "");

    b.rebuildFolderList (b.findFolderIndex (folder.getFullPathName()));
    Platform::setReadProtected (folder, false);
    b.rescan();
    EXPECT_EQ (BrowserTest::relativePaths (b.presetPaths), juce::StringArray ("Closed/Warm.HalvessaPreset"));
    EXPECT_EQ (b.getStripText(), usualLine) << "readable again";
}

// Every folder that cannot be listed, whatever bit is missing, says so; and the reason stands
// while the pointer rests on the folder list it was just picked in, until another folder is.
class UnlistableFolders : public UnreadableInTheBrowser, public ::testing::WithParamInterface<mode_t>
{
protected:
    void TearDown() override
    {
        for (const auto& folder : changed)
            ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
        UnreadableInTheBrowser::TearDown();
    }

    juce::Array<juce::File> changed;
};

TEST_P (UnlistableFolders, SayWhyTheyLookEmptyUntilAnotherFolderIsPicked)
{
    BrowserTest::writePreset ("Closed/Warm.HalvessaPreset");
    BrowserTest::writePreset ("Open/Cold.HalvessaPreset");
    const auto folder = BrowserTest::bankRoot().getChildFile ("Closed");
    changed.add (folder);
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), GetParam()), 0);
    auto& b = makeShownBrowser();

    const auto row = b.findFolderIndex (folder.getFullPathName());
    ASSERT_GE (row, 0) << "listed in the folder list";
    b.rebuildFolderList (row);
    EXPECT_TRUE (b.presetPaths.isEmpty());
    EXPECT_EQ (b.getStripText(), folderText);

    b.hoverHint = b.getHoverHintAt (b.folderList.getBounds().getCentre());
    ASSERT_TRUE (b.hoverHint.isNotEmpty()) << "the folder list has a hint of its own";
    EXPECT_EQ (b.getStripText(), folderText) << "the pointer still on the folder list after the click";
    b.timerCallback();
    EXPECT_EQ (b.getStripText(), folderText);

    // SAVE AS into it: its preset could not be shown there (nor written, without the search bit).
    b.openSavePanel (true);
    ASSERT_TRUE (b.savePanel.isVisible());
    b.savePanel.nameEditor.setText ("Punch", true);
    b.savePanel.okButton.onClick();
    EXPECT_EQ (b.savePanel.problem, saveAsText) << "what failed, then why";
    EXPECT_TRUE (b.savePanel.isVisible()) << "the panel stays open with the name typed";
    b.savePanel.cancelButton.onClick();
    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    EXPECT_FALSE (folder.getChildFile ("Punch.HalvessaPreset").exists());
    ::chmod (folder.getFullPathName().toRawUTF8(), GetParam());

    b.rebuildFolderList (b.findFolderIndex (BrowserTest::bankRoot().getChildFile ("Open").getFullPathName()));
    EXPECT_NE (b.getStripText(), folderText) << "another folder picked";
}

INSTANTIATE_TEST_SUITE_P (Modes, UnlistableFolders, ::testing::Values<mode_t> (0644, 0600, 0311, 0000, 0200),
                          [] (const auto& testCase) { return "Mode" + std::to_string (testCase.param); });

TEST_F (UnreadableInTheBrowser, APresetThatCannotBeReadSaysWhyInTheDetailsLine)
{
    BrowserTest::writePreset ("Warm.HalvessaPreset", 4.0f, "Round.");
    const auto locked = closeForReading (BrowserTest::writePreset ("Closed.HalvessaPreset", 4.0f, "Never seen."));
    const auto broken = BrowserTest::writeFile ("Broken.HalvessaPreset", "not a preset");
    auto& b = makeShownBrowser();

    b.showPresetDetails (b.presetPaths.indexOf (locked));
    EXPECT_EQ (b.getStripText(), presetText);

    b.showPresetDetails (b.presetPaths.indexOf (broken));
    EXPECT_EQ (b.getStripText(), "(unreadable preset)") << "a file that is there to read but is no preset";

    b.showPresetDetails (b.presetPaths.indexOf (BrowserTest::bankRoot().getChildFile ("Warm.HalvessaPreset")));
    EXPECT_EQ (b.getStripText(), "Round.");
}
