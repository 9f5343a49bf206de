#include <gtest/gtest.h>

#include "platform/DiskNames.h"
#include "platform/FileIdentity.h"
#include "platform/FolderEntries.h"
#include "platform/Folders.h"
#include "platform/NoReplaceRename.h"
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace
{
/** Sets an environment variable for one test and restores it after. */
class ScopedEnv
{
public:
    ScopedEnv (const char* name, const char* value) : variable (name)
    {
        if (const char* old = std::getenv (name))
            previous = old, hadValue = true;
        value != nullptr ? ::setenv (name, value, 1) : ::unsetenv (name);
    }
    ~ScopedEnv() { hadValue ? ::setenv (variable, previous.c_str(), 1) : ::unsetenv (variable); }

private:
    const char* variable;
    std::string previous;
    bool hadValue = false;
};

TEST (Folders, SettingsFollowXdgConfigHome)
{
    ScopedEnv env ("XDG_CONFIG_HOME", "/tmp/some-config");
    EXPECT_EQ (Platform::getUserConfigFolder(), juce::File ("/tmp/some-config"));
}

TEST (Folders, SettingsFallBackToDotConfigWhenTheVariableIsUnsetOrRelative)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    {
        ScopedEnv env ("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ (Platform::getUserConfigFolder(), home.getChildFile (".config"));
    }
    {
        ScopedEnv env ("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ (Platform::getUserConfigFolder(), home.getChildFile (".config"));
    }
}

TEST (Folders, DocumentsIsAnAbsoluteFolderUnderTheTestHome)
{
    const auto documents = Platform::getDocumentsFolder();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_TRUE (documents.isAChildOf (home)) << documents.getFullPathName();
}

// A home folder named in Latin-1 gives a Documents folder whose path holds bytes that are not
// UTF-8, marked as a listed name's are. A name the listing read from the disk, also not UTF-8,
// joined to it must still name the entry itself.
TEST (Folders, AnEntryNamedInLatin1InADocumentsFolderNamedInLatin1IsReachedByItsOwnBytes)
{
    ScratchFolder scratch;
    const auto home = Platform::pathForDisk (scratch.get()) + "/Jos\xe9 M\xfcller";
    const auto documents = home + "/Documents";
    ASSERT_EQ (::mkdir (home.c_str(), 0755), 0);
    ASSERT_EQ (::mkdir (documents.c_str(), 0755), 0);
    const auto presetBytes = std::string ("Caf\xe9.HalvessaPreset");
    // Written with the bytes as they stand: juce::File's own steps through such a path (its
    // parent folder) go wrong.
    std::ofstream (documents + "/" + presetBytes) << "abc";

    const ScopedEnv env ("HOME", home.c_str());
    const auto folder = Platform::getDocumentsFolder();
    ASSERT_EQ (Platform::pathForDisk (folder), documents) << "the root by its own bytes";

    std::vector<Platform::FolderEntry> entries;
    ASSERT_TRUE (Platform::listFolderEntries (folder, entries));
    ASSERT_EQ (entries.size(), 1u);
    const auto preset = folder.getChildFile (entries[0].name);
    EXPECT_EQ (Platform::pathForDisk (preset), documents + "/" + presetBytes);
    EXPECT_TRUE (Platform::isRegularFile (preset));

    ASSERT_TRUE (Platform::renameNoReplace (preset, folder.getChildFile ("Renamed.HalvessaPreset")));
    struct stat info {};
    EXPECT_NE (::stat ((documents + "/" + presetBytes).c_str(), &info), 0) << "the entry itself was renamed";
    std::string renamed;
    std::getline (std::ifstream (documents + "/Renamed.HalvessaPreset"), renamed);
    EXPECT_EQ (renamed, "abc");
}

// The folders the product keeps its files in, named in Latin-1 (the home, or the configuration
// folder the variable names): each is marked where its bytes are not UTF-8, so every check for
// such names sees it in every path below, and each still names its folder by its own bytes.
TEST (Folders, RootsNamedInLatin1AreMarkedAndKeepTheirBytes)
{
    ScratchFolder scratch;
    const auto home = Platform::pathForDisk (scratch.get()) + "/Jos\xe9";
    const auto config = Platform::pathForDisk (scratch.get()) + "/Konfiguration M\xfcller";
    const ScopedEnv homeEnv ("HOME", home.c_str());

    struct Root { const char* what; juce::File folder; std::string bytes; };
    std::vector<Root> roots { { "home", Platform::getHomeFolder(), home }, { "Documents", Platform::getDocumentsFolder(), home + "/Documents" } };
    {
        const ScopedEnv configEnv ("XDG_CONFIG_HOME", nullptr);
        roots.push_back ({ "~/.config", Platform::getUserConfigFolder(), home + "/.config" });
    }
    {
        const ScopedEnv configEnv ("XDG_CONFIG_HOME", config.c_str());
        roots.push_back ({ "XDG_CONFIG_HOME", Platform::getUserConfigFolder(), config });
    }
    for (const auto& root : roots)
    {
        EXPECT_TRUE (Platform::hasNonUtf8Bytes (root.folder.getFullPathName())) << root.what;
        EXPECT_EQ (Platform::pathForDisk (root.folder), root.bytes) << root.what;
    }
}

// The Documents folder is read from user-dirs.dirs by its bytes, as JUCE reads the file when it
// is UTF-8: the same folder as JUCE's for every such file, and the folder the file names when it
// is not (where JUCE reads the file as Windows-1252 and falls back to ~/Documents).
struct UserDirsCase
{
    const char* title;
    std::string fileText;      // "" for no file
    std::string expectedBytes; // below the home
};

void PrintTo (const UserDirsCase& c, std::ostream* out)
{
    *out << c.title;
}

class UserDirs : public ::testing::TestWithParam<UserDirsCase> {};

TEST_P (UserDirs, NameTheDocumentsFolder)
{
    ScratchFolder scratch;
    const auto home = Platform::pathForDisk (scratch.get());
    for (const auto* folder : { "/Papers", "/Dokumente M\xfcller" })
        ASSERT_EQ (::mkdir ((home + folder).c_str(), 0755), 0);
    if (! GetParam().fileText.empty())
    {
        ASSERT_EQ (::mkdir ((home + "/.config").c_str(), 0755), 0);
        std::ofstream (home + "/.config/user-dirs.dirs", std::ios::binary) << GetParam().fileText;
    }

    const ScopedEnv env ("HOME", home.c_str());
    const auto documents = Platform::getDocumentsFolder();
    EXPECT_EQ (Platform::pathForDisk (documents), home + "/" + GetParam().expectedBytes);
    if (juce::CharPointer_UTF8::isValidString (GetParam().fileText.data(), (int) GetParam().fileText.size()))
    {
        EXPECT_EQ (documents, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)) << "as JUCE reads it";
    }
}

INSTANTIATE_TEST_SUITE_P (Files, UserDirs, ::testing::Values (
    UserDirsCase { "NoFile", "", "Documents" },
    UserDirsCase { "QuotedBelowTheHome", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "Papers" },
    UserDirsCase { "BlanksAndWindowsLineEnds", "  # comment\r\n\tXDG_DOCUMENTS_DIR = $HOME/Papers \r\n", "Papers" },
    UserDirsCase { "AMissingFolderIsPassedOver", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "Papers" },
    UserDirsCase { "OnlyMissingFolders", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n", "Documents" },
    UserDirsCase { "OtherFoldersLeftAlone", "XDG_MUSIC_DIR=\"$HOME/Papers\"\n", "Documents" },
    UserDirsCase { "NamedInLatin1", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente M\xfcller\"\n",
                   "Dokumente M\xfcller" }),
    [] (const auto& testCase) { return std::string (testCase.param.title); });
}
