/*
 * Checks computeBankFingerprint, a wrapping sum over the bank's entries, one change at a time. The
 * parameterised test applies each case's change to a freshly written bank. It expects the
 * fingerprint to move exactly when the case says it should, and buildBankIndex to report the same
 * value. Dot files and links leave it unchanged; any other entry that is added, renamed, touched
 * or deleted moves it. A missing root, or a file given as the root, gives zero.
 */
#include <gtest/gtest.h>

#include "BankTestTree.h"
#include "bank/BankScan.h"

#include <functional>

namespace
{
using namespace BankTest;

constexpr juce::int64 baseTimeMs = 1700000000000; // 2023-11-14, any fixed past time

// One row of the table: a name used as the test's label, the change made to the bank (with the
// outside folder, for links), and whether that change should move the fingerprint.
struct FingerprintCase
{
    const char* name;
    std::function<void (const ScratchFolder& bank, const ScratchFolder& outside)> change;
    bool changesFingerprint;
};

// Lets gtest print a case by its name when reporting it.
void PrintTo (const FingerprintCase& c, std::ostream* os) { *os << c.name; }

class BankFingerprint : public ::testing::TestWithParam<FingerprintCase>
{
protected:
    void SetUp() override
    {
        for (const auto* path : { "Warm.HalvessaPreset", "Drums/Kick/Punch.HalvessaPreset", "Keys/Rhodes.HalvessaPreset" })
            setWriteTimeMs (writePreset (bank / path), baseTimeMs);
        writePreset (outside / "Far.HalvessaPreset");
    }

    ScratchFolder bank, outside;
};

TEST_P (BankFingerprint, ChangesExactlyWhenTheBankDoes)
{
    const auto before = computeBankFingerprint (bank.get());
    // Zero is what a missing root gives, so a real bank must give something else.
    ASSERT_NE (before, 0);

    GetParam().change (bank, outside);
    const auto after = computeBankFingerprint (bank.get());
    EXPECT_EQ (after != before, GetParam().changesFingerprint);

    BankIndex index;
    ASSERT_TRUE (buildBankIndex (bank.get(), nullptr, index, nullptr));
    EXPECT_EQ (index.fingerprint, after) << "the index thread and the browser's rescan walk alike";
}

// Most changes are made directly in the root: the root's own time is not part of the sum, so
// these show that the entry itself counts (or does not).
INSTANTIATE_TEST_SUITE_P (Changes, BankFingerprint, ::testing::Values (
    FingerprintCase { "AddedEmptyFolder", [] (auto& bank, auto&) { (bank / "New Folder").createDirectory(); }, true },
    FingerprintCase { "AddedAnyFile", [] (auto& bank, auto&) { writeText (bank / "readme.txt", "x"); }, true },
    FingerprintCase { "RenamedPreset", [] (auto& bank, auto&)
        {
            const auto from = bank / "Warm.HalvessaPreset";
            ASSERT_TRUE (from.moveFileTo (bank / "Warmer.HalvessaPreset"));
        }, true },
    FingerprintCase { "TouchedPreset", [] (auto& bank, auto&) { setWriteTimeMs (bank / "Drums/Kick/Punch.HalvessaPreset", baseTimeMs + 1); }, true },
    FingerprintCase { "DeletedFile", [] (auto& bank, auto&) { ASSERT_TRUE ((bank / "Warm.HalvessaPreset").deleteFile()); }, true },
    FingerprintCase { "CrashLeftTemporarySave", [] (auto& bank, auto&) { writePreset (bank / "Warm_temp1f3a.HalvessaPreset"); }, true },
    FingerprintCase { "DotFile", [] (auto& bank, auto&) { writeText (bank / ".DS_Store", "x"); }, false },
    FingerprintCase { "LinkToAFolderOutside", [] (auto& bank, auto& outside)
        {
            makeLink (outside.get(), bank / "Elsewhere");
            writePreset (outside / "Added Behind The Link.HalvessaPreset");
        }, false },
    FingerprintCase { "LinkToAPreset", [] (auto& bank, auto& outside) { makeLink (outside / "Far.HalvessaPreset", bank / "Far.HalvessaPreset"); }, false },
    FingerprintCase { "Nothing", [] (auto&, auto&) {}, false }),
    [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

// The sum covers three entries, the two files and the folder, and each adds its full path's 64-bit
// hash and its write time. The times base, base + 7 and base + 9 add up to 3 × base + 16. The root
// is excluded. Adding as uint64 wraps on overflow, and the result is cast back to int64 for the
// comparison.
TEST (BankFingerprintSum, IsTheWrappingSumOfEveryEntrysPathHashAndTime)
{
    ScratchFolder bank;
    setWriteTimeMs (writePreset (bank / "Warm.HalvessaPreset"), baseTimeMs);
    setWriteTimeMs (writeText (bank / juce::String (juce::CharPointer_UTF8 ("Dr\xc3\xbcms/notes.txt")), "x"), baseTimeMs + 7);
    setWriteTimeMs (bank / juce::String (juce::CharPointer_UTF8 ("Dr\xc3\xbcms")), baseTimeMs + 9);

    juce::uint64 expected = 0;
    for (const auto* path : { "Warm.HalvessaPreset", "Dr\xc3\xbcms/notes.txt", "Dr\xc3\xbcms" })
    {
        const auto file = bank / juce::String (juce::CharPointer_UTF8 (path));
        expected += (juce::uint64) file.getFullPathName().hashCode64();
    }
    expected += 3 * (juce::uint64) baseTimeMs + 16;
    EXPECT_EQ (computeBankFingerprint (bank.get()), (juce::int64) expected);
}

TEST (BankFingerprintRoot, AMissingRootHasFingerprintZero)
{
    ScratchFolder parent;
    // A path that does not exist and a plain file both give 0.
    EXPECT_EQ (computeBankFingerprint (parent / "missing"), 0);
    EXPECT_EQ (computeBankFingerprint (writeText (parent / "a file", "x")), 0);
}
}
