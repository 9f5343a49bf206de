// The standalone app's own settings file, where JUCE's standalone keeps it (~/.config under the
// test's HOME), opened as the plug-in's settings are: one in JUCE's binary form is kept and
// told and nothing of it is saved again; one kept as a link is saved where the link leads.
#include "support/StorageTestSupport.h"

#include "core/storage/StorageNotices.h"
#include "platform/DiskNames.h"
#include "standalone/StandaloneSettings.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace StorageTest;
using namespace std::string_literals;

constexpr const char* appName = "Halvessa";

// Each test starts and ends with neither the settings file nor any kept copy of it, so a copy left
// by one test cannot change the single kept copy that another test expects.
class StandaloneSettingsFile : public CleanStorage
{
protected:
    void SetUp() override
    {
        CleanStorage::SetUp();
        clear();
    }

    void TearDown() override
    {
        clear();
        CleanStorage::TearDown();
    }

    // The path comes from the same options the app uses, so the tests follow wherever those
    // options put the file.
    static juce::File file() { return StandaloneSettings::makeOptions (appName).getDefaultFile(); }

private:
    static void clear()
    {
        for (const auto& kept : keptCopiesOf (file()))
            kept.deleteFile();
        file().deleteFile();
    }
};

TEST_F (StandaloneSettingsFile, LivesInTheConfigFolderOfTheHome)
{
    EXPECT_EQ (file(), juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Halvessa.settings"));
    EXPECT_EQ (StandaloneSettings::getFile (appName), file()) << "where the app opens it: where JUCE's standalone keeps it";
}

TEST_F (StandaloneSettingsFile, OneInJucesBinaryFormIsKeptAndToldAndNothingOfItIsSavedAgain)
{
    // The s suffix makes a std::string that holds the embedded zero bytes; a plain char pointer
    // would end at the first of them. The exact bytes are later compared against the kept copy.
    const auto damaged = "PROP\x02\x00\x00\x00" "audioSetup\0\x8f noise\0" "shouldMuteInput\0\x01\0"s;
    writeBytes (file(), damaged);

    auto settings = StandaloneSettings::open (appName);
    EXPECT_FALSE (settings->containsKey ("audioSetup")) << "nothing JUCE made of the binary form is in use";
    // A changed value gives saveIfNeeded something to write, so the test can see what a save puts
    // on disk.
    settings->setValue ("lastStateFile", "/tmp/a.xml");
    ASSERT_TRUE (settings->saveIfNeeded());
    settings.reset();

    juce::PropertiesFile saved (file(), StandaloneSettings::makeOptions (appName));
    // Only the key set after opening is on disk, so none of the binary file's content was saved
    // again.
    EXPECT_EQ (saved.getAllProperties().getAllKeys(), juce::StringArray ({ "lastStateFile" }));
    EXPECT_NE (juce::parseXML (file()), nullptr) << "saved as XML";
    const auto kept = keptCopiesOf (file());
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (readBytes (kept[0]), damaged);
    EXPECT_EQ (storage::Notices::take(), "The standalone app's settings file could not be read and was reset to the defaults. A copy of "
                                         "the damaged file is beside it, its name ending in " + endingOf (kept[0], file()) + ".");
}

TEST_F (StandaloneSettingsFile, OneKeptAsALinkIsSavedWhereTheLinkLeadsAndStaysALink)
{
    const ScratchFolder dotfiles;
    const auto real = dotfiles / "Halvessa.settings";
    // symlink creates no folders, so the link's parent folder must exist first.
    ASSERT_TRUE (file().getParentDirectory().createDirectory());
    ASSERT_EQ (::symlink (Platform::pathForDisk (real).c_str(), Platform::pathForDisk (file()).c_str()), 0);

    auto settings = StandaloneSettings::open (appName);
    settings->setValue ("shouldMuteInput", false);
    ASSERT_TRUE (settings->saveIfNeeded());
    settings.reset();

    struct stat info {};
    // lstat reports the link itself and not its target. S_ISLNK holds only if the save wrote
    // through the link instead of replacing it with a regular file.
    ASSERT_EQ (::lstat (Platform::pathForDisk (file()).c_str(), &info), 0);
    EXPECT_TRUE (S_ISLNK (info.st_mode)) << "still a link";
    // The target is read directly, and the stored false comes back as "0".
    EXPECT_EQ (juce::PropertiesFile (real, StandaloneSettings::makeOptions (appName)).getValue ("shouldMuteInput"), "0");
}
}
