/*
 * Tests planPresetSave and renamePresetFile on a case-sensitive file system. The plan's arguments
 * are the loaded file (empty for none), its write time in milliseconds when loaded (0 for
 * unknown), the folder, true for SAVE AS, and the typed name. It returns a target, an optional
 * renameFrom and an error text. An error always leaves the target empty. The tests also cover
 * detecting a loaded file that changed on disk, including a letter-case change, and renames that
 * must never replace another file.
 */
#include "support/StorageTestSupport.h"

#include "core/storage/BankFolder.h"
#include "core/storage/SavePlanning.h"
#include "platform/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

using namespace storage;

namespace
{
using namespace StorageTest;

// Splits milliseconds into seconds and nanoseconds and sets the access and write times to the same
// value. For example, 1700000000123 becomes 1700000000 seconds and 123000000 nanoseconds.
void setWriteTimeMs (const juce::File& file, juce::int64 ms)
{
    const timespec t { (time_t) (ms / 1000), (long) (ms % 1000) * 1000000 };
    const timespec times[2] { t, t };
    ::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0);
}

class SavePlanningTest : public CleanStorage
{
protected:
    juce::File makePreset (const juce::String& relative)
    {
        const auto file = getBankRoot().getChildFile (relative);
        writeBytes (file, "preset");
        return file;
    }
};

// With nothing loaded, SAVE AS appends the preset extension to the name inside the given folder
// and plans no rename.
TEST_F (SavePlanningTest, SaveAsIntoAFreeNameIsPlanned)
{
    const auto plan = planPresetSave ({}, 0, getBankRoot(), true, "Bass");
    EXPECT_EQ (plan.target, getBankRoot().getChildFile ("Bass.HalvessaPreset"));
    EXPECT_EQ (plan.renameFrom, juce::File());
    EXPECT_EQ (plan.error, "");
}

// A '~' at the start of a typed name is part of the name, never a home folder.
class TildeNamePlanning : public SavePlanningTest, public ::testing::WithParamInterface<const char*> {};

// Walks one name through SAVE AS, a SAVE under the new name that renames the loaded file, and then
// SAVE AS onto the now existing file, which is refused as taken.
TEST_P (TildeNamePlanning, SaveAsAndRenameStayInTheFolder)
{
    const juce::String name (GetParam());
    const auto folder = getBankRoot().getChildFile ("Keys");
    const auto inFolder = TestHelpers::below (folder, name + ".HalvessaPreset");
    auto plan = planPresetSave ({}, 0, folder, true, name);
    EXPECT_EQ (plan.error, "");
    EXPECT_EQ (plan.target, inFolder);

    const auto loaded = makePreset ("Keys/Lead.HalvessaPreset");
    plan = planPresetSave (loaded, 0, folder, false, name);
    EXPECT_EQ (plan.error, "");
    EXPECT_EQ (plan.target, inFolder);
    EXPECT_EQ (plan.renameFrom, loaded);

    writeBytes (inFolder, "preset");
    EXPECT_EQ (planPresetSave (loaded, 0, folder, true, name).error,
               "\"" + name + "\" is taken here. Pick another name, or rename the other one first.");
}

// Covers a lone '~' and a '~' before a word, which must not turn into a path outside the folder.
INSTANTIATE_TEST_SUITE_P (Names, TildeNamePlanning, ::testing::Values ("~Warm", "~", "~root"));

// Only an existing file counts as taken at planning. A folder carrying the preset's file name
// passes here, and the write itself must deal with it.
TEST_F (SavePlanningTest, SaveAsOntoAnotherPresetIsRefusedButOntoAFolderIsLeftToTheWriter)
{
    const auto loaded = makePreset ("Lead.HalvessaPreset");
    makePreset ("Bass.HalvessaPreset");
    auto plan = planPresetSave (loaded, 0, getBankRoot(), true, "Bass");
    EXPECT_EQ (plan.error, "\"Bass\" is taken here. Pick another name, or rename the other one first.");
    EXPECT_EQ (plan.target, juce::File());

    getBankRoot().getChildFile ("Folder.HalvessaPreset").createDirectory();
    plan = planPresetSave (loaded, 0, getBankRoot(), true, "Folder");
    EXPECT_EQ (plan.error, "");
    EXPECT_EQ (plan.target, getBankRoot().getChildFile ("Folder.HalvessaPreset"));
}

// Choosing the loaded preset's own name in SAVE AS gets its own message instead of the "taken"
// one.
TEST_F (SavePlanningTest, SaveAsOntoTheLoadedPresetIsRefused)
{
    const auto loaded = makePreset ("Lead.HalvessaPreset");
    const auto plan = planPresetSave (loaded, 0, getBankRoot(), true, "Lead");
    EXPECT_EQ (plan.error, "That IS the loaded preset. Use SAVE.");
    EXPECT_EQ (plan.target, juce::File());
}

TEST_F (SavePlanningTest, SaveAsUnderADifferentCaseIsANewPresetHere)
{
    // Names are case-sensitive on Linux: "lead" is not the loaded "Lead".
    const auto loaded = makePreset ("Lead.HalvessaPreset");
    const auto plan = planPresetSave (loaded, 0, getBankRoot(), true, "lead");
    EXPECT_EQ (plan.error, "");
    EXPECT_EQ (plan.target, getBankRoot().getChildFile ("lead.HalvessaPreset"));
}

// The name is trimmed first, so whitespace alone counts as empty. Forbidden characters are refused
// in SAVE as well as in SAVE AS.
TEST_F (SavePlanningTest, InvalidNamesAreRefusedWithACapitalisedRule)
{
    EXPECT_EQ (planPresetSave ({}, 0, getBankRoot(), true, "  ").error, "The name is empty.");
    EXPECT_EQ (planPresetSave ({}, 0, getBankRoot(), false, "a:b").error, "Names cannot contain  / \\ : * ? \" < > |");
}

// Four distinct refusals for SAVE: nothing loaded, the file deleted, a folder at its path, and its
// parent folder gone. A missing parent gets its own text instead of the plain "gone" one.
TEST_F (SavePlanningTest, SaveNeedsALoadedPresetThatStillExists)
{
    EXPECT_EQ (planPresetSave ({}, 0, getBankRoot(), false, "x").error,
               "Nothing loaded to overwrite. Use SAVE AS (or load a preset first).");

    const auto gone = getBankRoot().getChildFile ("Gone.HalvessaPreset");
    EXPECT_EQ (planPresetSave (gone, 0, getBankRoot(), false, "Gone").error,
               "The loaded preset's file is gone (moved or deleted outside Halvessa). Use SAVE AS.");

    gone.createDirectory();
    EXPECT_EQ (planPresetSave (gone, 0, getBankRoot(), false, "Gone").error,
               "A folder now has the loaded preset's name. The preset file is gone. Use SAVE AS.");

    EXPECT_EQ (planPresetSave (getBankRoot().getChildFile ("Vanished/x.HalvessaPreset"), 0, getBankRoot(), false, "x").error,
               "The folder that held the loaded preset was renamed, moved or deleted outside Halvessa. "
               "Halvessa does not guess which folder it became. Open the preset again, or use SAVE AS.");
}

// The write time is compared to the millisecond, so a save 333 ms later in the same second counts
// as a change. A loaded time of 0 skips the check.
TEST_F (SavePlanningTest, SaveIsRefusedWhenTheFileChangedOnDisk)
{
    const auto loaded = makePreset ("Lead.HalvessaPreset");
    setWriteTimeMs (loaded, 1700000000123);
    const auto loadedTime = Platform::getLastWriteTimeMs (loaded);

    EXPECT_EQ (planPresetSave (loaded, loadedTime, getBankRoot(), false, "Lead").error, "");
    EXPECT_EQ (planPresetSave (loaded, loadedTime, getBankRoot(), false, "Lead").target, loaded);

    setWriteTimeMs (loaded, 1700000000456); // same second, another instance saved
    const auto changed = "Changed on disk since you loaded it (another instance, or the file manager). Reload it, or use SAVE AS.";
    EXPECT_EQ (planPresetSave (loaded, loadedTime, getBankRoot(), false, "Lead").error, changed);
    EXPECT_EQ (planPresetSave (loaded, 0, getBankRoot(), false, "Lead").error, "") << "time 0 is not known: no check";
}

// In SAVE the target goes beside the loaded file, in "A", even though the bank root is passed as
// the folder. A change of letter case alone is a rename until a distinct file with that name
// exists.
TEST_F (SavePlanningTest, SaveUnderANewNameRenamesUnlessTheNameIsTaken)
{
    const auto loaded = makePreset ("A/Warm.HalvessaPreset");
    auto plan = planPresetSave (loaded, 0, getBankRoot(), false, "warm");
    EXPECT_EQ (plan.error, "");
    EXPECT_EQ (plan.target, getBankRoot().getChildFile ("A/warm.HalvessaPreset"));
    EXPECT_EQ (plan.renameFrom, loaded);

    makePreset ("A/warm.HalvessaPreset"); // a distinct file on a case-sensitive file system
    plan = planPresetSave (loaded, 0, getBankRoot(), false, "warm");
    EXPECT_EQ (plan.error, "Renaming to \"warm\" would overwrite an existing preset. Rename or delete it first.");
    EXPECT_EQ (plan.target, juce::File());
}

// The default is never renamed. Saving it under another name plans a new file and leaves
// renameFrom empty.
TEST_F (SavePlanningTest, SavingTheDefaultUnderANewNameKeepsTheDefault)
{
    writeBytes (getDefaultPresetFile(), "default");
    const auto plan = planPresetSave (getDefaultPresetFile(), 0, getBankRoot(), false, "Mine");
    EXPECT_EQ (plan.target, getBankRoot().getChildFile ("Mine.HalvessaPreset"));
    EXPECT_EQ (plan.renameFrom, juce::File());
    EXPECT_EQ (plan.error, "");
}

// getNameAsStoredOnDisk finds the file whose name differs only in case and returns its stored
// name, or "" when none exists. After the move the old path no longer exists, so hasChangedOnDisk
// reports a change.
TEST_F (SavePlanningTest, ALetterCaseChangeOnDiskCountsAsChanged)
{
    const auto loaded = makePreset ("Warm.HalvessaPreset");
    const auto time = Platform::getLastWriteTimeMs (loaded);
    EXPECT_FALSE (hasChangedOnDisk (loaded, time));
    EXPECT_EQ (getNameAsStoredOnDisk (loaded), "Warm.HalvessaPreset");

    ASSERT_TRUE (loaded.moveFileTo (getBankRoot().getChildFile ("WARM.HalvessaPreset")));
    EXPECT_EQ (getNameAsStoredOnDisk (loaded), "WARM.HalvessaPreset");
    EXPECT_TRUE (hasChangedOnDisk (loaded, time));
    EXPECT_EQ (getNameAsStoredOnDisk (getBankRoot().getChildFile ("Other.HalvessaPreset")), "");
}

// A rename onto an existing file fails and leaves both files as they were, even when the names
// differ only in case. Renaming a file to itself succeeds.
TEST_F (SavePlanningTest, RenamesNeverReplaceAnotherPreset)
{
    const auto a = makePreset ("a.HalvessaPreset");
    writeBytes (getBankRoot().getChildFile ("b.HalvessaPreset"), "other");
    EXPECT_FALSE (renamePresetFile (a, getBankRoot().getChildFile ("b.HalvessaPreset")));
    EXPECT_EQ (readBytes (a), "preset");
    EXPECT_EQ (readBytes (getBankRoot().getChildFile ("b.HalvessaPreset")), "other");

    writeBytes (getBankRoot().getChildFile ("A.HalvessaPreset"), "capital");
    EXPECT_FALSE (renamePresetFile (a, getBankRoot().getChildFile ("A.HalvessaPreset"))) << "a case variant is another file here";
    EXPECT_EQ (readBytes (getBankRoot().getChildFile ("A.HalvessaPreset")), "capital");

    EXPECT_TRUE (renamePresetFile (a, a));
    EXPECT_TRUE (renamePresetFile (a, getBankRoot().getChildFile ("c.HalvessaPreset")));
    EXPECT_EQ (readBytes (getBankRoot().getChildFile ("c.HalvessaPreset")), "preset");
    EXPECT_FALSE (a.exists());
}

// A folder is renamed with its contents.
TEST_F (SavePlanningTest, FoldersRenameToo)
{
    const auto folder = getBankRoot().getChildFile ("Old");
    writeBytes (folder.getChildFile ("x.HalvessaPreset"), "x");
    EXPECT_TRUE (renamePresetFile (folder, getBankRoot().getChildFile ("New")));
    EXPECT_TRUE (getBankRoot().getChildFile ("New/x.HalvessaPreset").existsAsFile());
}
}
