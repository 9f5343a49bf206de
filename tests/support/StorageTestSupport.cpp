/*
 * Shared helpers for preset storage tests. They build raw preset containers, write real presets
 * through the product's writer, find the copies kept of a damaged file, and snapshot the home
 * folder outside the places storage may write. A scoped switch of the working folder is also
 * provided. The CleanStorage fixture empties the bank, deletes the settings and theme files and
 * their kept copies, and resets the process-wide storage caches both before and after every test.
 */
#include "support/StorageTestSupport.h"

#include "core/storage/BankFolder.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/PresetFile.h"
#include "core/storage/StorageNotices.h"

#include <cstdlib>

namespace StorageTest
{
std::string makeContainer (const std::string& xmlText)
{
    std::string bytes = "VC2!";
    const auto n = (juce::uint32) xmlText.size();
    // The length is stored in four bytes, least significant first; for example, 300 bytes of text
    // give 0x2C, 0x01, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes.push_back ((char) ((n >> (8 * i)) & 0xff));
    bytes += xmlText;
    bytes.push_back ('\0');
    return bytes;
}

juce::File writePreset (const juce::File& file, const PresetSnapshot& snapshot)
{
    if (! storage::writePresetFile (file, snapshot, nullptr))
        ADD_FAILURE() << "could not write " << file.getFullPathName();
    return file;
}

void writePresetText (const juce::File& file, const std::string& xmlText)
{
    writeBytes (file, makeContainer (xmlText));
}

juce::Array<juce::File> keptCopiesOf (const juce::File& file)
{
    // Finds files only, directly beside the file, matched by the wildcard after ".damaged-".
    return file.getParentDirectory().findChildFiles (juce::File::findFiles, false, file.getFileName() + ".damaged-*");
}

juce::String endingOf (const juce::File& copy, const juce::File& damaged)
{
    EXPECT_TRUE (copy.getFileName().startsWith (damaged.getFileName() + ".damaged-")) << copy.getFileName();
    // Cuts off the damaged file's name; for example, "a.preset" and "a.preset.damaged-<when>" give
    // ".damaged-<when>".
    return copy.getFileName().substring (damaged.getFileName().length());
}

std::string describeHomeOutsideTheBank()
{
    const auto fromEnvironment = [] (const char* name) { return juce::File (juce::CharPointer_UTF8 (std::getenv (name))); };
    // The desktop libraries keep caches of their own (GIO's dconf) in the cache folder.
    const juce::Array<juce::File> places { storage::getBankRoot(), storage::getGlobalSettingsFile().getParentDirectory(),
                                           TestHelpers::below (fromEnvironment ("XDG_DATA_HOME"), "Trash"),
                                           fromEnvironment ("XDG_CACHE_HOME") };
    // Made first, so that the folders holding them are there before and after.
    for (const auto& place : places)
        place.createDirectory();
    // The places are passed as leftOut, so what the bank, the settings, the Trash and the cache
    // hold never shows in the result.
    return TestHelpers::describeTreeBytes (juce::File::getSpecialLocation (juce::File::userHomeDirectory), places);
}

// The old working folder is read in the initialiser, before the constructor body changes it.
ScratchWorkingFolder::ScratchWorkingFolder()
    : previous (juce::File::getCurrentWorkingDirectory())
{
    folder.get().setAsCurrentWorkingDirectory();
}

ScratchWorkingFolder::~ScratchWorkingFolder()
{
    // The destructor body runs before the member folder is destroyed, so the scratch folder is no
    // longer the working folder when it is removed.
    previous.setAsCurrentWorkingDirectory();
}

namespace
{
    void clearStorage()
    {
        // The bank root itself stays; only its contents go.
        ScratchFolder::emptyFolder (storage::getBankRoot());

        const auto settings = storage::getGlobalSettingsFile();
        // A locked settings folder would keep the file, so its bits are opened first.
        ScratchFolder::makeWritableRecursively (settings.getParentDirectory());
        settings.deleteFile();
        storage::getThemeSettingsFile().deleteRecursively();
        for (const auto& file : { settings, storage::getThemeSettingsFile() })
            for (const auto& kept : keptCopiesOf (file))
                kept.deleteFile();
        // The cached theme and notices are reset, so the next test reads from disk instead of from
        // an earlier test's state.
        storage::resetGlobalThemeCacheForTests();
        storage::Notices::resetForTests();
    }
}

// Clearing on both sides keeps a test independent of tests that ran earlier without the fixture
// and of whatever this test leaves.
void CleanStorage::SetUp()    { clearStorage(); }
void CleanStorage::TearDown() { clearStorage(); }
}
