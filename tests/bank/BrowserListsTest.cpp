/*
 * Checks what the browser lists and how its rows behave. This covers which files and folders enter
 * the lists and in what order, how folder rows are numbered and labelled, and the count shown on
 * the Favorites row. It also covers how a rescan keeps or drops the selection, what the details
 * line shows, which rows can be dragged, and how clicks switch the view, star or load. Folder rows
 * 0 and 1 are Favorites and Search, so folder index i appears at row i + 2, and index 0 is the
 * bank root. Files are written before the browser is made, and the browser's lists already hold
 * them without a rescan.
 */
#include "BrowserTestSupport.h"

#include "BankTestTree.h"

#include "core/storage/Favourites.h"
#include "support/TestHelpers.h"

using BrowserLists = BrowserTest::Fixture;
using BrowserTest::relativePaths;
using BrowserTest::writePreset;

TEST_F (BrowserLists, AFolderListsItsPresetsInNaturalOrderWithTheDefaultFirst)
{
    // These names test natural order (9 before 10), order regardless of case (Alpha, beta), the
    // default file first whatever its case, and a name starting with a dot left out.
    for (const auto* name : { "Preset 10", "Alpha", "Preset 9", "default", "beta", "._Alpha" })
        writePreset (juce::String ("Mix/") + name + ".HalvessaPreset");
    // Only files with the preset extension count, in any letter case: the lowercase one is listed
    // and the text file is not.
    BrowserTest::writeFile ("Mix/notes.txt");
    BrowserTest::writeFile ("Mix/Lower.halvessapreset");

    auto& b = makeBrowser();
    EXPECT_EQ (relativePaths (b.collectFolderPresets (BrowserTest::bankRoot().getChildFile ("Mix"))),
               juce::StringArray ({ "Mix/default.HalvessaPreset", "Mix/Alpha.HalvessaPreset", "Mix/beta.HalvessaPreset",
                                    "Mix/Lower.halvessapreset", "Mix/Preset 9.HalvessaPreset", "Mix/Preset 10.HalvessaPreset" }));
}

TEST_F (BrowserLists, HiddenNamesAndLinksStayOutOfTheListsAsTheyStayOutOfTheIndex)
{
    const auto kick = writePreset ("Drums/Kick.HalvessaPreset");
    writePreset ("Drums/.Hidden.HalvessaPreset");
    // One link to a preset file and one to a folder; neither appears in the lists.
    BankTest::makeLink (kick, BrowserTest::bankRoot().getChildFile ("Drums/Alias.HalvessaPreset"));
    BankTest::makeLink (BrowserTest::bankRoot().getChildFile ("Drums"), BrowserTest::bankRoot().getChildFile ("Linked"));

    auto& b = makeBrowser();
    EXPECT_EQ (relativePaths (b.folderPaths), juce::StringArray ({ "", "Drums" }));
    EXPECT_EQ (relativePaths (b.collectAllPresets()), juce::StringArray ({ "Default.HalvessaPreset", "Drums/Kick.HalvessaPreset" }));
    EXPECT_EQ (b.collectFolderPresets (kick.getParentDirectory()), juce::Array<juce::File> (kick));
    // The browser's lastFingerprint equals a fresh fingerprint of the same tree, so both walks see
    // the same entries.
    EXPECT_EQ (b.lastFingerprint, computeBankFingerprint (BrowserTest::bankRoot())) << "the lists' walk is the fingerprint's";
}

TEST_F (BrowserLists, FoldersFollowTheirParentsInNaturalOrderWithLabelsAndDepth)
{
    // .git checks that a hidden folder is skipped.
    for (const auto* folder : { "B", "A/B", "A", "Folder 10", "Folder 9", ".git" })
        BrowserTest::bankRoot().getChildFile (folder).createDirectory();

    auto& b = makeBrowser();
    const auto root = BrowserTest::bankRoot();
    juce::StringArray folders;
    for (int i = 1; i < b.folderPaths.size(); ++i)
        folders.add (b.folderPaths[i].getRelativePathFrom (root));
    // A child folder follows its parent, and Folder 9 sorts before Folder 10.
    EXPECT_EQ (folders, juce::StringArray ({ "A", "A/B", "B", "Folder 9", "Folder 10" })) << "hidden folders are left out";
    EXPECT_EQ (b.folderPaths[0], root);

    // Favorites, Search, the root and five folders make 8 rows.
    EXPECT_EQ (b.getNumFolderRows(), 8);
    EXPECT_EQ (b.getFolderRowText (2), "All / root");
    EXPECT_EQ (b.getFolderRowText (4), "B") << "A/B shows its own name, indented";
    // Depth takes a folder index, not a row: the root is 0, A is 1 and A/B is 2.
    EXPECT_EQ (b.getFolderDepth (1), 1);
    EXPECT_EQ (b.getFolderDepth (2), 2);
    EXPECT_EQ (b.getFolderDepth (0), 0);
    // The label joins the path from the root with a separator, while the row text shows only the
    // last name.
    EXPECT_EQ (b.getFolderLabel (2), juce::String (juce::CharPointer_UTF8 ("A \xc2\xb7 B")));
    EXPECT_EQ (b.getFolderLabel (0), "All / root");
    EXPECT_EQ (b.findFolderIndex (root.getChildFile ("A/B").getFullPathName()), 2);
    EXPECT_EQ (b.findFolderIndex (root.getChildFile ("a/b").getFullPathName()), -1) << "another folder on this disk";
}

TEST_F (BrowserLists, TheViewRowsCountStarsAndMatches)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    const auto gone = writePreset ("Gone.HalvessaPreset");
    StatusMessage error;
    // Stars two presets and then deletes one, so that star is left pointing at nothing.
    storage::toggleFavourite (warm, error);
    storage::toggleFavourite (gone, error);
    gone.deleteFile();
    writePreset ("Cold.HalvessaPreset"); // at least two stars must stay for a gone one to be kept
    storage::toggleFavourite (BrowserTest::bankRoot().getChildFile ("Cold.HalvessaPreset"), error);

    auto& b = makeBrowser();
    EXPECT_EQ (b.getFolderRowText (0), juce::String (juce::CharPointer_UTF8 ("\xe2\x98\x85  Favorites (2)")))
        << "the gone star was pruned, the others count";
    EXPECT_EQ (b.getFolderRowText (1), juce::String (juce::CharPointer_UTF8 ("\xe2\x8c\x95  Search (type above)")));

    // Sorted by name, not by the order of starring: Cold was starred last and still comes first.
    b.rebuildFavouritesList();
    EXPECT_EQ (relativePaths (b.presetPaths), juce::StringArray ({ "Cold.HalvessaPreset", "Warm.HalvessaPreset" }));
}

TEST_F (BrowserLists, RescanKeepsTheSelectedFolderAndPreset)
{
    writePreset ("Drums/Kick.HalvessaPreset");
    const auto snare = writePreset ("Drums/Snare.HalvessaPreset");
    auto& b = makeBrowser();
    b.rebuildFolderList (1);
    b.selectPresetFile (snare);

    BrowserTest::bankRoot().getChildFile ("Any").createDirectory(); // sorts before Drums
    writePreset ("Drums/Clap.HalvessaPreset");
    // Any now takes index 1, so Drums moves to 2; the rescan follows the path, not the index.
    b.rescan();

    EXPECT_EQ (b.folderPaths[b.selectedFolderIndex], BrowserTest::bankRoot().getChildFile ("Drums"));
    EXPECT_EQ (b.folderList.getSelectedRow(), b.selectedFolderIndex + 2);
    EXPECT_EQ (b.presetList.getSelectedRow(), 2) << "Clap, Kick, Snare: Snare is still selected";
}

TEST_F (BrowserLists, ARememberedFolderRenamedInCaseOnlyIsNotFoundAgain)
{
    writePreset ("Drums/Kick.HalvessaPreset");
    auto& b = makeBrowser();
    b.rebuildFolderList (1);
    ASSERT_EQ (b.folderPaths[1], BrowserTest::bankRoot().getChildFile ("Drums"));

    // Renamed in case only; findFolderIndex compares case-sensitively, so the remembered path no
    // longer matches.
    ASSERT_TRUE (BrowserTest::bankRoot().getChildFile ("Drums").moveFileTo (BrowserTest::bankRoot().getChildFile ("drums")));
    b.rescan();

    EXPECT_EQ (b.selectedFolderIndex, 0) << "\"drums\" is another folder: the list goes back to the root";
    EXPECT_EQ (b.folderList.getSelectedRow(), 2);
}

TEST_F (BrowserLists, AMissingBankFolderIsCreated)
{
    auto& b = makeBrowser();
    // Deleted after construction, so only the rescan can notice it.
    BrowserTest::bankRoot().deleteRecursively();
    b.rescan();
    EXPECT_TRUE (BrowserTest::bankRoot().isDirectory());
    EXPECT_FALSE (b.bankHasEntries);
    EXPECT_EQ (b.getNumFolderRows(), 3) << "Favorites, Search and the root";
}

TEST_F (BrowserLists, DetailsShowTagsThenTheDescription)
{
    writePreset ("A.HalvessaPreset", 3.0f, "Slow and round.", { "warm", "bus" });
    writePreset ("B.HalvessaPreset", 3.0f, "Plain.");
    // Has the preset extension but not the contents of a preset.
    BrowserTest::writeFile ("C.HalvessaPreset", "not a preset");
    auto& b = makeBrowser();

    b.showPresetDetails (1);
    EXPECT_EQ (b.detailsText, juce::String (juce::CharPointer_UTF8 ("warm, bus  \xc2\xb7  Slow and round.")));
    b.showPresetDetails (2);
    EXPECT_EQ (b.detailsText, "Plain.");
    b.showPresetDetails (3);
    EXPECT_EQ (b.detailsText, "(unreadable preset)");
    // A row past the end clears the details instead of failing.
    b.showPresetDetails (99);
    EXPECT_TRUE (b.detailsText.isEmpty());
}

TEST_F (BrowserLists, OnlyOneRealPresetOrMovableFolderCanBeDragged)
{
    const auto kick = writePreset ("Drums/Kick.HalvessaPreset");
    auto& b = makeBrowser();
    b.rebuildFolderList (1);

    juce::SparseSet<int> rows;
    // SparseSet ranges are half-open, so this is row 0 alone: Kick in Drums.
    rows.addRange ({ 0, 1 });
    EXPECT_EQ (b.getDragSourceDescription (rows).toString(), kick.getFullPathName());
    // Adds row 5, past the only preset, so the set no longer names one real preset.
    rows.addRange ({ 5, 6 });
    EXPECT_TRUE (b.getDragSourceDescription (rows).isVoid()) << "a row out of range";

    for (const int row : { 0, 1, 2 })
    {
        juce::SparseSet<int> one;
        one.addRange ({ row, row + 1 });
        EXPECT_TRUE (b.getFolderDragDescription (one).isVoid()) << "Favorites, Search and the root stay put: row " << row;
    }
    juce::SparseSet<int> drums;
    // Row 3 alone, Drums, the first real folder.
    drums.addRange ({ 3, 4 });
    EXPECT_EQ (b.getFolderDragDescription (drums).toString(),
               "HalvessaFOLDER:" + BrowserTest::bankRoot().getChildFile ("Drums").getFullPathName());
    // Adding row 2 makes two rows, so nothing is dragged even though Drums could move.
    drums.addRange ({ 2, 3 });
    EXPECT_TRUE (b.getFolderDragDescription (drums).isVoid()) << "two rows";
}

TEST_F (BrowserLists, ClicksOnFolderRowsSwitchTheView)
{
    writePreset ("Drums/Kick.HalvessaPreset");
    StatusMessage error;
    storage::toggleFavourite (BrowserTest::bankRoot().getChildFile ("Drums/Kick.HalvessaPreset"), error);
    auto& b = makeBrowser();
    b.setBounds (0, 0, 720, 577);

    b.folderRowClicked (3, BrowserTest::makeMouseEvent (b.folderList, { 5, 5 }));
    EXPECT_EQ (b.view, VXBankBrowser::folderView);
    EXPECT_EQ (relativePaths (b.presetPaths), juce::StringArray ("Drums/Kick.HalvessaPreset"));
    EXPECT_TRUE (b.folderListActive);

    b.folderRowClicked (0, BrowserTest::makeMouseEvent (b.folderList, { 5, 5 }));
    EXPECT_EQ (b.view, VXBankBrowser::favouritesView);
    EXPECT_EQ (b.folderList.getSelectedRow(), 0);

    // Row 2, the root, lists only the root's own presets, not Drums/Kick.
    b.folderRowClicked (2, BrowserTest::makeMouseEvent (b.folderList, { 5, 5 }));
    EXPECT_EQ (b.view, VXBankBrowser::folderView);
    EXPECT_EQ (relativePaths (b.presetPaths), juce::StringArray ("Default.HalvessaPreset"));
}

TEST_F (BrowserLists, AClickOnTheStarStarsWithoutLoading)
{
    const auto warm = writePreset ("Warm.HalvessaPreset", 5.0f);
    auto& b = makeBrowser();
    b.setBounds (0, 0, 720, 577);
    const auto before = ratio();

    // A click at x 10 lands on the row's star; the long-press test below clicks at x 100, and that
    // click loads.
    b.listBoxItemClicked (1, BrowserTest::makeMouseEvent (b.presetList, { 10, 10 }));
    EXPECT_TRUE (storage::isFavourite (warm));
    EXPECT_EQ (ratio(), before) << "nothing loaded";
    EXPECT_TRUE (b.isStarredAtRow (1));

    // A second click on the star removes the favourite, still without loading.
    b.listBoxItemClicked (1, BrowserTest::makeMouseEvent (b.presetList, { 10, 10 }));
    EXPECT_FALSE (storage::isFavourite (warm));
    EXPECT_EQ (ratio(), before);
}

TEST_F (BrowserLists, TheReleaseThatEndsALongPressNeitherSelectsNorLoads)
{
    writePreset ("Warm.HalvessaPreset", 5.0f);
    auto& b = makeBrowser();
    b.setBounds (0, 0, 720, 577);
    const auto before = ratio();

    const auto pressTime = juce::Time::getCurrentTime();
    // At 24 pixels a row, y 30 lies in row 1, the row after Default.
    const auto press = BrowserTest::makeMouseEvent (b.presetList, { 100, 30 }, false, pressTime);
    b.presetHold.mouseDown (press);
    // Called by hand in place of the hold timer firing.
    b.presetHold.timerCallback();       // held for the whole second
    EXPECT_EQ (b.presetList.getSelectedRow(), 1) << "the long press selected its row for the menu";

    b.presetList.deselectAllRows();
    // A release carrying the long press's own time is taken as the end of that press, so it
    // neither selects nor loads.
    b.listBoxItemClicked (1, BrowserTest::makeMouseEvent (b.presetList, { 100, 6 }, false, pressTime));
    EXPECT_EQ (ratio(), before);
    EXPECT_EQ (b.presetList.getSelectedRow(), -1);

    // Half a second later, a click on the same row counts as an ordinary click.
    b.listBoxItemClicked (1, BrowserTest::makeMouseEvent (b.presetList, { 100, 6 }, false, pressTime + juce::RelativeTime (0.5)));
    EXPECT_EQ (ratio(), 5.0f) << "the next ordinary click loads";
}
