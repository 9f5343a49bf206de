// What the user is told about the places Halvessa keeps its files, in the real editor driven
// by real X pointer and key events: a Documents folder that cannot hold the bank (said when the
// browser opens and when a save fails), and a settings file found damaged by a star click (said
// once the click's own answer has been read, with the damaged file kept on disk). Screenshots of
// both in both themes, for a person to look at. A settings file kept as a link stays one when a
// star click saves it.
#include "BrowserWindowFixture.h"

#include "core/storage/Favourites.h"
#include "core/storage/GlobalSettings.h"
#include "platform/DiskNames.h"
#include "support/BlockedBank.h"
#include "support/ScratchFolder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
    class StorageProblemsInWindow : public BrowserWindowFixture, public ::testing::WithParamInterface<ThemeShot>
    {
    protected:
        void shoot (const juce::String& what)
        {
            EXPECT_TRUE (writeScreenshot (what, GetParam()).existsAsFile());
        }
    };

    class SettingsLinkInWindow : public BrowserWindowFixture {};

    /** Removes the link at the settings file's place when the test ends, however it ends. */
    struct LinkedSettings
    {
        ~LinkedSettings() { storage::getGlobalSettingsFile().deleteFile(); }
    };
}

TEST_P (StorageProblemsInWindow, ABankThatCannotBeCreatedIsSaidWhenTheBrowserOpensAndWhenASaveFails)
{
    const BlockedBank blocked;
    const auto problem = BlockedBank::expectedProblem();
    ASSERT_NO_FATAL_FAILURE (openInTheme (GetParam().globalTheme, GetParam().width));
    openBrowser();
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->getStripText() == problem; })) << browser->getStripText();
    GuiHarness::settle();
    shoot ("bank-cannot-be-created");

    auto& panel = browser->savePanel;
    ASSERT_NO_FATAL_FAILURE (saveAsWithTypedName ("Glue Bus"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return panel.problem.isNotEmpty(); }));
    EXPECT_EQ (panel.problem, problem) << "the failed save says why, not only that it failed";
    EXPECT_TRUE (panel.isShowing());
    EXPECT_EQ (blocked.getBlocker().loadFileAsString(), "not a folder");
    GuiHarness::settle();
    shoot ("bank-cannot-be-created-save-as");

    ASSERT_TRUE (input.key ("Escape"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return ! panel.isVisible(); }));
}

TEST_P (StorageProblemsInWindow, ADamagedSettingsFileMetByAStarClickIsKeptAndSaidOnce)
{
    ASSERT_NO_FATAL_FAILURE (openInTheme (GetParam().globalTheme, GetParam().width));
    openBrowser();
    const auto warm = bankFile ("Warm.HalvessaPreset");
    const auto row = browser->presetPaths.indexOf (warm);
    ASSERT_GE (row, 0);

    // Cut off while another program wrote it: the value labels setting is still whole. The
    // browser's polling is held off until the click, so the click is what meets the damage.
    browser->stopTimer();
    const auto settings = storage::getGlobalSettingsFile();
    const std::string damaged = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                "  <VALUE name=\"labels_on\" val=\"1\"/>\n  <VALUE name=\"favou";
    ASSERT_TRUE (settings.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (settings.replaceWithData (damaged.data(), damaged.size()));

    ASSERT_TRUE (input.click (browser->presetList, starPoint (browser->presetList, row)));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->getStripText() == "\"Warm\" starred."; })) << browser->getStripText();
    browser->startTimer (VXBankBrowser::pollIntervalMs);

    const auto kept = settings.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.damaged-*");
    ASSERT_EQ (kept.size(), 1);
    juce::MemoryBlock keptBytes;
    ASSERT_TRUE (kept[0].loadFileAsData (keptBytes));
    EXPECT_EQ (keptBytes.toString(), juce::String (damaged)) << "the damaged file is on disk as it was";
    EXPECT_TRUE (storage::isFavourite (warm));
    EXPECT_EQ (storage::openGlobalSettings()->getValue ("labels_on"), "1") << "the readable setting survived the star";

    const auto notice = "The settings file could not be read and was reset, keeping value labels. A copy of the damaged file is "
                        "beside it, its name ending in " + kept[0].getFileName().substring (settings.getFileName().length()) + ".";
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->getStripText() == notice; })) << browser->getStripText();
    GuiHarness::settle();
    shoot ("settings-file-reset");
    kept[0].deleteFile();
}

INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, StorageProblemsInWindow, everyThemeShot(), nameOfThemeShot);

TEST_F (SettingsLinkInWindow, AStarClickSavesInTheFileTheSettingsLinkLeadsToAndTheLinkStays)
{
    // The settings as Halvessa wrote them, moved into a repository of dotfiles and linked back.
    const ScratchFolder dotfiles;
    const auto real = dotfiles / "Globals.settings";
    const auto settings = storage::getGlobalSettingsFile();
    ASSERT_TRUE (storage::editGlobalSettings ([] (juce::PropertiesFile& file) { file.setValue ("labels_on", 1); }));
    ASSERT_TRUE (settings.moveFileTo (real));
    const LinkedSettings removeAtTheEnd;
    ASSERT_EQ (::symlink (Platform::pathForDisk (real).c_str(), Platform::pathForDisk (settings).c_str()), 0);

    ASSERT_NO_FATAL_FAILURE (open());
    openBrowser();
    const auto warm = bankFile ("Warm.HalvessaPreset");
    const auto row = browser->presetPaths.indexOf (warm);
    ASSERT_GE (row, 0);
    ASSERT_TRUE (input.click (browser->presetList, starPoint (browser->presetList, row)));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->getStripText() == "\"Warm\" starred."; })) << browser->getStripText();

    struct stat info {};
    ASSERT_EQ (::lstat (Platform::pathForDisk (settings).c_str(), &info), 0);
    EXPECT_TRUE (S_ISLNK (info.st_mode)) << "the settings file is still a link";
    juce::PropertiesFile saved (real, storage::makeGlobalSettingsOptions());
    EXPECT_EQ (saved.getValue ("favourites"), "Warm.HalvessaPreset") << "the star is in the file the link leads to";
    EXPECT_EQ (saved.getValue ("labels_on"), "1");
    EXPECT_EQ (settings.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1)
        << "nothing but the link in the settings folder";
}
