/*
 * Tests that a name read from disk as raw bytes becomes a juce::String that pathForDisk turns back
 * into exactly those bytes, whether or not they are valid UTF-8. Bytes that are not UTF-8 are
 * flagged by hasNonUtf8Bytes, and toShownText shows each of them as one replacement character. A
 * second test shows that different bytes never give equal strings. A third shows that a folder and
 * file with such names can be listed, timed, compared, resolved and renamed through the platform
 * calls.
 */
#include <gtest/gtest.h>

#include "support/ScratchFolder.h"
#include "platform/DiskNames.h"
#include "platform/FileIdentity.h"
#include "platform/FileTimes.h"
#include "platform/FolderEntries.h"
#include "platform/NoReplaceRename.h"

#include <sys/stat.h>

namespace
{
using TestHelpers::makeFolderNamedInBytes;
using TestHelpers::moveToNameInBytes;
using TestHelpers::writeBytes;

const juce::String replacement { juce::CharPointer_UTF8 ("\xef\xbf\xbd") }; // U+FFFD

// what labels the case in failure messages, bytes are the raw name, valid says whether all of them
// are UTF-8, and shown is the display text expected from toShownText.
struct NameCase
{
    const char* what;
    const char* bytes;
    bool valid;
    juce::String shown;
};

class DiskNames : public ::testing::TestWithParam<NameCase> {};

TEST_P (DiskNames, ANameComesBackAsTheSameBytesAndShowsTheBytesThatAreNotUtf8AsReplacements)
{
    const auto& c = GetParam();
    const auto text = Platform::nameFromDisk (c.bytes);

    EXPECT_EQ (Platform::pathForDisk (text), std::string (c.bytes)) << c.what;
    EXPECT_EQ (Platform::hasNonUtf8Bytes (text), ! c.valid) << c.what;
    EXPECT_EQ (Platform::toShownText (text), c.shown) << c.what;
    // Putting the text inside a path must keep it as one component, so no byte turns into a
    // separator or changes the parent.
    EXPECT_EQ (juce::File ("/bank/" + text + "/x").getParentDirectory().getFileName(), text) << c.what;
    EXPECT_TRUE (juce::File ("/bank/" + text + "/x").isAChildOf (juce::File ("/bank"))) << c.what;
}

// The expected values count one replacement per bad byte: the surrogate case has three bytes and
// three replacements, and the cut-short case has two of each.
INSTANTIATE_TEST_SUITE_P (Bytes, DiskNames, ::testing::Values (
    NameCase { "ASCII", "Warm", true, "Warm" },
    NameCase { "UTF-8 of two to four bytes", "Caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\xb8", true,
               juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\xb8")) },
    NameCase { "a replacement character written as UTF-8", "Fold\xef\xbf\xbd" "er", true, "Fold" + replacement + "er" },
    NameCase { "Latin-1", "Fold\xff" "er", false, "Fold" + replacement + "er" },
    NameCase { "Latin-1 at the end", "bad\xff\xfe", false, "bad" + replacement + replacement },
    NameCase { "a stray continuation byte", "a\x80z", false, "a" + replacement + "z" },
    NameCase { "an overlong slash", "a\xc0\xaf" "z", false, "a" + replacement + replacement + "z" },
    NameCase { "a surrogate", "a\xed\xa0\x80z", false, "a" + replacement + replacement + replacement + "z" },
    NameCase { "above U+10FFFF", "a\xf4\x90\x80\x80", false, "a" + replacement + replacement + replacement + replacement },
    NameCase { "a sequence cut short", "a\xe2\x82", false, "a" + replacement + replacement }));

TEST (DiskNames, NamesOfOtherBytesNeverReadTheSame)
{
    // The Latin-1 name, the same name with a real replacement character, and the bytes
    // juce::File would write for the first: three entries, three texts.
    const auto latin = Platform::nameFromDisk ("Fold\xff" "er");
    const auto replaced = Platform::nameFromDisk ("Fold\xef\xbf\xbd" "er");
    const auto juceBytes = Platform::nameFromDisk (latin.toRawUTF8());

    EXPECT_NE (latin, replaced);
    EXPECT_NE (latin, juceBytes);
    EXPECT_NE (replaced, juceBytes);
    // A real replacement character stored as valid UTF-8 is not flagged, even though it shows the
    // same as a replaced Latin-1 byte.
    EXPECT_FALSE (Platform::hasNonUtf8Bytes (replaced));
}

TEST (DiskNames, TheListingAndThePlatformCallsReachTheEntryItself)
{
    ScratchFolder folder;
    const auto odd = makeFolderNamedInBytes (folder.get(), "Fold\xff" "er");
    // The preset is moved under a non-UTF-8 name inside a folder that also has a non-UTF-8 name,
    // so every call below must pass both names through as raw bytes.
    const auto preset = moveToNameInBytes (writeBytes (folder / "x", "abc"), odd, "bad\xff.HalvessaPreset");
    // The bytes juce::File would write for the folder's listed name: another entry, untouched.
    moveToNameInBytes (writeBytes (folder / "decoy", "decoy"), folder.get(), "Fold\xed\xb3\xbf" "er");

    std::vector<Platform::FolderEntry> entries;
    ASSERT_TRUE (Platform::listFolderEntries (odd, entries)) << "the folder is listed by its own bytes";
    ASSERT_EQ (entries.size(), 1u);
    // The listed name, joined to the folder, must name the same File as the preset, which is what
    // lets it round-trip through juce::File.
    EXPECT_EQ (odd.getChildFile (entries[0].name), preset);
    EXPECT_TRUE (entries[0].isRegularFile);

    EXPECT_NE (Platform::getLastWriteTimeMs (preset), 0);
    EXPECT_TRUE (Platform::isSameEntry (preset, preset));
    EXPECT_FALSE (Platform::isReadProtected (odd));
    EXPECT_EQ (Platform::resolveLinks (preset), preset);

    // Renaming inside the odd folder must reach the entry through its bytes and leave the decoy
    // next to it as it was.
    ASSERT_TRUE (Platform::renameNoReplace (preset, odd.getChildFile ("Renamed.HalvessaPreset")));
    EXPECT_EQ (TestHelpers::describeTreeBytes (folder.get()),
               "Fold\xed\xb3\xbf" "er file decoy\n"
               "Fold\xff" "er folder\n"
               "Fold\xff" "er/Renamed.HalvessaPreset file abc\n");
}
}
