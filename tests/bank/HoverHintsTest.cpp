#include <gtest/gtest.h>

#include "BankTestTree.h"
#include "support/TestHelpers.h"
#include "bank/HoverHints.h"
#include "platform/FileTimes.h"

namespace
{
using namespace BankTest;
using HoverHints::Control;
using HoverHints::SaveField;

using TestHelpers::utf8;

TEST (HoverHints, PresetTailShowsTagsThenDescription)
{
    EXPECT_EQ (HoverHints::formatPresetHintTail ({ "warm", "dark" }, "Smooth glue"), utf8 ("  \xc2\xb7  warm, dark  \xc2\xb7  Smooth glue"));
    EXPECT_EQ (HoverHints::formatPresetHintTail ({}, {}), "  (no description)");
    EXPECT_EQ (HoverHints::formatPresetHintTail ({ "warm" }, {}), utf8 ("  \xc2\xb7  warm  (no description)"));
    EXPECT_EQ (HoverHints::formatPresetHintTail ({}, "Smooth glue"), utf8 ("  \xc2\xb7  Smooth glue"));
    EXPECT_EQ (HoverHints::makePresetHint ({}, "  (no description)"), "  (no description)");
}

TEST (HoverHints, RenameAndDeleteFollowTheListClickedLast)
{
    EXPECT_TRUE (HoverHints::getControlHint (Control::renameButton, 0, true).startsWith ("Renames the FOLDER"));
    EXPECT_EQ (HoverHints::getControlHint (Control::renameButton, 0, false),
               "Renames the selected preset and re-edits its description. Click a folder on the left first if you mean to rename the folder.");
    EXPECT_EQ (HoverHints::getControlHint (Control::deleteButton, 0, true), "Moves the selected folder and everything in it to the Trash.");
    EXPECT_EQ (HoverHints::getControlHint (Control::deleteButton, 2, false), "Moves the selected preset to the Trash.");
}

TEST (HoverHints, PresetListExplainsTheViewItShows)
{
    EXPECT_TRUE (HoverHints::getControlHint (Control::presetList, 0, false).startsWith ("Click to load;"));
    EXPECT_TRUE (HoverHints::getControlHint (Control::presetList, 1, false).startsWith ("Starred presets"));
    EXPECT_TRUE (HoverHints::getControlHint (Control::presetList, 2, false).startsWith ("Presets matching every word"));
    EXPECT_EQ (HoverHints::getControlHint (Control::none, 0, false), "");
}

TEST (HoverHints, SavePanelNameFieldFollowsWhatThePanelIsFor)
{
    EXPECT_EQ (HoverHints::getSavePanelHint (SaveField::name, true, true), "The folder is created inside whichever folder is selected on the left.");
    EXPECT_EQ (HoverHints::getSavePanelHint (SaveField::name, false, true), "Edit the description and tags here. Use Rename to change the name.");
    EXPECT_EQ (HoverHints::getSavePanelHint (SaveField::name, false, false), "The name of the new preset. It is also its file name.");
    EXPECT_TRUE (HoverHints::getSavePanelHint (SaveField::description, false, false).contains ("Up to 200 characters - "));
    EXPECT_TRUE (HoverHints::getSavePanelHint (SaveField::tags, false, false).startsWith ("Comma separated, up to 12 of them and 24 characters each."));
    EXPECT_EQ (HoverHints::getSavePanelHint (SaveField::none, false, false), "");
}

TEST (HoverHints, SavePanelFieldsSpeakOfTheDesktopsFileManager)
{
    EXPECT_EQ (HoverHints::getSavePanelHint (SaveField::description, false, false),
               "Read in the browser BEFORE loading, and the one field a file manager cannot edit. Up to 200 characters - "
               "the strip beneath the lists shows two lines, and the counter beside the label tracks what is left.");
    EXPECT_EQ (HoverHints::getSavePanelHint (SaveField::tags, false, false),
               "Comma separated, up to 12 of them and 24 characters each. They travel INSIDE the preset file, so a rename in "
               "the file manager or a copied bank keeps them, and searching #warm finds every preset tagged warm. Case does "
               "not make two tags; the spelling you type first is the one stored.");
}

//==============================================================================
class PresetHintCacheTest : public ::testing::Test
{
protected:
    juce::String hint (const juce::File& file, const BankIndex* index)
    {
        return cache.getPresetHint (file, Platform::getLastWriteTimeMs (file), index);
    }

    ScratchFolder bank;
    ReadCounter reads;
    PresetHintCache cache { reads.reader() };
};

TEST_F (PresetHintCacheTest, ReadIndexEntryAnswersWithoutReadingTheFile)
{
    const auto glue = BankTest::writePreset (bank / "Glue.HalvessaPreset", "Smooth glue", { "warm", "dark" });
    const auto broken = writeText (bank / "Broken.HalvessaPreset", "not a preset");
    BankIndex index;
    ASSERT_TRUE (buildBankIndex (bank.get(), nullptr, index, nullptr));
    reads.reset();

    EXPECT_EQ (hint (glue, &index), utf8 ("Glue  \xc2\xb7  warm, dark  \xc2\xb7  Smooth glue"));
    EXPECT_EQ (hint (broken, &index), "Broken  (unreadable preset)");
    EXPECT_EQ (reads.reads(), 0);
}

TEST_F (PresetHintCacheTest, WithoutAnAnsweringIndexTheFileIsReadOncePerChange)
{
    const auto file = BankTest::writePreset (bank / "Glue.HalvessaPreset", "Before");
    setWriteTimeMs (file, 1'600'000'000'000);
    BankIndex index;
    ASSERT_TRUE (buildBankIndex (bank.get(), nullptr, index, nullptr));
    reads.reset();

    // Saved over since the index read it: the index is out of date for this file.
    BankTest::writePreset (file, "After", { "new" });
    setWriteTimeMs (file, 1'600'000'005'000);
    EXPECT_EQ (hint (file, &index), utf8 ("Glue  \xc2\xb7  new  \xc2\xb7  After"));
    EXPECT_EQ (hint (file, &index), utf8 ("Glue  \xc2\xb7  new  \xc2\xb7  After"));
    EXPECT_EQ (reads.reads(), 1);

    BankTest::writePreset (file, "Again");
    setWriteTimeMs (file, 1'600'000'009'000);
    EXPECT_EQ (hint (file, nullptr), utf8 ("Glue  \xc2\xb7  Again"));
    EXPECT_EQ (reads.reads(), 2);
    EXPECT_EQ (cache.size(), 1u);
}

TEST_F (PresetHintCacheTest, UnreadEntriesAndUnreadableFilesAreCachedToo)
{
    const auto file = writeText (bank / "Broken.HalvessaPreset", "not a preset");
    BankIndex index;
    int budget = 0;   // the pass reads nothing: every entry stays unread
    scanBankFolder (bank.get(), bank.get(), nullptr, &index, nullptr, budget);
    index.sortAndMap();
    ASSERT_NE (index.find (file.getFullPathName()), nullptr);

    EXPECT_EQ (hint (file, &index), "Broken  (unreadable preset)");
    EXPECT_EQ (hint (file, &index), "Broken  (unreadable preset)");
    EXPECT_EQ (reads.reads(), 1);

    cache.clear();
    EXPECT_EQ (hint (file, &index), "Broken  (unreadable preset)");
    EXPECT_EQ (reads.reads(), 2);
}
}
