/*
 * Runs twelve write operations against a bank holding a preset and a folder whose names contain
 * bytes that are not UTF-8. Every operation must fail with an exact status. That status quotes the
 * name as its row displays it, with replacement characters in place of the bad bytes, and ends
 * with a sentence saying what did not happen. The tree's byte-level description is compared before
 * and after, and the trash must stay empty. A last test saves a preset under that displayed name
 * and checks that a separate UTF-8 file appears beside the odd one.
 */
#include "BankWritesTestSupport.h"

#include "core/storage/BankFolder.h"
#include "platform/DiskNames.h"

// A preset and a folder whose names another system left in bytes that are not UTF-8: juce::File
// would name other bytes for them, so no writing operation goes through them. Each says why, in
// the words the user can act on, and nothing on the disk changes.

namespace
{
using namespace BankWritesTest;

const juce::String replacement { juce::CharPointer_UTF8 ("\xef\xbf\xbd") }; // U+FFFD
// The shared middle of every refusal status: it follows the quoted name, and its trailing space
// joins the closing "Nothing was ..." sentence.
const juce::String notUtf8 { ": the name is not valid UTF-8: rename it in your file manager. " };

/** Root: Warm, "bad" 0xFF 0xFE (a preset), Drums; "Fold" 0xFF "er" holding Good. */
struct NotUtf8Bank
{
    // Members initialise in declaration order, so the odd folder exists before Good is moved into
    // it.
    juce::File warm = writePreset ("Warm.HalvessaPreset", 3.0f);
    juce::File drums = makeFolder ("Drums");
    // Written under a plain name and then moved to the raw byte name, because juce::File would not
    // produce those bytes. Ratio 6 tells this preset apart from Good at ratio 5.
    juce::File bad = TestHelpers::moveToNameInBytes (writePreset ("incoming.HalvessaPreset", 6.0f), root(), "bad\xff\xfe.HalvessaPreset");
    juce::File odd = TestHelpers::makeFolderNamedInBytes (root(), "Fold\xff" "er");
    // Good's own name is valid and only its folder's name is not, so its refusal must name both
    // the preset and the folder.
    juce::File good = TestHelpers::moveToNameInBytes (writePreset ("incoming.HalvessaPreset", 5.0f), odd, "Good.HalvessaPreset");
};

// One table row: title names the generated test, operation runs one write against a fresh bank,
// and status is the exact text the refusal must carry.
struct RefusalCase
{
    std::string title;
    std::function<BankWrites::Outcome (const NotUtf8Bank&)> operation;
    juce::String status;
};

class WritesThroughNamesNotUtf8 : public CleanBank, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P (WritesThroughNamesNotUtf8, AreRefusedWithTheReasonAndChangeNothing)
{
    const auto& c = GetParam();
    const NotUtf8Bank bank;
    // A byte-level snapshot of the whole tree, so any renamed, created or half-written entry
    // anywhere shows up as a difference.
    const auto before = TestHelpers::describeTreeBytes (root());

    const auto outcome = c.operation (bank);

    EXPECT_FALSE (outcome.done);
    EXPECT_EQ (outcome.status, c.status);
    // rescan would mean the operation judged something to have vanished, and a refusal made on the
    // name alone must not ask for one.
    EXPECT_FALSE (outcome.rescan) << "nothing was found gone";
    EXPECT_EQ (TestHelpers::describeTreeBytes (root()), before);
    // Deletions go to the trash, so an empty list shows that no delete went through before the
    // refusal.
    EXPECT_TRUE (trashedNames().isEmpty());
}

// One replacement character per bad byte, so "bad" followed by two bad bytes is quoted as "bad"
// and two replacements.
const juce::String badPreset = "\"bad" + replacement + replacement + "\"" + notUtf8;
const juce::String oddFolder = "\"Fold" + replacement + "er\"" + notUtf8;
// For a preset inside the odd folder, both names are quoted and the folder is the one at fault.
const juce::String goodInOdd = "\"Good\" is in \"Fold" + replacement + "er\"" + notUtf8;

// SAVE AS into folder, with a snapshot named New at ratio 2; the last test reads that ratio back
// to identify the new file.
BankWrites::SaveRequest saveAsInto (const juce::File& folder)
{
    BankWrites::SaveRequest request;
    request.saveAs = true;
    request.folder = folder;
    request.snapshot = makeSnapshot ("New", 2.0f);
    return request;
}

// The odd folder is refused whether it is acted on, is the destination, or is the parent of a new
// entry. The odd preset is refused whether it is deleted, moved or re-described. titleOf names
// each generated test after its title.
INSTANTIATE_TEST_SUITE_P (Operations, WritesThroughNamesNotUtf8, ::testing::Values (
    RefusalCase { "DeleteThePreset", [] (auto& b) { return BankWrites::deletePreset (b.bad, {}); }, badPreset + "Nothing was deleted." },
    RefusalCase { "DeleteAPresetInTheFolder", [] (auto& b) { return BankWrites::deletePreset (b.good, {}); }, goodInOdd + "Nothing was deleted." },
    RefusalCase { "AskToDeleteTheFolder", [] (auto& b) { bool confirm = true; return BankWrites::askToDeleteFolder (b.odd, confirm); },
                  oddFolder + "Nothing was deleted." },
    RefusalCase { "DeleteTheFolder", [] (auto& b) { return BankWrites::deleteFolder (b.odd, {}); }, oddFolder + "Nothing was deleted." },
    RefusalCase { "RenameTheFolder", [] (auto& b) { return BankWrites::renameFolder (b.odd, "Folder", {}); }, oddFolder + "Nothing was renamed." },
    RefusalCase { "NewFolderInsideIt", [] (auto& b) { return BankWrites::createFolder (b.odd, "Sub"); }, oddFolder + "Nothing was created." },
    RefusalCase { "MoveThePreset", [] (auto& b) { return BankWrites::movePreset (b.bad, b.drums, {}); }, badPreset + "Nothing was moved." },
    RefusalCase { "MoveAPresetIntoTheFolder", [] (auto& b) { return BankWrites::movePreset (b.warm, b.odd, {}); }, oddFolder + "Nothing was moved." },
    RefusalCase { "MoveTheFolder", [] (auto& b) { return BankWrites::moveFolder (b.odd, b.drums, "Drums", {}); }, oddFolder + "Nothing was moved." },
    RefusalCase { "MoveAFolderIntoIt", [] (auto& b) { return BankWrites::moveFolder (b.drums, b.odd, "x", {}); }, oddFolder + "Nothing was moved." },
    RefusalCase { "SaveAsIntoIt", [] (auto& b) { return BankWrites::savePreset (saveAsInto (b.odd)); }, oddFolder + "Nothing was saved." },
    RefusalCase { "EditTheDetails", [] (auto& b) { return BankWrites::applyDetails (b.bad, "new", "tag", {}); },
                  badPreset + "Nothing was written." }),
    titleOf<RefusalCase>);

TEST_F (CleanBank, ASavedNameThatReadsTheSameIsAnotherFileBesideIt)
{
    const NotUtf8Bank bank;
    const auto before = TestHelpers::describeTreeBytes (root());

    // Saves at the root, next to the odd preset, rather than into the odd folder.
    auto request = saveAsInto (root());
    request.snapshot.name = "bad" + replacement + replacement; // what the other one's row shows
    const auto outcome = BankWrites::savePreset (request);

    ASSERT_TRUE (outcome.done) << outcome.status;
    EXPECT_FLOAT_EQ (ratioOf (outcome.entry), 2.0f);
    const auto after = TestHelpers::describeTreeBytes (root());
    // The line the tree description should gain: the name with each replacement spelled as its
    // UTF-8 bytes, then the entry type and the file's bytes.
    const auto newLine = "bad\xef\xbf\xbd\xef\xbf\xbd.HalvessaPreset file " + TestHelpers::readBytes (outcome.entry) + "\n";
    // The tree grew by exactly that one line.
    EXPECT_EQ (after.size(), before.size() + newLine.size());
    EXPECT_NE (after.find (newLine), std::string::npos) << "a new file, its name in UTF-8";
    auto withoutNew = after;
    // Taking that line out must give back the earlier description byte for byte, so the odd file
    // was neither overwritten nor renamed.
    withoutNew.erase (withoutNew.find (newLine), newLine.size());
    EXPECT_EQ (withoutNew, before) << "the file that is not UTF-8 and everything else as they were";
}
}
