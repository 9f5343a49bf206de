/*
 * Tests that presets and folders whose on-disk names are not valid UTF-8 are kept out of bank
 * paths, favourites, reads and writes, while the user is told which name to rename. Each such
 * preset is first written under a normal name and then moved to its byte name by test helpers. In
 * messages, each byte that is not UTF-8 appears as the replacement character.
 */
#include "support/StorageTestSupport.h"

#include "core/ParameterIds.h"
#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "core/storage/PresetFile.h"
#include "core/storage/SavePlanning.h"
#include "platform/DiskNames.h"
#include "platform/FileTimes.h"

// Names another system left on the disk in bytes that are not UTF-8 ("Fold" 0xFF "er" in
// Latin-1). juce::File would name other bytes for them: the storage layer stores no path to
// them, reads and writes nothing through them, and the rest of their folder works as ever.

namespace
{
using namespace StorageTest;
using TestHelpers::makeFolderNamedInBytes;
using TestHelpers::moveToNameInBytes;

const juce::String replacement { juce::CharPointer_UTF8 ("\xef\xbf\xbd") }; // U+FFFD

class NamesNotUtf8 : public CleanStorage
{
protected:
    static juce::File root() { return storage::getBankRoot(); }

    static juce::File writePresetWithRatio (const juce::File& file, float ratio)
    {
        PresetSnapshot snapshot;
        snapshot.values[ParameterIds::ratio] = ratio;
        return StorageTest::writePreset (file, snapshot);
    }

    /** A preset written outside under a name in bytes, into folder (which may be named so). */
    static juce::File presetNamedInBytes (const juce::File& folder, const std::string& nameBytes, float ratio)
    {
        // Writing through a plain name in the bank root keeps the preset's content valid, whatever
        // bytes the final name has; moveToNameInBytes then places it in folder.
        return moveToNameInBytes (writePresetWithRatio (root().getChildFile ("incoming.HalvessaPreset"), ratio), folder, nameBytes);
    }
};

TEST_F (NamesNotUtf8, NoBankPathLeadsToOrFromSuchAName)
{
    const auto folder = makeFolderNamedInBytes (root(), "Fold\xff" "er");
    const auto good = presetNamedInBytes (folder, "Good.HalvessaPreset", 5.0f);
    const auto bad = presetNamedInBytes (root(), "bad\xff\xfe.HalvessaPreset", 6.0f);

    // An empty relative path means refusal. None is given for such a file, for such a folder, or
    // for a normal file inside such a folder.
    EXPECT_EQ (storage::getBankRelativePath (good), "") << "the favourites and the session store no such path";
    EXPECT_EQ (storage::getBankRelativePath (bad), "");
    EXPECT_EQ (storage::getBankRelativePath (folder), "");
    // An empty path maps back to an empty juce::File, so no stored path can lead to the entry.
    EXPECT_EQ (storage::getBankFileFromRelativePath (storage::getBankRelativePath (good)), juce::File());
    EXPECT_EQ (storage::getBankFileFromRelativePath ("Fold" + juce::String::charToString (0xdcff) + "er/Good.HalvessaPreset"),
               juce::File()) << "a stored text (a session, the settings file) naming such bytes";
}

TEST_F (NamesNotUtf8, SuchAPresetIsNotStarredAndTheStarsSayWhy)
{
    const auto folder = makeFolderNamedInBytes (root(), "Fold\xff" "er");
    const auto good = presetNamedInBytes (folder, "Good.HalvessaPreset", 5.0f);
    const auto bad = presetNamedInBytes (root(), "bad\xff\xfe.HalvessaPreset", 6.0f);

    StatusMessage error;
    EXPECT_FALSE (storage::toggleFavourite (bad, error));
    // Each bad byte becomes one replacement character: "bad" followed by two bytes gives two of
    // them. The extension is dropped from the shown name.
    EXPECT_EQ (error, "\"bad" + replacement + replacement + "\": the name is not valid UTF-8: rename it in your file manager. "
                      "It was not starred.");
    EXPECT_FALSE (storage::setFavourite (good, true, error));
    // For a file inside such a folder, the message names the file and the folder whose name must
    // change.
    EXPECT_EQ (error, "\"Good\" is in \"Fold" + replacement + "er\": the name is not valid UTF-8: rename it in your file "
                      "manager. It was not starred.");
    // Neither refused star leaves anything in the favourites list.
    EXPECT_TRUE (storage::loadFavourites().isEmpty());
    EXPECT_FALSE (storage::isFavourite (good));
}

TEST_F (NamesNotUtf8, NoOtherFileIsReadOrWrittenInItsPlace)
{
    const auto bad = presetNamedInBytes (root(), "bad\xff.HalvessaPreset", 6.0f);
    const auto odd = makeFolderNamedInBytes (root(), "Fold\xff" "er");
    // The bytes juce::File would open for the listed names hold another preset and folder.
    presetNamedInBytes (root(), "bad\xed\xb3\xbf.HalvessaPreset", 2.0f);
    makeFolderNamedInBytes (root(), "Fold\xed\xb3\xbf" "er");
    // A byte-exact description of the whole tree, compared at the end, shows that no call below
    // touched the bad entries or the look-alike ones beside them.
    const auto before = TestHelpers::describeTreeBytes (root());

    PresetSnapshot read;
    EXPECT_FALSE (storage::readPresetFile (bad, read));
    EXPECT_TRUE (read.values.empty());

    PresetSnapshot written;
    written.values[ParameterIds::ratio] = 9.0f;
    // Every write is refused: to the bad file, to a new file inside the bad folder, a
    // note-and-tags update, and a new subfolder.
    EXPECT_FALSE (storage::writePresetFile (bad, written, nullptr));
    EXPECT_FALSE (storage::writePresetFile (odd.getChildFile ("New.HalvessaPreset"), written, nullptr));
    EXPECT_FALSE (storage::updatePresetNoteAndTags (bad, "new", { "tag" }));
    EXPECT_TRUE (storage::createBankFolder (odd.getChildFile ("Sub")).failed());

    EXPECT_EQ (TestHelpers::describeTreeBytes (root()), before);
}

TEST_F (NamesNotUtf8, TheRestOfTheFolderWorksAsEver)
{
    const auto warm = writePresetWithRatio (root().getChildFile ("Drums/Warm.HalvessaPreset"), 4.0f);
    writeBytes (root().getChildFile ("Drums/notes.txt"), "x");
    presetNamedInBytes (warm.getParentDirectory(), "bad\xff.HalvessaPreset", 6.0f);
    const auto odd = makeFolderNamedInBytes (warm.getParentDirectory(), "Fold\xff" "er");
    presetNamedInBytes (odd, "Good.HalvessaPreset", 5.0f);
    presetNamedInBytes (odd, "\xe9t\xe9.HalvessaPreset", 5.0f);

    // Counting walks into the bad folder. Warm, the bad-named preset and the two presets inside
    // the bad folder make 4, and notes.txt is the only other file.
    int presets = 0, others = 0;
    storage::countFolderContents (warm.getParentDirectory(), presets, others);
    EXPECT_EQ (presets, 4) << "the folder's delete question counts them all";
    EXPECT_EQ (others, 1);

    // A normal preset beside these entries keeps its on-disk name, its write-time check and its
    // bank path.
    EXPECT_EQ (storage::getNameAsStoredOnDisk (warm), "Warm.HalvessaPreset");
    EXPECT_FALSE (storage::hasChangedOnDisk (warm, Platform::getLastWriteTimeMs (warm)));
    EXPECT_EQ (storage::getBankRelativePath (warm), "Drums/Warm.HalvessaPreset");
}

// relativeBytes is a path below /bank written in raw bytes; expected is the whole message, and it
// is empty when every part of the path is UTF-8.
struct DescribeCase
{
    const char* what;
    const char* relativeBytes;
    juce::String expected;
};

class DescribeNameNotUtf8 : public ::testing::TestWithParam<DescribeCase> {};

TEST_P (DescribeNameNotUtf8, NamesTheEntryAndTheNameToRename)
{
    const auto& c = GetParam();
    const auto entry = juce::File ("/bank").getChildFile (Platform::nameFromDisk (c.relativeBytes));
    EXPECT_EQ (storage::describeNameNotUtf8 (entry), c.expected) << c.what;
}

const juce::String notUtf8 { ": the name is not valid UTF-8: rename it in your file manager." };

// When several folders in the path have bad names, the message names the one nearest the file: for
// A…/Mid/B…/Good it names B and not A.
INSTANTIATE_TEST_SUITE_P (Paths, DescribeNameNotUtf8, ::testing::Values (
    DescribeCase { "a preset", "bad\xff.HalvessaPreset", "\"bad" + replacement + "\"" + notUtf8 },
    DescribeCase { "a folder", "Fold\xff" "er", "\"Fold" + replacement + "er\"" + notUtf8 },
    DescribeCase { "a preset in such a folder", "Fold\xff" "er/Good.HalvessaPreset",
                   "\"Good\" is in \"Fold" + replacement + "er\"" + notUtf8 },
    DescribeCase { "the nearest such folder", "A\xff/Mid/B\xfe/Good.HalvessaPreset", "\"Good\" is in \"B" + replacement + "\"" + notUtf8 },
    DescribeCase { "a UTF-8 path", "Caf\xc3\xa9/Good.HalvessaPreset", "" }));
}
