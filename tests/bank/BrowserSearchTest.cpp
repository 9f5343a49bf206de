/*
 * Tests the browser's search. Typing in the box switches to the search view, lists matches from
 * every folder, and counts them in the label, the search row and the strip. Clearing the box
 * returns to the folder selected before. The star filter narrows matches to favourites, and
 * results are capped while the count stays full. Files the browser removed itself leave the
 * results at once. Files removed by others leave only with the next index pass, and before the
 * first pass completes the strip says the bank is still being read.
 */
#include "BrowserTestSupport.h"

#include "core/storage/Favourites.h"
#include "support/TestHelpers.h"

namespace
{
using BrowserTest::relativePaths;
using BrowserTest::writePreset;

using TestHelpers::utf8;

class BrowserSearch : public BrowserTest::Fixture
{
protected:
    /** As typing does: the box tells its listener once the message loop runs. */
    void type (VXBankBrowser& b, const juce::String& text)
    {
        // Passing true notifies the box's listener, which runs once the message loop is pumped.
        b.searchBox.setText (text, true);
        TestHelpers::pumpMessages (20);
    }
};

TEST_F (BrowserSearch, TypingListsTheMatchesAndCountsThem)
{
    writePreset ("Bus/Warm Glue.HalvessaPreset", 4.0f, "Soft bus glue", { "warm" });
    writePreset ("Drums/Glue Smash.HalvessaPreset");
    writePreset ("Warm Pad.HalvessaPreset");
    auto& b = makeShownBrowser();

    // Every word must match, in any case. Only Warm Glue holds both "glue" and "warm": Glue Smash
    // lacks "warm" and Warm Pad lacks "glue".
    type (b, "glue WARM");
    EXPECT_EQ (b.view, VXBankBrowser::searchView);
    EXPECT_EQ (relativePaths (b.presetPaths), juce::StringArray ("Bus/Warm Glue.HalvessaPreset"));
    EXPECT_EQ (b.searchCountLabel.getText(), "1 / 1");
    EXPECT_EQ (b.getFolderRowText (VXBankBrowser::searchRow), utf8 ("\xe2\x8c\x95  Search (1)"));
    EXPECT_EQ (b.getStripText(), "1 match for \"glue WARM\" - the folder each one lives in is on the right.");

    type (b, "glue");
    EXPECT_EQ (relativePaths (b.presetPaths), juce::StringArray ({ "Bus/Warm Glue.HalvessaPreset", "Drums/Glue Smash.HalvessaPreset" }));
    EXPECT_EQ (b.getStripText(), "2 matches for \"glue\" - the folder each one lives in is on the right.");
}

TEST_F (BrowserSearch, ClearingTheBoxReturnsToTheFolderSelectedBefore)
{
    writePreset ("Drums/Kick.HalvessaPreset");
    writePreset ("Keys/Kick Keys.HalvessaPreset");
    auto& b = makeShownBrowser();
    const auto drums = b.findFolderIndex (BrowserTest::bankRoot().getChildFile ("Drums").getFullPathName());
    b.folderRowClicked (drums + VXBankBrowser::firstFolderRow, BrowserTest::makeMouseEvent (b.folderList, { 5, 5 }));

    type (b, "kick");
    ASSERT_EQ (b.presetPaths.size(), 2);
    // A box holding only blanks counts as empty, so the view and the folder selection come back,
    // and the box itself is emptied.
    type (b, "  ");
    EXPECT_EQ (b.view, VXBankBrowser::folderView) << "blanks are no query";
    EXPECT_EQ (b.selectedFolderIndex, drums);
    EXPECT_EQ (b.folderList.getSelectedRow(), drums + VXBankBrowser::firstFolderRow);
    EXPECT_EQ (relativePaths (b.presetPaths), juce::StringArray ("Drums/Kick.HalvessaPreset"));
    EXPECT_EQ (b.searchCountLabel.getText(), "");
    EXPECT_EQ (b.searchBox.getText(), "");
}

/** The folder-list row a search starts from. */
struct SearchStartCase
{
    // Used as the test-name suffix.
    const char* name;
    // True starts from the Favorites row, false from the Drums folder row.
    bool fromFavourites;
};

class SearchHighlight : public BrowserSearch, public ::testing::WithParamInterface<SearchStartCase>
{
};

TEST_P (SearchHighlight, WhileResultsShowOnlyTheSearchRowIsHighlighted)
{
    writePreset ("Drums/Kick.HalvessaPreset");
    writePreset ("Keys/Kick Keys.HalvessaPreset");
    auto& b = makeShownBrowser();
    const auto drumsRow = b.findFolderIndex (BrowserTest::bankRoot().getChildFile ("Drums").getFullPathName()) + VXBankBrowser::firstFolderRow;
    b.folderRowClicked (drumsRow, BrowserTest::makeMouseEvent (b.folderList, { 5, 5 }));
    // When starting from Favorites, Drums is clicked first, so Drums is the folder to come back to
    // when the box is cleared.
    const auto startRow = GetParam().fromFavourites ? VXBankBrowser::favouritesRow : drumsRow;
    if (GetParam().fromFavourites)
        b.folderRowClicked (startRow, BrowserTest::makeMouseEvent (b.folderList, { 5, 5 }));
    ASSERT_EQ (b.folderList.getSelectedRow(), startRow);

    type (b, "kick");
    // With results showing, the search row is the only selected row, whatever row the search
    // started from.
    ASSERT_EQ (b.presetPaths.size(), 2) << "results from every folder";
    EXPECT_EQ (b.folderList.getNumSelectedRows(), 1);
    EXPECT_TRUE (b.folderList.isRowSelected (VXBankBrowser::searchRow));
    EXPECT_FALSE (b.folderList.isRowSelected (startRow)) << "no folder (nor Favorites) is highlighted";

    type (b, "kick keys");
    EXPECT_TRUE (b.folderList.isRowSelected (VXBankBrowser::searchRow)) << "a narrower query keeps it so";

    type (b, "");
    EXPECT_EQ (b.view, VXBankBrowser::folderView);
    EXPECT_EQ (b.folderList.getSelectedRow(), drumsRow) << "the folder comes back with its presets";
    EXPECT_EQ (relativePaths (b.presetPaths), juce::StringArray ("Drums/Kick.HalvessaPreset"));
}

INSTANTIATE_TEST_SUITE_P (BrowserSearch, SearchHighlight, ::testing::Values (
    SearchStartCase { "FromAFolder", false },
    SearchStartCase { "FromFavorites", true }),
    [] (const auto& info) { return std::string (info.param.name); });

// The lit star limits matches to favourites. When nothing matches, the strip says the star was
// lit.
TEST_F (BrowserSearch, TheStarNarrowsToFavoritesAndTheLineSaysSo)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    writePreset ("Warmer.HalvessaPreset");
    auto& b = makeShownBrowser();
    StatusMessage error;
    storage::toggleFavourite (warm, error);
    // Favourites are reloaded after the direct storage change so the browser knows Warm is
    // starred.
    b.reloadFavourites();

    type (b, "warm");
    ASSERT_EQ (b.presetPaths.size(), 2);
    b.starButton.triggerClick();
    TestHelpers::pumpMessages (20);
    EXPECT_EQ (relativePaths (b.presetPaths), juce::StringArray ("Warm.HalvessaPreset"));

    type (b, "warmer");
    EXPECT_TRUE (b.presetPaths.isEmpty());
    EXPECT_EQ (b.getStripText(), "nothing matches \"warmer\". Descriptions and tags are searched too; type #tag to search tags only."
                                 " The star is lit, so only favorites were considered.");
}

// mine is noted as the browser's own removal, so runSearch drops it at once. theirs is deleted
// without notice and stays listed until a new index is delivered.
TEST_F (BrowserSearch, WhatTheBrowserRemovedLeavesTheResultsAtOnceWhatOthersRemovedWithTheNextIndex)
{
    const auto mine = writePreset ("Glue Mine.HalvessaPreset");
    const auto theirs = writePreset ("Glue Theirs.HalvessaPreset");
    auto& b = makeShownBrowser();
    type (b, "glue");
    ASSERT_EQ (b.presetPaths.size(), 2);

    mine.deleteFile();
    b.ownChanges.noteRemovedFile (mine.getFullPathName());
    theirs.deleteFile();
    b.runSearch();
    EXPECT_EQ (relativePaths (b.presetPaths), juce::StringArray ("Glue Theirs.HalvessaPreset"));

    b.startIndexPass();
    runCaughtPasses();
    EXPECT_TRUE (b.presetPaths.isEmpty());
    EXPECT_EQ (b.searchCountLabel.getText(), "0 / 0");
}

TEST_F (BrowserSearch, ListsFiveHundredRowsButCountsEveryMatch)
{
    // 812 presets all match "pad", which is more than the 500 rows the list shows.
    for (int i = 0; i < 812; ++i)
        writePreset ("Pads/Pad " + juce::String (i) + ".HalvessaPreset");
    auto& b = makeShownBrowser();

    type (b, "pad");
    EXPECT_EQ (b.presetPaths.size(), 500);
    EXPECT_EQ (b.searchCountLabel.getText(), "500 / 812");
    EXPECT_EQ (b.getFolderRowText (VXBankBrowser::searchRow), utf8 ("\xe2\x8c\x95  Search (812)"));
    EXPECT_EQ (b.getStripText(), "showing the first 500 of 812 matches - type another word.");
}

TEST_F (BrowserSearch, BeforeTheFirstIndexTheLineSaysTheBankIsStillRead)
{
    writePreset ("Warm.HalvessaPreset");
    // Only made visible, never shown through setShown, so no index pass has delivered yet and the
    // search has nothing to read.
    auto& b = makeBrowser();
    b.setVisible (true);
    b.searchBox.setText ("warm", false);
    b.runSearch();
    EXPECT_TRUE (b.presetPaths.isEmpty());
    EXPECT_EQ (b.getStripText(), "still reading the bank - \"warm\" will be answered as soon as the first pass finishes.");
}
}
