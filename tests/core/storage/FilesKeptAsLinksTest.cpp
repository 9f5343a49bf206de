// The settings file and the theme file kept as links (dotfiles in a repository, linked into the
// folders where Halvessa looks for them): a save replaces the file the link leads to, in that
// file's own folder, and the link stays a link. A link that leads nowhere a save could replace
// is told of, and nothing is saved in its place.
#include "support/StorageTestSupport.h"

#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/WriteFailures.h"
#include "core/storage/StorageNotices.h"
#include "platform/DiskNames.h"
#include "platform/FileIdentity.h"
#include "platform/FolderEntries.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace storage;

namespace
{
using namespace StorageTest;

bool isLink (const juce::File& entry)
{
    struct stat info {};
    return ::lstat (Platform::pathForDisk (entry).c_str(), &info) == 0 && S_ISLNK (info.st_mode);
}

std::string linkTargetOf (const juce::File& link)
{
    char target[512] {};
    const auto length = ::readlink (Platform::pathForDisk (link).c_str(), target, sizeof (target) - 1);
    return length > 0 ? std::string (target, (size_t) length) : std::string();
}

void makeLink (const juce::File& at, const std::string& target)
{
    ASSERT_TRUE (at.getParentDirectory().createDirectory());
    ASSERT_EQ (::symlink (target.c_str(), Platform::pathForDisk (at).c_str()), 0);
}

/** The names in a folder, hidden ones too, sorted. */
juce::StringArray namesIn (const juce::File& folder)
{
    std::vector<Platform::FolderEntry> entries;
    Platform::listFolderEntries (folder, entries);
    juce::StringArray names;
    for (const auto& entry : entries)
        names.add (entry.name);
    names.sort (false);
    return names;
}

class FilesKeptAsLinks : public CleanStorage
{
protected:
    static juce::File starC()
    {
        const auto preset = getBankRoot().getChildFile ("C/z.HalvessaPreset");
        writeBytes (preset, "x");
        return preset;
    }

    ScratchFolder dotfiles;
};

TEST_F (FilesKeptAsLinks, AStarIsSavedInTheFileTheSettingsLinkLeadsToAndTheLinkStays)
{
    // The settings as Halvessa wrote them, moved into a repository and linked back by a path
    // relative to the link, as dotfile managers link them.
    ASSERT_TRUE (editGlobalSettings ([] (juce::PropertiesFile& settings) { settings.setValue ("labels_on", 1); }));
    const auto settings = getGlobalSettingsFile();
    const auto real = dotfiles / "halvessa/Globals.settings";
    ASSERT_TRUE (real.getParentDirectory().createDirectory());
    ASSERT_TRUE (settings.moveFileTo (real));
    const auto target = real.getRelativePathFrom (settings.getParentDirectory()).toStdString();
    ASSERT_NO_FATAL_FAILURE (makeLink (settings, target));

    StatusMessage error;
    ASSERT_TRUE (toggleFavourite (starC(), error)) << error;

    EXPECT_TRUE (isLink (settings)) << "still a link";
    EXPECT_EQ (linkTargetOf (settings), target) << "leading where it led";
    juce::PropertiesFile saved (real, makeGlobalSettingsOptions());
    EXPECT_EQ (saved.getValue ("favourites"), "C/z.HalvessaPreset") << "the star is in the file the link leads to";
    EXPECT_EQ (saved.getValue ("labels_on"), "1");
    EXPECT_EQ (namesIn (settings.getParentDirectory()), juce::StringArray ({ settings.getFileName() })) << "nothing left beside the link";
    EXPECT_EQ (namesIn (real.getParentDirectory()), juce::StringArray ({ real.getFileName() })) << "nor beside the file";
}

TEST_F (FilesKeptAsLinks, ASettingsLinkToAFileNotWrittenYetIsSavedThrough)
{
    const auto settings = getGlobalSettingsFile();
    const auto real = dotfiles / "Globals.settings";
    ASSERT_NO_FATAL_FAILURE (makeLink (settings, real.getFullPathName().toStdString()));

    StatusMessage error;
    ASSERT_TRUE (toggleFavourite (starC(), error)) << error;

    EXPECT_TRUE (isLink (settings));
    EXPECT_EQ (juce::PropertiesFile (real, makeGlobalSettingsOptions()).getValue ("favourites"), "C/z.HalvessaPreset");
    EXPECT_FALSE (Notices::isPending());
}

TEST_F (FilesKeptAsLinks, AThemeIsSavedInTheFileTheThemeLinkLeadsToAndTheLinkStays)
{
    const auto theme = getThemeSettingsFile();
    const auto real = writeBytes (dotfiles / "theme.settings", "0");
    ASSERT_NO_FATAL_FAILURE (makeLink (theme, real.getFullPathName().toStdString()));
    ASSERT_EQ (getGlobalTheme(), 0);

    setGlobalTheme (1);

    EXPECT_TRUE (isLink (theme)) << "still a link";
    EXPECT_EQ (readBytes (real), "1") << "the theme is in the file the link leads to";
    EXPECT_EQ (namesIn (theme.getParentDirectory()), juce::StringArray ("Presets", theme.getFileName()))
        << "nothing left beside the link and the bank";
    EXPECT_EQ (namesIn (dotfiles.get()), juce::StringArray ({ real.getFileName() })) << "nor beside the file";
    resetGlobalThemeCacheForTests();
    EXPECT_EQ (getGlobalTheme(), 1) << "read back through the link";
}

/** A settings or theme file kept as a link into a folder that takes no write. */
struct LockedTargetCase
{
    const char* title;
    juce::File (*path)();
    const char* name;
    const char* content;
    /** Saves a change as the user makes it; what the user reads when it fails. */
    StatusMessage (*change)();
    const char* what;
};

void PrintTo (const LockedTargetCase& c, std::ostream* os) { *os << c.title; }

class LinkIntoALockedFolder : public FilesKeptAsLinks, public ::testing::WithParamInterface<LockedTargetCase> {};

// The message names the file the save would have written and why that file's folder took
// nothing, as the user must find them to mend it: not the link, whose own folder takes files.
TEST_P (LinkIntoALockedFolder, TheMessageNamesTheFileTheLinkLeadsToAndSaysItsFolderIsLocked)
{
    const auto& c = GetParam();
    const auto real = writeBytes (dotfiles / (juce::String ("locked/") + c.name), c.content);
    ASSERT_TRUE (Platform::setFolderLocked (real.getParentDirectory(), true));
    ASSERT_NO_FATAL_FAILURE (makeLink (c.path(), real.getFullPathName().toStdString()));

    EXPECT_EQ (c.change(), juce::String (c.what) + " could not be saved in \"" + real.getFullPathName() + "\": its folder is locked (read-only).");
    EXPECT_EQ (readBytes (real), c.content) << "nothing was saved";
    EXPECT_TRUE (isLink (c.path())) << "the link is left as it is";
    Platform::setFolderLocked (real.getParentDirectory(), false);
}

INSTANTIATE_TEST_SUITE_P (Files, LinkIntoALockedFolder, ::testing::Values (
    LockedTargetCase { "SettingsFile", getGlobalSettingsFile, "Globals.settings",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n  <VALUE name=\"labels_on\" val=\"1\"/>\n</PROPERTIES>\n",
                       []
                       {
                           const auto preset = getBankRoot().getChildFile ("C/z.HalvessaPreset");
                           writeBytes (preset, "x");
                           StatusMessage error;
                           toggleFavourite (preset, error);
                           return error;
                       }, "The favorites list" },
    LockedTargetCase { "ThemeFile", getThemeSettingsFile, "theme.settings", "0",
                       [] { return describeThemeNotSaved (setGlobalTheme (1).getErrorMessage()); }, "The theme" }),
    [] (const auto& testCase) { return std::string (testCase.param.title); });

TEST_F (FilesKeptAsLinks, ASettingsLinkThatLoopsIsToldAndNothingIsSavedInItsPlace)
{
    const auto settings = getGlobalSettingsFile();
    const auto other = settings.getSiblingFile ("other.settings");
    ASSERT_NO_FATAL_FAILURE (makeLink (settings, other.getFileName().toStdString()));
    ASSERT_NO_FATAL_FAILURE (makeLink (other, settings.getFileName().toStdString()));

    StatusMessage error;
    EXPECT_FALSE (toggleFavourite (starC(), error));
    EXPECT_EQ (error, getFavouritesSaveErrorText (WriteFailureTexts::linkLeadsNowhere));
    EXPECT_TRUE (isLink (settings) && isLink (other)) << "both links are left as they are";
    EXPECT_EQ (Notices::take(), "The settings file is a link that leads round in a circle, to a folder, into a folder that does not exist, or to "
                                "a name that is not valid UTF-8; settings changed now are not saved.");
    EXPECT_EQ (Notices::take(), "") << "said once";
    other.deleteFile();
}

TEST_F (FilesKeptAsLinks, AThemeLinkIntoAMissingFolderIsToldAndNothingIsSavedInItsPlace)
{
    const auto theme = getThemeSettingsFile();
    const auto nowhere = (dotfiles / "gone/theme.settings").getFullPathName().toStdString();
    ASSERT_NO_FATAL_FAILURE (makeLink (theme, nowhere));

    EXPECT_EQ (getGlobalTheme(), 0);
    setGlobalTheme (1);

    EXPECT_EQ (linkTargetOf (theme), nowhere) << "the link is left as it is";
    EXPECT_FALSE ((dotfiles / "gone").exists()) << "no folder is made where the link leads";
    EXPECT_EQ (Notices::take(), "The theme file is a link that leads round in a circle, to a folder, into a folder that does not exist, or to "
                                "a name that is not valid UTF-8; a theme picked now is not kept.");
}
}
