#include "BankWritesTestSupport.h"

#include "core/storage/Favourites.h"

#include <functional>
#include <ostream>

// Names that differ only in letter case are different presets and folders on this disk, so each
// keeps a star of its own through everything the bank does to the other one.

namespace
{
using namespace BankWritesTest;

struct LetterCaseCase
{
    const char* title;
    juce::StringArray starredBefore;
    /** One operation on the lower-case variant (or, for a first star, the upper-case one). */
    std::function<void()> act;
    juce::StringArray starredAfter;

    friend void PrintTo (const LetterCaseCase& c, std::ostream* out) { *out << c.title; }
};

class FavouritesLetterCase : public CleanBank, public ::testing::WithParamInterface<LetterCaseCase>
{
protected:
    void SetUp() override
    {
        CleanBank::SetUp();
        for (auto* rel : { "Warm.HalvessaPreset", "warm.HalvessaPreset", "Drums/Kick.HalvessaPreset", "drums/Kick.HalvessaPreset" })
            writePreset (rel);
        makeFolder ("Keys");
    }

    /** Every preset in the bank, bank-relative. */
    static juce::StringArray presetsInBank()
    {
        juce::StringArray presets;
        for (const auto& path : bankContents())
            if (path.endsWith (".HalvessaPreset"))
                presets.add (path);
        return presets;
    }
};

juce::File at (const char* relativePath) { return root().getChildFile (relativePath); }

void toggle (const char* relativePath)
{
    StatusMessage error;
    storage::toggleFavourite (at (relativePath), error);
    EXPECT_EQ (error, "");
}

TEST_P (FavouritesLetterCase, EachVariantKeepsItsOwnStar)
{
    const auto& c = GetParam();
    star (c.starredBefore);
    ASSERT_EQ (storage::loadFavourites(), c.starredBefore);

    c.act();

    EXPECT_EQ (storage::loadFavourites(), c.starredAfter);
    for (const auto& preset : presetsInBank())
        EXPECT_EQ (storage::isFavourite (root().getChildFile (preset)), c.starredAfter.contains (preset)) << preset;
}

INSTANTIATE_TEST_SUITE_P (BankWrites, FavouritesLetterCase, ::testing::Values (
    LetterCaseCase { "StarringOneLeavesTheOtherUnstarred", {},
                     [] { toggle ("Warm.HalvessaPreset"); },
                     { "Warm.HalvessaPreset" } },
    LetterCaseCase { "StarringTheOtherAddsASecondStar", { "Warm.HalvessaPreset" },
                     [] { toggle ("warm.HalvessaPreset"); },
                     { "Warm.HalvessaPreset", "warm.HalvessaPreset" } },
    LetterCaseCase { "UnstarringOneKeepsTheOthersStar", { "Warm.HalvessaPreset", "warm.HalvessaPreset" },
                     [] { toggle ("warm.HalvessaPreset"); },
                     { "Warm.HalvessaPreset" } },
    LetterCaseCase { "RenamingOneTakesOnlyItsStar", { "Warm.HalvessaPreset", "warm.HalvessaPreset" },
                     []
                     {
                         BankWrites::RenameRecord record;
                         ASSERT_TRUE (BankWrites::readRenameRecord (at ("warm.HalvessaPreset"), record));
                         EXPECT_EQ (BankWrites::renamePreset (record, "Soft", "", "", {}).status, "Renamed to Soft");
                     },
                     { "Warm.HalvessaPreset", "Soft.HalvessaPreset" } },
    LetterCaseCase { "MovingOneTakesOnlyItsStar", { "Warm.HalvessaPreset", "warm.HalvessaPreset" },
                     [] { EXPECT_TRUE (BankWrites::movePreset (at ("warm.HalvessaPreset"), at ("Keys"), {}).done); },
                     { "Warm.HalvessaPreset", "Keys/warm.HalvessaPreset" } },
    LetterCaseCase { "DeletingOneTakesOnlyItsStar", { "Warm.HalvessaPreset", "warm.HalvessaPreset" },
                     [] { EXPECT_TRUE (BankWrites::deletePreset (at ("warm.HalvessaPreset"), {}).done); },
                     { "Warm.HalvessaPreset" } },
    LetterCaseCase { "RenamingAFolderTakesOnlyItsStars", { "Drums/Kick.HalvessaPreset", "drums/Kick.HalvessaPreset" },
                     [] { EXPECT_TRUE (BankWrites::renameFolder (at ("drums"), "Beats", {}).done); },
                     { "Drums/Kick.HalvessaPreset", "Beats/Kick.HalvessaPreset" } },
    LetterCaseCase { "MovingAFolderTakesOnlyItsStars", { "Drums/Kick.HalvessaPreset", "drums/Kick.HalvessaPreset" },
                     [] { EXPECT_TRUE (BankWrites::moveFolder (at ("drums"), at ("Keys"), "Keys", {}).done); },
                     { "Drums/Kick.HalvessaPreset", "Keys/drums/Kick.HalvessaPreset" } },
    LetterCaseCase { "DeletingAFolderTakesOnlyItsStars", { "Drums/Kick.HalvessaPreset", "drums/Kick.HalvessaPreset" },
                     [] { EXPECT_TRUE (BankWrites::deleteFolder (at ("drums"), {}).done); },
                     { "Drums/Kick.HalvessaPreset" } }),
    titleOf<LetterCaseCase>);
}
