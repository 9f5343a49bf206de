/*
 * Tests bank search against one shared bank of real preset files that is indexed only once. A
 * singleton fixture writes six named presets and 812 pad presets, builds the index, and runs each
 * query through searchBankIndex with a fixed list of starred paths. A parameterised suite checks,
 * for each query, the match count, the listed names in index order, the row cap and the status
 * line. Separate tests cover the count label, the status texts before and during indexing, a
 * missing index, and how OwnBankChanges hides removed files until an index from a late enough
 * generation is installed.
 */
#include <gtest/gtest.h>

#include "BankTestTree.h"
#include "support/TestHelpers.h"
#include "bank/BankSearch.h"
#include "bank/OwnBankChanges.h"
#include "core/storage/SearchText.h"

namespace
{
using namespace BankTest;

using TestHelpers::utf8;

// Larger than the row limit. A "pad" search therefore counts all 812 matches but lists only the
// first 500 rows (see the MoreThanTheListHolds case).
constexpr int padCount = 812;

/** One bank for every search case, read once. */
class BankSearchFixture
{
public:
    // A function-local static, built on first use and shared by every test in the process, so the
    // bank is written and indexed once.
    static BankSearchFixture& get()
    {
        static BankSearchFixture fixture;
        return fixture;
    }

    // own may be null; the OwnChanges test passes one to hide removed files. Every call sees the
    // same starred list, so the favourites-only cases depend on which of those paths exist in the
    // bank.
    BankSearchResult search (const juce::String& boxText, bool favouritesOnly = false, const OwnBankChanges* own = nullptr) const
    {
        BankSearchQuery query;
        query.words = storage::splitSearchWords (boxText);
        query.favouritesOnly = favouritesOnly;
        // The last star names another preset than "Bass Warmth": letter case makes two names.
        query.starredPaths = { "Bus/Warm Glue.HalvessaPreset", "FX/Warzone.HalvessaPreset", "bass warmth.halvessapreset" };
        query.bankRoot = bank.get();
        return searchBankIndex (&index, query, own);
    }

    // Keeps the result's row order, so the expected name lists below are compared in index order.
    juce::StringArray names (const BankSearchResult& result) const
    {
        juce::StringArray out;
        for (const auto& path : result.paths)
            out.add (juce::File (path).getFileNameWithoutExtension());
        return out;
    }

    juce::File file (const juce::String& relative) const { return bank / relative; }

    ScratchFolder bank;
    BankIndex index;

private:
    // The descriptions and tags are chosen so that "war" reaches presets by name (Warm Glue, Bass
    // Warmth, Warzone) and by description ("war drums" on Drum Smash). The pads are spread over
    // eight folders by i % 8; for example, Pad 9 lands in "Pads/Set 1". The process aborts if the
    // index cannot be built, because every case depends on it.
    BankSearchFixture()
    {
        writePreset (bank / "Bus/Warm Glue.HalvessaPreset", "Soft bus glue", { "warm", "Glue" });
        writePreset (bank / "Bass Warmth.HalvessaPreset", "round low end", { "bass" });
        writePreset (bank / "FX/Warzone.HalvessaPreset");
        writePreset (bank / "Drums/Kick/Drum Smash.HalvessaPreset", "war drums", { "Drums", "Dark" });
        // Both the file name and the tag are non-ASCII UTF-8, which the AccentsAndCaseFold case
        // needs.
        writePreset (bank / utf8 ("Strings/\xc3\x87" "ello \xc3\x89t\xc3\xa9.HalvessaPreset"), "Sommer", { utf8 ("\xc3\x8btherisch") });
        writePreset (bank / "Plain.HalvessaPreset", "bass friendly default");
        for (int i = 0; i < padCount; ++i)
            writePreset (bank / ("Pads/Set " + juce::String (i % 8) + "/Pad " + juce::String (i) + ".HalvessaPreset"));
        if (! buildBankIndex (bank.get(), nullptr, index, nullptr))
            std::abort();
    }
};

struct SearchCase
{
    const char* label;
    const char* boxText;
    bool favouritesOnly;
    // When expectedNames is empty, only the count, the row number and the status are checked.
    juce::StringArray expectedNames; // in index order; empty when only the count is checked
    int expectedMatches;
    const char* expectedStatus;
};

// Lets gtest print a failing case by its label instead of by its raw bytes.
void PrintTo (const SearchCase& c, std::ostream* os) { *os << c.label; }

class BankSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P (BankSearch, ListsMatchesCountsThemAndExplainsTheResult)
{
    const auto& c = GetParam();
    const auto& fixture = BankSearchFixture::get();
    const auto result = fixture.search (utf8 (c.boxText), c.favouritesOnly);

    EXPECT_EQ (result.matchCount, c.expectedMatches);
    if (! c.expectedNames.isEmpty())
    {
        EXPECT_EQ (fixture.names (result), c.expectedNames);
    }
    // The result lists at most maxRows paths: 812 matches give 500 rows, and 2 matches give 2.
    EXPECT_EQ (result.paths.size(), juce::jmin (c.expectedMatches, BankSearchLimits::maxRows));
    // With true and the built index, this gives the status of a finished search. The query is
    // quoted after surrounding whitespace is trimmed (see TwoMatches).
    EXPECT_EQ (getSearchStatusText (true, &fixture.index, utf8 (c.boxText), result.matchCount, c.favouritesOnly), utf8 (c.expectedStatus));
}

// The cello preset's display name, shared by two cases.
const auto cello = utf8 ("\xc3\x87" "ello \xc3\x89t\xc3\xa9");

// "#war" finds only Warm Glue, through its "warm" tag, even though two other names contain "war".
// A lone "#" lists only the presets that carry at least one tag. With the star lit, "war" keeps
// Warm Glue and Warzone; the lower-case star does not light Bass Warmth.
INSTANTIATE_TEST_SUITE_P (Queries, BankSearch, ::testing::Values (
    SearchCase { "EveryWordMustMatch", "glue WARM", false, { "Warm Glue" }, 1,
                 "1 match for \"glue WARM\" - the folder each one lives in is on the right." },
    SearchCase { "WordOrderDoesNotMatter", "warm glue", false, { "Warm Glue" }, 1,
                 "1 match for \"warm glue\" - the folder each one lives in is on the right." },
    SearchCase { "PlainWordsSearchNamesDescriptionsAndTags", "war", false, { "Bass Warmth", "Warm Glue", "Drum Smash", "Warzone" }, 4,
                 "4 matches for \"war\" - the folder each one lives in is on the right." },
    SearchCase { "HashSearchesTagsOnly", "#war", false, { "Warm Glue" }, 1,
                 "1 match for \"#war\" - the folder each one lives in is on the right." },
    SearchCase { "LoneHashListsEveryTaggedPreset", "#", false, { "Bass Warmth", "Warm Glue", "Drum Smash", cello }, 4,
                 "4 matches for \"#\" - the folder each one lives in is on the right." },
    SearchCase { "FolderPaths", "drums/kick", false, { "Drum Smash" }, 1,
                 "1 match for \"drums/kick\" - the folder each one lives in is on the right." },
    SearchCase { "AccentsAndCaseFold", "CELLO \xc3\xa9t\xc3\xa9 #ETHER", false, { cello }, 1,
                 "1 match for \"CELLO \xc3\xa9t\xc3\xa9 #ETHER\" - the folder each one lives in is on the right." },
    SearchCase { "TwoMatches", "  bass\t", false, { "Bass Warmth", "Plain" }, 2,
                 "2 matches for \"bass\" - the folder each one lives in is on the right." },
    SearchCase { "MoreThanTheListHolds", "pad", false, {}, padCount,
                 "showing the first 500 of 812 matches - type another word." },
    SearchCase { "NothingMatches", "zzz", false, {}, 0,
                 "nothing matches \"zzz\". Descriptions and tags are searched too; type #tag to search tags only." },
    SearchCase { "StarLitKeepsOnlyFavourites", "war", true, { "Warm Glue", "Warzone" }, 2,
                 "2 matches for \"war\" - the folder each one lives in is on the right." },
    SearchCase { "StarLitAndNoFavouriteMatches", "pad", true, {}, 0,
                 "nothing matches \"pad\". Descriptions and tags are searched too; type #tag to search tags only."
                 " The star is lit, so only favorites were considered." }),
    [] (const auto& caseInfo) { return std::string (caseInfo.param.label); });

// The label reads rows over matches, 500 / 812. Row 0 is Pad 0 in Set 0, which shows the rows are
// taken from the start of the index.
TEST (BankSearchCount, TheLabelShowsRowsOverMatches)
{
    const auto result = BankSearchFixture::get().search ("pad");
    EXPECT_EQ (getSearchCountText (result), "500 / 812");
    EXPECT_EQ (result.paths[0], BankSearchFixture::get().file ("Pads/Set 0/Pad 0.HalvessaPreset").getFullPathName())
        << "the first rows in index order";
}

// false gives the hover help whatever the other arguments are. true with a null index means the
// first pass has not finished. A partial index reports its unread count against all 2500 entries
// when there is no match, and reports only the unread count when there are matches.
TEST (BankSearchStatus, TextsOutsideAFinishedSearch)
{
    EXPECT_EQ (getSearchStatusText (false, nullptr, "warm", 3, false),
               "hover a preset to read what it does. Click loads; double-click loads and closes.");
    EXPECT_EQ (getSearchStatusText (true, nullptr, " warm ", 0, false),
               "still reading the bank - \"warm\" will be answered as soon as the first pass finishes.");

    BankIndex partial;
    partial.entries.resize (2500);
    partial.unreadCount = 500;
    EXPECT_EQ (getSearchStatusText (true, &partial, "warm", 0, false), "no match yet for \"warm\" - still reading 500 of 2500 presets.");
    EXPECT_EQ (getSearchStatusText (true, &partial, "warm", 12, false),
               "12 matches for \"warm\" - the folder each one lives in is on the right. Still reading 500 presets.");
}

// A null index yields no matches and no rows rather than failing.
TEST (BankSearchWithoutIndex, FindsNothing)
{
    BankSearchQuery query;
    query.words = { "warm" };
    const auto result = searchBankIndex (nullptr, query, nullptr);
    EXPECT_EQ (result.matchCount, 0);
    EXPECT_TRUE (result.paths.isEmpty());
}

// Removing Warm Glue as a file and Drums as a folder hides two of the four "war" matches. The
// folder rule does not catch Drums2, and a path that differs only in letter case is a different
// file.
TEST (OwnChanges, WhatTheBrowserRemovedIsHiddenUntilAnIndexShowsIt)
{
    const auto& fixture = BankSearchFixture::get();
    OwnBankChanges own;
    own.noteRemovedFile (fixture.file ("Bus/Warm Glue.HalvessaPreset").getFullPathName());
    own.noteRemovedFolder (fixture.file ("Drums"));
    EXPECT_EQ (fixture.names (fixture.search ("war", false, &own)), juce::StringArray ({ "Bass Warmth", "Warzone" }));
    EXPECT_FALSE (own.isRemovedSinceIndex (fixture.file ("Drums2/Snare.HalvessaPreset").getFullPathName())) << "a folder, not a prefix of names";
    EXPECT_FALSE (own.isRemovedSinceIndex (fixture.file ("bus/warm glue.HalvessaPreset").getFullPathName())) << "a different file here";

    // An index from a pass that started before the last change does not show it yet.
    own.indexInstalled (own.getGeneration() - 1);
    // The installed generation is one short of the current one, so the changes are still applied
    // (2 matches). Installing the current generation drops them (4 matches).
    EXPECT_EQ (fixture.search ("war", false, &own).matchCount, 2);
    own.indexInstalled (own.getGeneration());
    EXPECT_EQ (fixture.search ("war", false, &own).matchCount, 4);
}
}
