#include "BrowserWritesFixture.h"

#include "bank/CatListBox.h"
#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"

#include <pwd.h>

// Names that begin with '~' are ordinary on Linux (backups, "sort me last"): a preset "~Warm",
// a folder "~Drums", a folder and a preset named "~" alone, and ones named "~" and an existing
// user's name ("~root"), which a home-folder reading of the name would take for that user's
// home. Each is listed, loaded, saved over, saved as, renamed, moved, deleted, starred and found
// where it lies in the bank, and nothing outside the bank is written.

namespace
{
using namespace BankWritesTest;

struct TildeCase
{
    std::string title;
    juce::String preset; // a preset of this name lies in the root
    juce::String folder; // a folder of this name holds "Kick"
    bool namesAUser = false;

    friend void PrintTo (const TildeCase& c, std::ostream* out) { *out << c.title; }
};

class TildeNames : public BrowserWrites, public ::testing::WithParamInterface<TildeCase>
{
protected:
    void SetUp() override
    {
        BrowserWrites::SetUp();
        if (GetParam().namesAUser && ::getpwnam (GetParam().folder.substring (1).toRawUTF8()) == nullptr)
            GTEST_SKIP() << "no user " << GetParam().folder.substring (1) << " on this machine";

        working = std::make_unique<StorageTest::ScratchWorkingFolder>();
        preset = writePreset (P() + ".HalvessaPreset", 3.0f, "Round and slow.", { "tilde" });
        kick = writePreset (F() + "/Kick.HalvessaPreset", 5.0f);
        plain = writePreset ("Plain.HalvessaPreset", 2.0f);
        keys = makeFolder ("Keys");
        outsideBefore = StorageTest::describeHomeOutsideTheBank();
    }

    void TearDown() override
    {
        if (working != nullptr)
        {
            EXPECT_EQ (StorageTest::describeHomeOutsideTheBank(), outsideBefore) << "written outside the bank";
        }
        working.reset();
        BrowserWrites::TearDown();
    }

    juce::String P() const { return GetParam().preset; }
    juce::String F() const { return GetParam().folder; }
    static juce::File inBank (const juce::String& relative) { return TestHelpers::below (root(), relative); }

    /** Bank-relative paths in the order bankContents and trashedNames list them. */
    static juce::StringArray sorted (std::initializer_list<juce::String> paths)
    {
        juce::StringArray list (paths.begin(), (int) paths.size());
        list.sort (false);
        return list;
    }

    int folderIndex (const juce::File& folder) const { return browser->findFolderIndex (folder.getFullPathName()); }

    void openFolder (const juce::File& folder)
    {
        ASSERT_GT (folderIndex (folder), 0) << folder.getFullPathName() << " is not listed";
        browser->rebuildFolderList (folderIndex (folder));
    }

    juce::File preset, kick, plain, keys;

private:
    std::unique_ptr<StorageTest::ScratchWorkingFolder> working;
    std::string outsideBefore;
};

TEST_P (TildeNames, AreListedWhereTheyLieUnderTheirOwnNames)
{
    auto& b = shown();
    EXPECT_EQ (b.presetPaths, juce::Array<juce::File> ({ storage::getDefaultPresetFile(), preset, plain }))
        << "natural order puts a '~' before letters";

    const auto folder = inBank (F());
    openFolder (folder);
    EXPECT_EQ (b.getFolderLabel (folderIndex (folder)), F());
    EXPECT_EQ (b.presetPaths, juce::Array<juce::File> ({ kick }));
}

TEST_P (TildeNames, LoadByClickByStepAndFromAProject)
{
    auto& b = shown();
    load (preset);
    EXPECT_FLOAT_EQ (ratio(), 3.0f);
    EXPECT_EQ (processor->getLoadedPresetName(), P());

    load (storage::getDefaultPresetFile());
    b.stepPreset (1);
    EXPECT_EQ (processor->getLoadedPresetPath(), preset) << "the step after the Default";

    load (kick);
    EXPECT_FLOAT_EQ (ratio(), 5.0f);
    juce::MemoryBlock project;
    processor->getStateInformation (project);
    const auto reopened = TestHelpers::makeProcessor();
    reopened->setStateInformation (project.getData(), (int) project.getSize());
    EXPECT_EQ (reopened->getLoadedPresetPath(), kick) << "the project finds the preset in its folder again";
}

TEST_P (TildeNames, SaveWritesOverTheLoadedOne)
{
    auto& b = shown();
    load (preset);
    TestHelpers::setPlain (*processor, ParameterIds::ratio, 1.0f);

    b.openSavePanel (false);
    ASSERT_TRUE (b.savePanel.isVisible()) << status();
    b.confirmSave (false);

    EXPECT_EQ (status(), "Saved " + P());
    EXPECT_FLOAT_EQ (ratioOf (preset), 1.0f);
    EXPECT_EQ (bankContents(), sorted ({ "Default.HalvessaPreset", "Keys", "Plain.HalvessaPreset",
                                                    F(), F() + "/Kick.HalvessaPreset", P() + ".HalvessaPreset" }));
}

TEST_P (TildeNames, SaveAsTakesTheTypedNameIntoTheFolder)
{
    auto& b = shown();
    openFolder (inBank (F()));
    TestHelpers::setPlain (*processor, ParameterIds::ratio, 6.0f);

    b.openSavePanel (true);
    type (b.savePanel.nameEditor, P());
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::returnKey)));

    const auto saved = inBank (F() + "/" + P() + ".HalvessaPreset");
    EXPECT_EQ (status(), "Saved " + P());
    EXPECT_FLOAT_EQ (ratioOf (saved), 6.0f);
    EXPECT_EQ (processor->getLoadedPresetPath(), saved);
    EXPECT_EQ (b.presetPaths[b.presetList.getSelectedRow()], saved);
}

TEST_P (TildeNames, RenameGivesAndTakesSuchNamesAndTheStarAndTheLoadedPresetFollow)
{
    auto& b = shown();
    load (kick);
    b.toggleStarAtRow (b.presetPaths.indexOf (kick));

    b.openRenamePanel();
    type (b.savePanel.nameEditor, P());
    b.savePanel.okButton.onClick();
    const auto renamed = inBank (F() + "/" + P() + ".HalvessaPreset");
    EXPECT_EQ (status(), "Renamed to " + P());
    EXPECT_FLOAT_EQ (ratioOf (renamed), 5.0f);
    EXPECT_FALSE (kick.exists());
    EXPECT_EQ (processor->getLoadedPresetPath(), renamed);
    EXPECT_EQ (storage::loadFavourites(), juce::StringArray (F() + "/" + P() + ".HalvessaPreset"));

    // The folder away from its name and back to it.
    for (const auto& name : { juce::String ("Beats"), F() })
    {
        b.presetList.deselectAllRows();
        b.folderListActive = true;
        b.openRenamePanel();
        ASSERT_EQ (b.savePanel.nameLabel.getText(), "RENAME FOLDER");
        type (b.savePanel.nameEditor, name);
        b.applyFolderPanel();

        const auto now = inBank (name + "/" + P() + ".HalvessaPreset");
        EXPECT_EQ (status(), "Folder renamed to \"" + name + "\".");
        EXPECT_FLOAT_EQ (ratioOf (now), 5.0f);
        EXPECT_EQ (processor->getLoadedPresetPath(), now);
        EXPECT_EQ (storage::loadFavourites(), juce::StringArray (name + "/" + P() + ".HalvessaPreset"));
        EXPECT_EQ (b.folderPaths[b.selectedFolderIndex], inBank (name));
    }
}

TEST_P (TildeNames, NewFolderTakesSuchAName)
{
    auto& b = shown();
    openFolder (keys);
    b.openNewFolderPanel();
    type (b.savePanel.nameEditor, F());
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::returnKey)));

    EXPECT_EQ (status(), "Folder \"" + F() + "\" ready; Save will put presets in it.");
    EXPECT_TRUE (inBank ("Keys/" + F()).isDirectory());
    EXPECT_EQ (b.folderPaths[b.selectedFolderIndex], inBank ("Keys/" + F()));
}

TEST_P (TildeNames, DragsMoveThemAndIntoThem)
{
    auto& b = shown();
    load (kick);
    star ({ F() + "/Kick.HalvessaPreset" });
    b.rescan();

    b.handleFolderListDrop (plain.getFullPathName(), folderIndex (inBank (F())) + VXBankBrowser::firstFolderRow);
    EXPECT_EQ (status(), "Moved \"Plain\" to \"" + F() + "\".");
    b.handleFolderListDrop (preset.getFullPathName(), folderIndex (keys) + VXBankBrowser::firstFolderRow);
    EXPECT_EQ (status(), "Moved \"" + P() + "\" to \"Keys\".");
    b.handleFolderListDrop (CatListBox::folderDragPrefix + inBank (F()).getFullPathName(),
                            folderIndex (keys) + VXBankBrowser::firstFolderRow);
    EXPECT_EQ (status(), "Moved folder \"" + F() + "\" to \"Keys\", with everything in it.");

    EXPECT_EQ (bankContents(), sorted ({ "Default.HalvessaPreset", "Keys", "Keys/" + F(), "Keys/" + F() + "/Kick.HalvessaPreset",
                                                    "Keys/" + F() + "/Plain.HalvessaPreset", "Keys/" + P() + ".HalvessaPreset" }));
    EXPECT_EQ (processor->getLoadedPresetPath(), inBank ("Keys/" + F() + "/Kick.HalvessaPreset"));
    EXPECT_EQ (storage::loadFavourites(), juce::StringArray ("Keys/" + F() + "/Kick.HalvessaPreset"));
}

TEST_P (TildeNames, DeleteSendsThemToTheTrash)
{
    auto& b = shown();
    select (preset);
    b.deleteClicked();
    ASSERT_TRUE (b.warningPanel.isVisible()) << status();
    b.warningPanel.okButton.onClick();

    openFolder (inBank (F()));
    b.folderListActive = true;
    b.deleteClicked();
    ASSERT_TRUE (b.warningPanel.isVisible()) << status();
    EXPECT_EQ (b.warningPanel.message, "Move the folder \"" + F() + "\" to the Trash?\n\nIt contains 1 preset, which goes with it. "
                                       "You can put them back from the Trash.");
    b.warningPanel.okButton.onClick();

    EXPECT_EQ (bankContents(), sorted ({ "Default.HalvessaPreset", "Keys", "Plain.HalvessaPreset" }));
    EXPECT_EQ (trashedNames(), sorted ({ F(), P() + ".HalvessaPreset" }));
    EXPECT_EQ (restorePathOf (P() + ".HalvessaPreset"), preset.getFullPathName());
    EXPECT_EQ (restorePathOf (F()), inBank (F()).getFullPathName());
}

TEST_P (TildeNames, StarsStayOnThemAndListThem)
{
    auto& b = shown();
    b.toggleStarAtRow (b.presetPaths.indexOf (preset));
    openFolder (inBank (F()));
    b.toggleStarAtRow (b.presetPaths.indexOf (kick));
    EXPECT_EQ (storage::loadFavourites(), juce::StringArray (P() + ".HalvessaPreset", F() + "/Kick.HalvessaPreset"));

    b.rescan(); // which forgets the stars of presets that are gone
    auto& again = shown();
    again.rebuildFavouritesList();
    EXPECT_EQ (storage::loadFavourites(), juce::StringArray (P() + ".HalvessaPreset", F() + "/Kick.HalvessaPreset"));
    EXPECT_EQ (again.presetPaths.size(), 2);
    EXPECT_TRUE (again.presetPaths.contains (preset));
    EXPECT_TRUE (again.presetPaths.contains (kick));
    EXPECT_TRUE (again.isStarred (preset));
}

TEST_P (TildeNames, SearchFindsThemByNameFolderAndTag)
{
    auto& b = shown();
    runCaughtPasses();

    b.searchBox.setText ("kick " + F(), true);
    TestHelpers::pumpMessages (20);
    EXPECT_EQ (b.presetPaths, juce::Array<juce::File> ({ kick }));

    b.searchBox.setText ("#tilde", true);
    TestHelpers::pumpMessages (20);
    ASSERT_EQ (b.presetPaths, juce::Array<juce::File> ({ preset }));
    b.loadPresetAtRow (0, false);
    EXPECT_EQ (processor->getLoadedPresetPath(), preset);
    EXPECT_FLOAT_EQ (ratio(), 3.0f);
}

INSTANTIATE_TEST_SUITE_P (Names, TildeNames, ::testing::Values (
    TildeCase { "TildeAndAWord", "~Warm", "~Drums" },
    TildeCase { "TildeAlone", "~", "~" },
    TildeCase { "TildeAndAUsersName", "~root", "~root", true }),
    titleOf<TildeCase>);
}
