/*
 * Tests TagsMenu, which builds a preset's tags popup from that preset's own tags and the bank's
 * tag table, maps a chosen item id back to a tag, and toggles one tag in a list within the limits.
 * Menus are compared as describeMenu lines. A header comes first, then the tag items with ids from
 * tagIdBase, a separator, and "New tag..." with id 1. Own tags come first and are ticked, then the
 * bank's most-used tags fill the list up to twelve.
 */
#include <gtest/gtest.h>

#include "BankTestTree.h"
#include "support/TestHelpers.h"
#include "MenuDescription.h"
#include "bank/TagsMenu.h"

namespace
{
using namespace BankTest;

using TestHelpers::utf8;

/** A bank tag table as collectBankTags gives it: t1 with count 14 down to t14 with count 1. */
std::vector<BankTag> fourteenBankTags()
{
    // The first field is what own tags are matched against (own "t3" hides bank "T3"), and the
    // second is the spelling shown. Counts fall from 14 to 1, so index order is most-used order.
    std::vector<BankTag> table;
    for (int i = 1; i <= 14; ++i)
        table.push_back ({ "t" + juce::String (i), "T" + juce::String (i), 15 - i });
    return table;
}

// The range includes both ends, so ("t", 1, 12) gives twelve names.
juce::StringArray tagNames (const juce::String& prefix, int first, int last)
{
    juce::StringArray names;
    for (int i = first; i <= last; ++i)
        names.add (prefix + juce::String (i));
    return names;
}

TEST (TagsMenu, OwnTagsTickedFirstThenTheBanksMostUsedWithTheirCounts)
{
    ScratchFolder bank;
    // "Dark" here and "dark" in four more presets are counted together as 5 in the menu. "bright"
    // appears three times.
    writePreset (bank / "This.HalvessaPreset", {}, { "warm", "Dark" });
    for (int i = 0; i < 4; ++i)
        writePreset (bank / ("Dark " + juce::String (i) + ".HalvessaPreset"), {}, { "dark" });
    for (int i = 0; i < 3; ++i)
        writePreset (bank / ("Bright " + juce::String (i) + ".HalvessaPreset"), {}, { "bright" });
    BankIndex index;
    // The index has to build before collectBankTags can read it, and ASSERT stops the test if it
    // does not.
    ASSERT_TRUE (buildBankIndex (bank.get(), nullptr, index, nullptr));

    const juce::StringArray own { "warm", "Dark" };
    const auto menu = TagsMenu::build ("This", &own, collectBankTags (&index));

    EXPECT_EQ (describeMenu (menu.items), (juce::StringArray { "# This - tags", "100 warm  (1) [x]", "101 Dark  (5) [x]",
                                                                "102 bright  (3)", "---", "1 New tag..." }));
    EXPECT_EQ (menu.tags, (juce::StringArray { "warm", "Dark", "bright" }));
    // 102 is the third tag. 103 lies past the tags, and 1 is "New tag...", so both give an empty
    // string.
    EXPECT_EQ (TagsMenu::getChosenTag (menu, 102), "bright");
    EXPECT_EQ (TagsMenu::getChosenTag (menu, 103), "");
    EXPECT_EQ (TagsMenu::getChosenTag (menu, 1), "");
}

struct ListedTagsCase
{
    const char* name;
    juce::StringArray own;
    juce::StringArray expectedTags;
    int expectedTicked;
    bool expectMoreTags;
};

class TagsMenuListing : public ::testing::TestWithParam<ListedTagsCase> {};

TEST_P (TagsMenuListing, ListsAtMostTwelveTagsOwnOnesFirst)
{
    const auto& c = GetParam();
    const auto menu = TagsMenu::build ("P", &c.own, fourteenBankTags());
    const auto lines = describeMenu (menu.items);

    EXPECT_EQ (menu.tags, c.expectedTags);
    int ticked = 0;
    for (int k = 0; k < menu.tags.size(); ++k)
    {
        // Offset by one to skip the header item.
        const auto& item = menu.items[(size_t) k + 1];
        EXPECT_EQ (item.id, TagsMenu::tagIdBase + k);
        ticked += item.ticked ? 1 : 0;
    }
    EXPECT_EQ (ticked, c.expectedTicked);
    EXPECT_EQ (lines[menu.tags.size() + 1], "---");
    EXPECT_EQ (lines[menu.tags.size() + 2], "1 New tag...");
    EXPECT_EQ (lines.contains ("1 More tags... (14 in the bank)"), c.expectMoreTags);
}

// With no own tags, bank tags T1 to T12 fill the list. With five own tags, seven bank tags fill
// the rest, skipping T1 and T3, which the own "t1" and "t3" already cover.
INSTANTIATE_TEST_SUITE_P (TagsMenu, TagsMenuListing, ::testing::Values (
    ListedTagsCase { "NoOwnTags", {}, tagNames ("T", 1, 12), 0, true },
    // Own tags that fold like a bank tag are not offered twice.
    ListedTagsCase { "FiveOwnTags", { "t3", "Extra", "t1", "Own", "More" },
                     { "t3", "Extra", "t1", "Own", "More", "T2", "T4", "T5", "T6", "T7", "T8", "T9" }, 5, true },
    ListedTagsCase { "TwelveOwnTags", tagNames ("own", 1, 12), tagNames ("own", 1, 12), 12, true },
    ListedTagsCase { "MoreThanTwelveInTheFile", tagNames ("own", 1, 14), tagNames ("own", 1, 12), 12, true }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// The own tag with a non-ASCII first letter still finds the bank entry "eclat" and shows its count
// of 2. "fresh" is not in the bank and shows 0.
TEST (TagsMenu, OwnTagCountsComeFromTheBankAndUnknownOnesCountZero)
{
    const juce::StringArray own { utf8 ("\xc3\x89" "clat"), "fresh" };
    const std::vector<BankTag> bank { { "eclat", "eclat", 2 } };
    EXPECT_EQ (describeMenu (TagsMenu::build ("P", &own, bank).items),
               (juce::StringArray { "# P - tags", utf8 ("100 \xc3\x89" "clat  (2) [x]"), "101 fresh  (0) [x]", "---", "1 New tag..." }));
}

// A null own-tag list means the preset could not be read, so only a disabled item with id 0
// follows the header.
TEST (TagsMenu, UnreadablePresetOffersNothingToChoose)
{
    EXPECT_EQ (describeMenu (TagsMenu::build ("Broken", nullptr, fourteenBankTags()).items),
               (juce::StringArray { "# Broken - tags", "0 (could not read that preset) [off]" }));
}

//==============================================================================
struct ToggleCase
{
    const char* name;
    juce::StringArray before;
    const char* tag;
    bool adding;
    juce::StringArray after;
    const char* error;
};

class TagToggle : public ::testing::TestWithParam<ToggleCase> {};

TEST_P (TagToggle, AddsOrRemovesWithinTheRules)
{
    const auto& c = GetParam();
    const auto result = TagsMenu::toggle (c.before, c.tag);
    EXPECT_EQ (result.adding, c.adding);
    EXPECT_EQ (result.error, juce::String (c.error));
    // The resulting tags are compared only when the toggle succeeded.
    if (result.error.isEmpty())
    {
        EXPECT_EQ (result.tags, c.after);
    }
}

// Removal matches regardless of case and removes the stored spelling: "WARM" removes "Warm", and
// "a" removes only the first "a". The 25-letter tag is one over the limit of 24.
INSTANTIATE_TEST_SUITE_P (TagsMenu, TagToggle, ::testing::Values (
    ToggleCase { "AddsANewTag", { "warm" }, "dark", true, { "warm", "dark" }, "" },
    ToggleCase { "RemovesTheStoredSpelling", { "Warm", "dark" }, "WARM", false, { "dark" }, "" },
    ToggleCase { "RemovesOnlyTheFirstOfTwo", { "a", "b", "A" }, "a", false, { "b", "A" }, "" },
    ToggleCase { "RemovesFromAnOverfullFile", tagNames ("t", 1, 14), "t14", false, tagNames ("t", 1, 13), "" },
    ToggleCase { "RefusesAThirteenthTag", tagNames ("t", 1, 12), "new", true, {}, "That is 13 tags; the limit is 12." },
    ToggleCase { "RefusesAHashTag", {}, "#warm", true, {},
                 "A tag cannot start with # - typing #warm in the search box means \"the tag warm\", so a tag that started with one could never be searched for." },
    ToggleCase { "RefusesATooLongTag", {}, "abcdefghijklmnopqrstuvwxy", true, {}, "That tag is 1 character too long (the limit is 24)." }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (TagsMenu, StatusTextNamesTagAndPreset)
{
    // Adding and removing use different wording: "added to" versus "removed from".
    EXPECT_EQ (TagsMenu::describeToggle ("warm", true, "Bass"), "\"warm\" added to \"Bass\".");
    EXPECT_EQ (TagsMenu::describeToggle ("warm", false, "Bass"), "\"warm\" removed from \"Bass\".");
}
}
