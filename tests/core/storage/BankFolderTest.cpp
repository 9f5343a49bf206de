/*
 * Tests the preset bank's path helpers: where the bank root and the Default preset sit, how a file
 * maps to a bank-relative path and back, which relative paths are refused, how folder contents are
 * counted, how the editor width is read from and stored in the Default preset, and how a root that
 * cannot be created is described. Every test runs on the CleanStorage fixture, and the
 * parameterised suites push lists of refused paths, accepted names and stored widths through one
 * shared assertion each.
 */
#include "support/StorageTestSupport.h"

#include "core/storage/BankFolder.h"
#include "core/storage/PresetFile.h"
#include "platform/FileIdentity.h"
#include "platform/Folders.h"
#include "support/BlockedBank.h"

using namespace storage;

namespace
{
using namespace StorageTest;

// Adds nothing to CleanStorage; the parameterised suites below derive from it so they get the same
// fresh storage for each case.
class BankFolderTest : public CleanStorage {};

TEST_F (BankFolderTest, TheRootIsInTheDocumentsFolderAndExists)
{
    // The root is the documents folder plus a fixed three-level subpath, and the next check
    // expects it to be a folder already, though this test creates nothing.
    EXPECT_EQ (getBankRoot(), Platform::getDocumentsFolder().getChildFile ("Corvath/Halvessa/Presets"));
    EXPECT_TRUE (getBankRoot().isDirectory());
    // The Default preset sits directly in the root, not in any subfolder.
    EXPECT_EQ (getDefaultPresetFile(), getBankRoot().getChildFile ("Default.HalvessaPreset"));
}

TEST_F (BankFolderTest, RelativePathsRoundTrip)
{
    const auto file = getBankRoot().getChildFile ("A/b.HalvessaPreset");
    EXPECT_EQ (getBankRelativePath (file), "A/b.HalvessaPreset");
    EXPECT_EQ (getBankFileFromRelativePath ("A/b.HalvessaPreset"), file);
    // A path of several folder levels maps the same way as one of a single level.
    EXPECT_EQ (getBankFileFromRelativePath ("Deep/er/c.HalvessaPreset"), getBankRoot().getChildFile ("Deep/er/c.HalvessaPreset"));
}

TEST_F (BankFolderTest, FilesThatHaveNoBankPath)
{
    ScratchFolder outside;
    // Each case yields an empty string: a default File, the root itself (which has no relative
    // part), a file outside the bank, and names holding a backslash or a line break, the
    // characters the favourites list cannot store.
    EXPECT_EQ (getBankRelativePath ({}), "");
    EXPECT_EQ (getBankRelativePath (getBankRoot()), "");
    EXPECT_EQ (getBankRelativePath (outside / "x.HalvessaPreset"), "");
    EXPECT_EQ (getBankRelativePath (getBankRoot().getChildFile ("a\\b.HalvessaPreset")), "");
    EXPECT_EQ (getBankRelativePath (getBankRoot().getChildFile ("line\nbreak.HalvessaPreset")), "");
}

// Each parameter is a relative path that must map to a default File, not to any place on disk.
class RefusedRelativePath : public BankFolderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P (RefusedRelativePath, NeverLeavesTheBank)
{
    // Streaming the parameter puts the refused path in the failure report.
    EXPECT_EQ (getBankFileFromRelativePath (GetParam()), juce::File()) << GetParam();
}

// Besides plain climbs and absolute or drive-letter roots, the list refuses a wrong extension, a
// bare folder, a trailing slash, and "A/../x.HalvessaPreset", which would end inside the bank: any
// ".." part is refused, not only one that leaves.
INSTANTIATE_TEST_SUITE_P (Paths, RefusedRelativePath, ::testing::Values (
    "", "../x.HalvessaPreset", "A/../../x.HalvessaPreset", "/etc/x.HalvessaPreset", "/~root/x.HalvessaPreset",
    "C:/x.HalvessaPreset", "c:x.HalvessaPreset", "A\\b.HalvessaPreset",
    "A/b\n.HalvessaPreset", "A/b.txt", "A", "A/b.HalvessaPreset/", "Best..Of/../../x.HalvessaPreset",
    "A/../x.HalvessaPreset"));

// Two dots inside a name are part of the name: only a part that is exactly ".." climbs. A '~'
// at the start of a name is part of it too, whether or not a user of that name exists ("~root")
// and when it stands alone: no name is read as a home folder.
class OrdinaryNames : public BankFolderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P (OrdinaryNames, AreBankPathsInsideTheBank)
{
    // Each name here must survive both directions unchanged.
    const juce::String rel (GetParam());
    // The expected file is built by the test helper, not by the code under test, so both
    // directions are checked against an independent answer.
    const auto file = TestHelpers::below (getBankRoot(), rel);
    EXPECT_EQ (getBankRelativePath (file), rel);
    EXPECT_EQ (getBankFileFromRelativePath (rel), file);
}

// "A/Wait...HalvessaPreset" is the name "Wait.." plus the extension, so three dots in a row still
// make no climb.
INSTANTIATE_TEST_SUITE_P (DotsInside, OrdinaryNames, ::testing::Values (
    "Best..Of/x.HalvessaPreset", "Verse..Chorus.HalvessaPreset", "Live..Set/Verse..Chorus.HalvessaPreset",
    "A/Wait...HalvessaPreset", "Deep/Live..Set/Up..Down/x.HalvessaPreset"));

// Covers '~' alone as a folder, '~' starting a file or folder name, a name that matches a real
// user ("~root"), and '~' deeper in the path.
INSTANTIATE_TEST_SUITE_P (TildeFirst, OrdinaryNames, ::testing::Values (
    "~Warm.HalvessaPreset", "~Drums/x.HalvessaPreset", "~/x.HalvessaPreset", "~.HalvessaPreset",
    "~root/x.HalvessaPreset", "~root.HalvessaPreset", "A/~/~Cold.HalvessaPreset"));

// A symbolic link inside the bank that leads outside it is refused, while one that leads to
// another folder inside the bank is accepted.
TEST_F (BankFolderTest, ALinkLeadingOutOfTheBankIsRefused)
{
    ScratchFolder outside;
    writePresetText (outside / "secret.HalvessaPreset", "<HLVS/>");
    const auto link = getBankRoot().getChildFile ("Escape");
    // The link is created at bank/Escape and points at the scratch folder; ASSERT stops the test
    // if the platform cannot make links.
    ASSERT_TRUE (outside.get().createSymbolicLink (link, true));

    EXPECT_EQ (getBankFileFromRelativePath ("Escape/secret.HalvessaPreset"), juce::File());
    // The refusal holds for a file that does not exist yet too, so it does not depend on the
    // target file being there.
    EXPECT_EQ (getBankFileFromRelativePath ("Escape/new.HalvessaPreset"), juce::File());

    const auto inner = getBankRoot().getChildFile ("Inner");
    inner.createDirectory();
    // Alias points at Inner, a folder inside the bank, so the path through it stays within the
    // bank.
    ASSERT_TRUE (inner.createSymbolicLink (getBankRoot().getChildFile ("Alias"), true));
    EXPECT_NE (getBankFileFromRelativePath ("Alias/x.HalvessaPreset"), juce::File()) << "links within the bank are fine";
}

// Expects presets counted at every depth and other files counted too, but neither dot-files nor
// folders, even empty ones, counted as files.
TEST_F (BankFolderTest, CountsPresetsAndOtherFilesAtAnyDepth)
{
    const auto folder = getBankRoot().getChildFile ("Count");
    writeBytes (folder.getChildFile ("a.HalvessaPreset"), "x");
    writeBytes (folder.getChildFile ("sub/b.HalvessaPreset"), "x");
    writeBytes (folder.getChildFile ("sub/deeper/c.HalvessaPreset"), "x");
    writeBytes (folder.getChildFile ("notes.txt"), "x");
    writeBytes (folder.getChildFile ("sub/readme.txt"), "x");
    writeBytes (folder.getChildFile (".hidden"), "x");
    folder.getChildFile ("empty").createDirectory();

    // Both start at -1 so the checks prove the call writes each output.
    int presets = -1, others = -1;
    countFolderContents (folder, presets, others);
    EXPECT_EQ (presets, 3);
    // The two are notes.txt and sub/readme.txt; .hidden and the empty folder add nothing.
    EXPECT_EQ (others, 2);

    // Given a file rather than a folder, both counts are reset to zero.
    countFolderContents (folder.getChildFile ("notes.txt"), presets, others);
    EXPECT_EQ (presets, 0);
    EXPECT_EQ (others, 0);

    // A default File counts nothing rather than being taken as the file system's root.
    countFolderContents ({}, presets, others);
    EXPECT_EQ (presets + others, 0) << "no folder: nothing counted, never the file system's root";
}

// A width as stored in the Default preset and what reading it must give, where 0 means refused.
struct WidthCase
{
    const char* stored;
    int expected;
};

class DefaultWidthReading : public BankFolderTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P (DefaultWidthReading, RoundsHalvesToEvenAndRefusesOutOfRange)
{
    // Writes a Default holding only the width entry, with the parameter's text as its value.
    writePresetText (getDefaultPresetFile(), std::string ("<HLVS><EXTRA id=\"vx_halvesa_width\" value=\"") + GetParam().stored + "\"/></HLVS>");
    EXPECT_EQ (readDefaultEditorWidth(), GetParam().expected) << GetParam().stored;
}

INSTANTIATE_TEST_SUITE_P (Widths, DefaultWidthReading, ::testing::Values (
    WidthCase { "799.5", 800 }, WidthCase { "800.5", 800 }, WidthCase { "141", 0 }, WidthCase { "142", 142 },
    WidthCase { "1140", 1140 }, WidthCase { "1140.5", 1140 }, WidthCase { "1141", 0 }, WidthCase { "141.5", 142 },
    WidthCase { "1e300", 0 }, WidthCase { "-1e300", 0 }, WidthCase { "nan", 0 }, WidthCase { "inf", 0 },
    WidthCase { "abc", 0 }, WidthCase { "", 0 }));

// With no Default present the width reads as 0; storing one creates a Default that carries only a
// note and the width.
TEST_F (BankFolderTest, WidthOnlyDefaultHoldsTheNoteAndTheWidth)
{
    EXPECT_EQ (readDefaultEditorWidth(), 0);
    ASSERT_TRUE (storeEditorWidthInDefault (900));
    EXPECT_EQ (readDefaultEditorWidth(), 900);

    const auto xml = readPresetXml (getDefaultPresetFile());
    ASSERT_NE (xml, nullptr);
    // Pins the exact single-line XML: a fmt attribute, the note entry first, then the width as a
    // whole number.
    EXPECT_EQ (xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<HLVS fmt=\"1\"><EXTRA id=\"vx_halvesa_presetnote\" value=\"" + widthOnlyDefaultNote
               + "\"/><EXTRA id=\"vx_halvesa_width\" value=\"900\"/></HLVS>");

    PresetSnapshot snapshot;
    ASSERT_TRUE (readPresetFile (getDefaultPresetFile(), snapshot));
    // Reading that file as a preset must yield no parameter values, so loading the Default changes
    // no sound.
    EXPECT_TRUE (snapshot.values.empty()) << "a width-only Default sets no sound";

    // A second store overwrites the first width.
    ASSERT_TRUE (storeEditorWidthInDefault (700));
    EXPECT_EQ (readDefaultEditorWidth(), 700);
}

// A folder at the Default preset's path makes the store fail and is left as it was.
TEST_F (BankFolderTest, AFolderInTheDefaultsPlaceStopsTheWidthStore)
{
    getDefaultPresetFile().createDirectory();
    EXPECT_FALSE (storeEditorWidthInDefault (900));
    EXPECT_TRUE (getDefaultPresetFile().isDirectory());
}

TEST_F (BankFolderTest, ARootThatCannotBeCreatedIsExplainedWithItsPath)
{
    // A root that exists as a folder gives an empty description.
    EXPECT_EQ (describeBankRootProblem(), "") << "a bank root that is a folder is no problem";
    const auto root = getBankRoot();
    // Every described problem shares this opening, which names the full root path, and the closing
    // sentence in end.
    const auto start = "The preset bank cannot be created at \"" + root.getFullPathName() + "\": ";
    const auto end = juce::String (". Nothing can be saved until that is fixed.");
    {
        // BlockedBank blocks the root for the length of this block only; the braces end it before
        // the next case.
        const BlockedBank blocked;
        EXPECT_EQ (describeBankRootProblem(), BlockedBank::expectedProblem());
    }

    // A folder of its path without write bits, which the product's writes take as locked for
    // root too.
    const auto parent = root.getParentDirectory();
    // Deleting the root makes the description depend on whether it could be created in its parent.
    ASSERT_TRUE (root.deleteRecursively());
    ASSERT_TRUE (Platform::setFolderLocked (parent, true));
    // With the parent locked the reason names the parent, not the root.
    EXPECT_EQ (describeBankRootProblem(), start + "no permission to create a folder in \"" + parent.getFullPathName() + "\"" + end);
    // The returned message also carries the bank's full path as its name, which the message says
    // is the part a box too narrow for it shortens.
    EXPECT_EQ (describeBankRootProblem().getName(), root.getFullPathName())
        << "the bank's path, one long word, is what a box too narrow for it shortens";
    // Unlocking and recreating the root puts the bank back as the fixture made it.
    Platform::setFolderLocked (parent, false);
    ASSERT_TRUE (createBankFolder (root).wasOk());
}
}
