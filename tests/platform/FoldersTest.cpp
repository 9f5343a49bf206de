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

// JUCE takes HOME's bytes as they stand: a home folder named in Latin-1 gives a Documents folder
// whose text holds bytes that are not UTF-8. A name the listing read from the disk, also not
// UTF-8, joined to it must still name the entry itself.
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
    ASSERT_EQ (Platform::pathForDisk (folder), documents) << "the root as JUCE holds it";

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
}
