/*
 * Implements the bank-write test helpers: paths resolve from the storage layer's bank root,
 * presets are read back through the product's own reader, and the Trash is the one under
 * $XDG_DATA_HOME. CleanBank runs the storage fixture first and then empties the Trash and drops
 * the rename hook, at both set-up and tear-down, so neither a trashed file nor a hook installed by
 * one test reaches the next.
 */
#include "BankWritesTestSupport.h"

#include "core/ParameterIds.h"
#include "core/storage/AtomicFileWriter.h"
#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/PresetFile.h"
#include "support/ScratchFolder.h"

#include <cstdlib>

namespace BankWritesTest
{
juce::File root()
{
    return storage::getBankRoot();
}

juce::File makeFolder (const juce::String& relativePath)
{
    const auto folder = TestHelpers::below (root(), relativePath);
    // ADD_FAILURE does not stop the test, so the folder is still returned and the test's later
    // checks report what went wrong.
    if (folder.createDirectory().failed())
        ADD_FAILURE() << "could not create " << relativePath;
    return folder;
}

PresetSnapshot makeSnapshot (const juce::String& name, float ratio, const juce::String& description,
                             const juce::StringArray& tags)
{
    PresetSnapshot snapshot;
    snapshot.name = name;
    snapshot.description = description;
    snapshot.tags = tags;
    // Only Ratio is set; the tests that use these snapshots check Ratio alone.
    snapshot.values[ParameterIds::ratio] = ratio;
    return snapshot;
}

PresetSnapshot read (const juce::File& file)
{
    PresetSnapshot snapshot;
    storage::readPresetFile (file, snapshot);
    return snapshot;
}

float ratioOf (const juce::File& file)
{
    const auto snapshot = read (file);
    const auto found = snapshot.values.find (ParameterIds::ratio);
    // -1 when the file cannot be read or holds no Ratio, a value the tests never save, so a
    // missing file fails a FLOAT_EQ against 2 or 6.
    return found != snapshot.values.end() ? found->second : -1.0f;
}

juce::StringArray bankContents()
{
    juce::StringArray paths;
    // Links are listed but not followed, so a link shows as its own single entry and its target's
    // contents are not listed a second time.
    for (const auto& entry : juce::RangedDirectoryIterator (root(), true, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
        paths.add (entry.getFile().getRelativePathFrom (root()));
    // Case-sensitive sort: "Warm.HalvessaPreset" comes before "warm.HalvessaPreset", matching the
    // order the save table expects for case twins.
    paths.sort (false);
    return paths;
}

juce::File trash()
{
    // XDG_DATA_HOME is read on every call rather than cached.
    return juce::File (juce::CharPointer_UTF8 (std::getenv ("XDG_DATA_HOME"))).getChildFile ("Trash");
}

juce::StringArray trashedNames()
{
    juce::StringArray names;
    for (const auto& f : trash().getChildFile ("files").findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}

juce::String restorePathOf (const juce::String& trashedName)
{
    const auto info = TestHelpers::below (trash(), "info/" + trashedName + ".trashinfo");
    for (const auto& line : juce::StringArray::fromLines (info.loadFileAsString()))
        if (line.startsWith ("Path="))
            return juce::URL::removeEscapeChars (line.fromFirstOccurrenceOf ("Path=", false, false));
    return {};
}

void star (const juce::StringArray& relativePaths)
{
    auto list = storage::loadFavourites();
    list.addArray (relativePaths);
    if (! storage::saveFavourites (list))
        ADD_FAILURE() << "could not save the stars";
}

void clearTrashAndHook()
{
    // A plain file at the Trash path is deleted first, then permissions are opened so read-only
    // entries can be removed recursively.
    if (trash().existsAsFile())
        trash().deleteFile();
    ScratchFolder::makeWritableRecursively (trash());
    trash().deleteRecursively();
    // A hook left set would fire during the next test's renames.
    BankWrites::beforeRenameHook() = nullptr;
}

void CleanBank::SetUp()
{
    CleanStorage::SetUp();
    clearTrashAndHook();
}

void CleanBank::TearDown()
{
    CleanStorage::TearDown();
    clearTrashAndHook();
}
}
