/*
 * Checks buildBankIndex, which walks a bank and lists its presets in natural path order along with
 * the text that search and tags need, and checks collectBankFolders. One fixture packs in every
 * entry a walk must keep or skip. Another writes 2500 presets once per suite to show three things:
 * a pass reads at most readBudgetPerPass files, a pass given the previous index reads only new or
 * changed files, and a stop request ends a pass with failure. ReadCounter's hooks record which
 * files a pass really read.
 */
#include <gtest/gtest.h>

#include "BankTestTree.h"
#include "bank/BankScan.h"
#include "core/storage/PresetFile.h"

#include <sys/stat.h>

namespace
{
using namespace BankTest;

// Given to Warm here and to the touched preset later, so modificationTime can be compared exactly.
constexpr juce::int64 writeTimeMs = 1700000000123;

/** A bank with everything a walk must tell apart: presets in the root and in folders, names
    whose numbers decide the order, a broken preset, one too large to read, and files and
    links that are no presets of the bank. */
class BankIndexContents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setWriteTimeMs (writePreset (bank / "Warm.HalvessaPreset", "Soft Glue", { "warm", "Bus" }), writeTimeMs);
        writePreset (bank / "A/x10.HalvessaPreset");
        writePreset (bank / "A/x2.HalvessaPreset");
        writePreset (bank / "B/y.HalvessaPreset");
        writePreset (bank / "Drums/Kick/Punch.HalvessaPreset", "Tight", { juce::String (juce::CharPointer_UTF8 ("\xc3\x89" "clat")) });
        writePreset (bank / "Loud.HALVESSAPRESET");
        writeText (bank / "Broken.HalvessaPreset", "not a preset");

        const auto huge = bank / "Huge.HalvessaPreset";
        ASSERT_TRUE (huge.create());
        // Grows the empty file to one byte over maxFileBytes without writing any data, so it is
        // listed but too large to read.
        ASSERT_EQ (::truncate (huge.getFullPathName().toRawUTF8(), storage::PresetFileLimits::maxFileBytes + 1), 0);

        // None of these is expected in the index: a temporary save, hidden files and folders, a
        // non-preset, a named pipe with the preset extension, and links to the outside folder, to
        // a preset inside and back to the root.
        writePreset (bank / "Warm_temp1f3a.HalvessaPreset");
        writePreset (bank / ".Hidden.HalvessaPreset");
        writePreset (bank / ".cache/Inside.HalvessaPreset");
        writeText (bank / "notes.txt", "x");
        ASSERT_EQ (::mkfifo ((bank / "Pipe.HalvessaPreset").getFullPathName().toRawUTF8(), 0600), 0);
        writePreset (outside / "Far.HalvessaPreset");
        makeLink (outside.get(), bank / "Elsewhere");
        makeLink (bank / "Warm.HalvessaPreset", bank / "Linked.HalvessaPreset");
        makeLink (bank.get(), bank / "A/Loop");
    }

    ScratchFolder bank, outside;
    ReadCounter counter;
};

TEST_F (BankIndexContents, ListsEveryPresetOfTheBankInNaturalOrder)
{
    const auto hooks = counter.hooks();
    BankIndex index;
    ASSERT_TRUE (buildBankIndex (bank.get(), &hooks, index, nullptr));

    // Natural order puts x2 before x10. The extension matches in any case, so Loud.HALVESSAPRESET
    // is listed. The broken and the oversized presets are listed even though they cannot be read.
    EXPECT_EQ (relativePaths (index, bank.get()),
               juce::StringArray ({ "A/x2.HalvessaPreset", "A/x10.HalvessaPreset", "B/y.HalvessaPreset", "Broken.HalvessaPreset",
                                    "Drums/Kick/Punch.HalvessaPreset", "Huge.HalvessaPreset", "Loud.HALVESSAPRESET", "Warm.HalvessaPreset" }));
    // Seven reads: the eight listed presets less Huge, which is passed over because of its size.
    EXPECT_EQ (counter.reads(), 7) << "every preset but the one too large to read: " << counter.names().joinIntoString (", ");
    EXPECT_EQ (index.unreadCount, 0);
    EXPECT_EQ (index.fingerprint, computeBankFingerprint (bank.get()));
    // pathToEntry maps each full path back to its position in entries.
    for (size_t i = 0; i < index.entries.size(); ++i)
        EXPECT_EQ (index.pathToEntry.at (index.entries[i].fullPath), (int) i);
}

TEST_F (BankIndexContents, EntriesCarryWhatSearchAndTagsNeed)
{
    BankIndex index;
    ASSERT_TRUE (buildBankIndex (bank.get(), nullptr, index, nullptr));

    const auto* warm = index.find ((bank / "Warm.HalvessaPreset").getFullPathName());
    ASSERT_NE (warm, nullptr);
    EXPECT_TRUE (warm->parsed && warm->readable);
    EXPECT_EQ (warm->modificationTime, writeTimeMs);
    EXPECT_EQ (warm->description, "Soft Glue");
    EXPECT_EQ (warm->tags, juce::StringArray ({ "warm", "Bus" }));
    EXPECT_EQ (warm->foldedTags, juce::StringArray ({ "warm", "bus" }));
    // Lower case and space-separated: the name, then the folder relative to the root, then the
    // description and tags. The root's folder part is empty, which leaves the double space.
    EXPECT_EQ (warm->searchText, "warm  soft glue warm bus") << "name, empty folder, description, tags";

    const auto* punch = index.find ((bank / "Drums/Kick/Punch.HalvessaPreset").getFullPathName());
    ASSERT_NE (punch, nullptr);
    // Here the folder part is the path relative to the root, drums/kick.
    EXPECT_EQ (punch->searchText, "punch drums/kick tight eclat");
    EXPECT_EQ (punch->foldedTags, juce::StringArray ({ "eclat" }));

    for (const auto* name : { "Broken", "Huge" })
    {
        const auto* entry = index.find ((bank / (juce::String (name) + ".HalvessaPreset")).getFullPathName());
        ASSERT_NE (entry, nullptr) << name;
        EXPECT_TRUE (entry->parsed) << name << " is not read again until it changes";
        EXPECT_FALSE (entry->readable) << name;
        EXPECT_TRUE (entry->searchText.startsWith (juce::String (name).toLowerCase() + " ")) << "found by name";
        EXPECT_TRUE (entry->tags.isEmpty() && entry->description.isEmpty());
    }
}

TEST_F (BankIndexContents, APassGivenThePreviousIndexOrdersNewPathsAmongTheOld)
{
    // Adds names that fall before, between and after the old ones and deletes one, so each new
    // path has to be placed among the previous index's order.
    BankIndex first;
    ASSERT_TRUE (buildBankIndex (bank.get(), nullptr, first, nullptr));
    for (const auto* path : { "A/x3.HalvessaPreset", "A/x1.HalvessaPreset", "Aa.HalvessaPreset", "Zed.HalvessaPreset", "B/y2.HalvessaPreset" })
        writePreset (bank / path);
    ASSERT_TRUE ((bank / "B/y.HalvessaPreset").deleteFile());

    BankIndex fromPrevious, fromScratch;
    // Built once with the first index as the previous one and once from nothing; both must list
    // the same paths in the same order.
    ASSERT_TRUE (buildBankIndex (bank.get(), nullptr, fromPrevious, &first));
    ASSERT_TRUE (buildBankIndex (bank.get(), nullptr, fromScratch, nullptr));
    EXPECT_EQ (relativePaths (fromPrevious, bank.get()), relativePaths (fromScratch, bank.get()));
    EXPECT_EQ (relativePaths (fromPrevious, bank.get())[0], "A/x1.HalvessaPreset");
    for (size_t i = 0; i < fromPrevious.entries.size(); ++i)
        EXPECT_EQ (fromPrevious.pathToEntry.at (fromPrevious.entries[i].fullPath), (int) i);
}

TEST (BankIndexRoot, AMissingRootLeavesTheIndexAlone)
{
    ScratchFolder parent;
    BankIndex index;
    // An extra entry and fingerprint 42 show that a failed build touches neither.
    index.entries.push_back ({});
    index.fingerprint = 42;
    EXPECT_FALSE (buildBankIndex (parent / "missing", nullptr, index, nullptr));
    EXPECT_EQ (index.entries.size(), 1u);
    EXPECT_EQ (index.fingerprint, 42);
}

/** 2500 presets: more than one pass reads. */
class BankReadBudget : public ::testing::Test
{
protected:
    // Preset i goes to Folder i % 10, so Preset 1203 lands in Folder 3.
    static constexpr int presetCount = 2500;
    static constexpr int folderCount = 10;

    // Written once for the whole suite, since each test only reads the bank.
    static void SetUpTestSuite()
    {
        bank = new ScratchFolder();
        for (int i = 0; i < presetCount; ++i)
            writePreset (*bank / ("Folder " + juce::String (i % folderCount) + "/Preset " + juce::String (i) + ".HalvessaPreset"),
                         "described " + juce::String (i), { "tagged" });
    }

    static void TearDownTestSuite()
    {
        delete bank;
        bank = nullptr;
    }

    // Resets the counter, then builds a new index with the counting hooks and the given previous
    // index, so the counter covers this pass alone.
    BankIndex pass (const BankIndex* previous)
    {
        counter.reset();
        const auto hooks = counter.hooks();
        BankIndex index;
        EXPECT_TRUE (buildBankIndex (bank->get(), &hooks, index, previous));
        return index;
    }

    static int countParsed (const BankIndex& index)
    {
        return (int) std::count_if (index.entries.begin(), index.entries.end(), [] (const auto& e) { return e.parsed; });
    }

    static inline ScratchFolder* bank = nullptr;
    ReadCounter counter;
};

TEST_F (BankReadBudget, LargeBanksAreReadOverSeveralPassesAndUnchangedFilesOnlyOnce)
{
    // Pass 1 reads exactly the budget and leaves the rest unparsed. Pass 2, given pass 1, reads
    // only the rest and reads none twice. Both report the same fingerprint, since nothing changed
    // on disk.
    const auto first = pass (nullptr);
    EXPECT_EQ (counter.reads(), BankScanLimits::readBudgetPerPass);
    EXPECT_EQ ((int) first.entries.size(), presetCount);
    EXPECT_EQ (first.unreadCount, presetCount - BankScanLimits::readBudgetPerPass);
    EXPECT_EQ (countParsed (first), BankScanLimits::readBudgetPerPass);

    const auto firstReads = counter.names();
    const auto second = pass (&first);
    EXPECT_EQ (counter.reads(), presetCount - BankScanLimits::readBudgetPerPass);
    for (const auto& name : counter.names())
        EXPECT_FALSE (firstReads.contains (name)) << name << " was read twice";
    EXPECT_EQ (second.unreadCount, 0);
    EXPECT_EQ (countParsed (second), presetCount);
    EXPECT_EQ (second.fingerprint, first.fingerprint);

    // Changing one file's write time makes pass 3 read that file alone and changes the
    // fingerprint; pass 4 then reads nothing.
    const auto touched = *bank / "Folder 3/Preset 1203.HalvessaPreset";
    setWriteTimeMs (touched, writeTimeMs);
    const auto third = pass (&second);
    EXPECT_EQ (counter.names(), juce::StringArray ({ "Preset 1203" }));
    EXPECT_EQ (third.find (touched.getFullPathName())->modificationTime, writeTimeMs);
    EXPECT_NE (third.fingerprint, second.fingerprint);

    pass (&third);
    EXPECT_EQ (counter.reads(), 0);
}

TEST_F (BankReadBudget, UnreadPresetsAreFoundByNameAndFolderOnly)
{
    const auto first = pass (nullptr);
    const auto unread = std::find_if (first.entries.begin(), first.entries.end(), [] (const auto& e) { return ! e.parsed; });
    ASSERT_NE (unread, first.entries.end());

    const juce::File file (unread->fullPath);
    EXPECT_FALSE (unread->readable);
    // For example, Preset 7 in Folder 7 gets the searchText preset 7 folder 7: the name and the
    // parent folder only.
    EXPECT_EQ (unread->searchText, file.getFileNameWithoutExtension().toLowerCase() + " " + file.getParentDirectory().getFileName().toLowerCase());
    EXPECT_TRUE (unread->tags.isEmpty() && unread->foldedTags.isEmpty() && unread->description.isEmpty());
}

TEST_F (BankReadBudget, APassAskedToStopReadsNothingMoreAndFails)
{
    // The request arrives while the fifth file is being read.
    constexpr int readsBeforeStop = 5;
    // The reader sets the stop flag after its fifth read, and exactly five reads happen, so the
    // pass checks the flag before each further read and then returns false.
    bool stopRequested = false;
    BankScanHooks hooks { [&] { return stopRequested; },
                          [&] (const juce::File& file, PresetSnapshot& out)
                          {
                              counter.reader() (file, out);
                              stopRequested = counter.reads() >= readsBeforeStop;
                              return true;
                          } };
    BankIndex index;
    EXPECT_FALSE (buildBankIndex (bank->get(), &hooks, index, nullptr));
    EXPECT_EQ (counter.reads(), readsBeforeStop);

    int budget = BankScanLimits::readBudgetPerPass;
    // Called directly while the stop is still requested, scanBankFolder gives 0 instead of a
    // partial sum.
    EXPECT_EQ (scanBankFolder (bank->get(), bank->get(), &hooks, &index, nullptr, budget), 0) << "a partial sum is no fingerprint";
}

TEST (BankFolders, EveryFolderIsFollowedByItsOwnSubFoldersAndLinksAreLeftOut)
{
    // Seven visible folders and one hidden folder, plus a link to a folder outside and a link back
    // to the bank root, which would loop if it were followed.
    ScratchFolder bank, outside;
    for (const auto* path : { "A/A1/deep", "A/A2", "B/B1", "C", ".hidden/inside" })
        ASSERT_TRUE ((bank / path).createDirectory());
    (outside / "O").createDirectory();
    makeLink (outside.get(), bank / "Link");
    makeLink (bank.get(), bank / "A/Loop");

    juce::StringArray found;
    // Fills found with full paths. They are made relative here and sorted, so the set of folders
    // can be checked apart from its order.
    collectBankFolders (bank.get(), found);

    juce::StringArray relative;
    for (const auto& path : found)
        relative.add (juce::File (path).getRelativePathFrom (bank.get()));
    auto sorted = relative;
    sorted.sort (false);
    EXPECT_EQ (sorted, juce::StringArray ({ "A", "A/A1", "A/A1/deep", "A/A2", "B", "B/B1", "C" }));

    // Whatever the listing order, what lies inside a folder comes right after it.
    for (int i = 0; i < relative.size(); ++i)
    {
        // Counts the run of entries right after i that lie inside it, then checks that no entry
        // after that run does, so each folder's subtree comes straight after it and in one piece.
        int inside = 0;
        while (i + 1 + inside < relative.size() && relative[i + 1 + inside].startsWith (relative[i] + "/"))
            ++inside;
        for (int j = i + 1 + inside; j < relative.size(); ++j)
            EXPECT_FALSE (relative[j].startsWith (relative[i] + "/")) << relative.joinIntoString (", ");
    }
}
}
