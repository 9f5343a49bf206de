/*
 * Builds a small bank, indexes it, and checks that collectBankTags counts each tag across presets
 * regardless of letter case and accents. The table is ordered most-used first, and each tag is
 * shown in the spelling met first. A file that cannot be read as a preset adds nothing, and a null
 * index gives an empty table.
 */
#include <gtest/gtest.h>

#include "BankTestTree.h"
#include "support/TestHelpers.h"
#include "bank/BankTags.h"

namespace
{
using namespace BankTest;

using TestHelpers::utf8;

// "Dark" counts 5: A1 to A4 plus This, shown as spelled in A1. The two accent forms merge to a
// count of 2. Sub/Z shows that subfolders are counted. The one-use tags air and warm follow, air
// first. Broken contributes no tags.
TEST (BankTags, CountedOverTheBankMostUsedFirstInTheFormMetFirst)
{
    ScratchFolder bank;
    writePreset (bank / "A1.HalvessaPreset", {}, { "Dark", "bright" });
    writePreset (bank / "A2.HalvessaPreset", {}, { "dark", "bright" });
    writePreset (bank / "A3.HalvessaPreset", {}, { "DARK", "bright" });
    writePreset (bank / "A4.HalvessaPreset", {}, { "dark" });
    writePreset (bank / "B1.HalvessaPreset", {}, { utf8 ("\xc3\x89" "clat") });
    writePreset (bank / "B2.HalvessaPreset", {}, { "eclat" });
    writePreset (bank / "This.HalvessaPreset", {}, { "warm", "Dark" });
    writePreset (bank / "Sub/Z.HalvessaPreset", {}, { "air" });
    writeText (bank / "Broken.HalvessaPreset", "x");

    BankIndex index;
    ASSERT_TRUE (buildBankIndex (bank.get(), nullptr, index, nullptr));
    const auto table = collectBankTags (&index);

    juce::StringArray rows;
    for (const auto& tag : table)
        rows.add (tag.display + " " + juce::String (tag.count) + " (" + tag.folded + ")");
    const juce::StringArray expected { "Dark 5 (dark)", "bright 3 (bright)", utf8 ("\xc3\x89" "clat 2 (eclat)"), "air 1 (air)", "warm 1 (warm)" };
    EXPECT_EQ (rows, expected);
}

TEST (BankTags, NoIndexNoTags)
{
    EXPECT_TRUE (collectBankTags (nullptr).empty());
}
}
