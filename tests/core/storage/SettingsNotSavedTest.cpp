// A star or a theme that cannot be saved says where its file is and what stands in the way,
// each way of refusing made for real: permission bits, a full and a read-only disk, and another
// program holding the settings folder's lock.
#include "support/StorageTestSupport.h"

#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "core/storage/GlobalSettings.h"
#include "platform/FileIdentity.h"
#include "support/LockHeldElsewhere.h"
#include "support/SmallDisk.h"

#include <memory>

using namespace storage;

namespace
{
using namespace StorageTest;

/** Makes the folder (or the file in it) refuse a save, keeping what was there. Returns what
    keeps the refusal up, or nullptr when this machine cannot make it (no root to mount a disk). */
using Refusal = std::function<std::shared_ptr<void> (const juce::File& file)>;

struct RefusalCase
{
    const char* title;
    Refusal refuse;
    juce::String reason;
};

/** Takes the write bits away until the returned holder goes. */
std::shared_ptr<void> lockFile (const juce::File& file)
{
    Platform::setLocked (file, true);
    return std::shared_ptr<juce::File> (new juce::File (file), [] (juce::File* f) { Platform::setLocked (*f, false); delete f; });
}

std::shared_ptr<void> lockFolder (const juce::File& file)
{
    const auto folder = file.getParentDirectory();
    Platform::setFolderLocked (folder, true);
    return std::shared_ptr<juce::File> (new juce::File (folder), [] (juce::File* f) { Platform::setFolderLocked (*f, false); delete f; });
}

/** The file's folder on a disk of its own, the file copied onto it, and the disk then filled
    or made read-only. */
std::shared_ptr<void> smallDisk (const juce::File& file, bool readOnly)
{
    const auto bytes = file.existsAsFile() ? readBytes (file) : std::string();
    auto disk = std::make_shared<SmallDisk> (file.getParentDirectory());
    if (! disk->isMounted())
        return nullptr;
    if (! bytes.empty())
        writeBytes (file, bytes);
    if (readOnly ? ! disk->makeReadOnly() : (disk->fill(), false))
        return nullptr;
    return disk;
}

std::shared_ptr<void> heldByAnotherProgram (const juce::File& file)
{
    auto holder = std::make_shared<LockHeldElsewhere> (file.getParentDirectory());
    return holder->isHeld() ? holder : nullptr;
}

const auto refusals = ::testing::Values (
    RefusalCase { "LockedFile", lockFile, "it is locked (read-only)" },
    RefusalCase { "LockedFolder", lockFolder, "its folder is locked (read-only)" },
    RefusalCase { "FullDisk", [] (const juce::File& f) { return smallDisk (f, false); }, "the disk is full" },
    RefusalCase { "ReadOnlyDisk", [] (const juce::File& f) { return smallDisk (f, true); }, "the disk is read-only" },
    RefusalCase { "FolderHeldByAnotherProgram", heldByAnotherProgram,
                  "another program holds it locked" });

std::string titleOf (const ::testing::TestParamInfo<RefusalCase>& info)
{
    return info.param.title;
}

class StarNotSaved : public CleanStorage, public ::testing::WithParamInterface<RefusalCase>
{
protected:
    static juce::File preset (const juce::String& relative)
    {
        return writeBytes (getBankRoot().getChildFile (relative), "x");
    }
};

TEST_P (StarNotSaved, SaysWhereTheListIsKeptAndWhyAndChangesNothing)
{
    StatusMessage error;
    ASSERT_TRUE (toggleFavourite (preset ("A/x.HalvessaPreset"), error)) << error;
    const auto settings = getGlobalSettingsFile();

    const auto refusal = GetParam().refuse (settings);
    if (refusal == nullptr)
        GTEST_SKIP() << "this machine cannot make that refusal (mounting a disk needs root)";
    const auto before = readBytes (settings);

    EXPECT_FALSE (toggleFavourite (preset ("B/y.HalvessaPreset"), error));
    EXPECT_EQ (error, "The favorites list could not be saved in \"" + settings.getFullPathName() + "\": " + GetParam().reason
                          + ".");
    EXPECT_EQ (error.getName(), settings.getFullPathName()) << "the path is the part a narrow box may shorten";
    EXPECT_EQ (readBytes (settings), before);
    EXPECT_EQ (loadFavourites(), juce::StringArray ({ "A/x.HalvessaPreset" }));
}

INSTANTIATE_TEST_SUITE_P (SettingsFile, StarNotSaved, refusals, titleOf);

class ThemeNotSaved : public CleanStorage, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P (ThemeNotSaved, SaysWhyAndTheThemeStillHoldsInThisProcess)
{
    const auto themeFile = getThemeSettingsFile();
    ASSERT_TRUE (setGlobalTheme (0).wasOk());

    const auto refusal = GetParam().refuse (themeFile);
    if (refusal == nullptr)
        GTEST_SKIP() << "this machine cannot make that refusal (mounting a disk needs root)";

    const auto saved = setGlobalTheme (1);
    EXPECT_EQ (saved.getErrorMessage(), GetParam().reason);
    EXPECT_EQ (readBytes (themeFile), "0");
    EXPECT_EQ (getGlobalTheme(), 1);
}

// Nothing else writes the theme file, so nothing holds a lock on its folder.
INSTANTIATE_TEST_SUITE_P (ThemeFile, ThemeNotSaved, ::testing::Values (
    RefusalCase { "LockedFile", lockFile, "it is locked (read-only)" },
    RefusalCase { "LockedFolder", lockFolder, "its folder is locked (read-only)" },
    RefusalCase { "FullDisk", [] (const juce::File& f) { return smallDisk (f, false); }, "the disk is full" },
    RefusalCase { "ReadOnlyDisk", [] (const juce::File& f) { return smallDisk (f, true); }, "the disk is read-only" }),
    titleOf);
}
