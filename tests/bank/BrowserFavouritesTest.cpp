/*
 * Checks how stars appear and change in the browser: unstarring from the Favorites view, and
 * reading stars from an older settings file whose favourites value is a newline-separated list of
 * relative paths. It also covers drops of presets and folders onto the Favorites and Search rows.
 * The drop table runs every case against the same two presets, one starred in SetUp, and checks
 * the status text, the exact saved favourites list and that no file moved.
 */
#include "BrowserTestSupport.h"

#include "bank/CatListBox.h"
#include "core/storage/Favourites.h"
#include "core/storage/GlobalSettings.h"
#include "support/ScratchFolder.h"
#include "support/TestHelpers.h"

namespace
{
using BrowserTest::relativePaths;
using BrowserTest::writePreset;

using BrowserFavourites = BrowserTest::Fixture;

TEST_F (BrowserFavourites, UnstarringInFavoritesRemovesTheRowOnceTheClickIsDone)
{
    const auto warm = writePreset ("Bus/Warm.HalvessaPreset");
    const auto cold = writePreset ("Cold.HalvessaPreset");
    StatusMessage error;
    storage::toggleFavourite (warm, error);
    storage::toggleFavourite (cold, error);

    auto& b = makeBrowser();
    b.setBounds (0, 0, 720, 577);
    b.setVisible (true);
    b.rebuildFavouritesList();
    ASSERT_EQ (relativePaths (b.presetPaths), juce::StringArray ({ "Bus/Warm.HalvessaPreset", "Cold.HalvessaPreset" }));

    // This click on Cold's row toggles its star off, as the checks that follow show.
    b.listBoxItemClicked (1, BrowserTest::makeMouseEvent (b.presetList, { 10, 10 }));
    EXPECT_FALSE (storage::isFavourite (cold));
    EXPECT_EQ (b.getStripText(), "\"Cold\" un-starred.");
    EXPECT_EQ (b.presetPaths.size(), 2) << "the rows stay while the click is handled";
    // The Favorites count drops at once, while the rows themselves wait.
    EXPECT_EQ (b.getFolderRowText (0), juce::String (juce::CharPointer_UTF8 ("\xe2\x98\x85  Favorites (1)")));

    // Removing the row is deferred to the message loop, so messages are pumped before the list is
    // checked again.
    TestHelpers::pumpMessages (20);
    EXPECT_EQ (relativePaths (b.presetPaths), juce::StringArray ("Bus/Warm.HalvessaPreset"));
}

TEST_F (BrowserFavourites, StarsFromASettingsFileOfBeforeShowOnExactlyThePresetsTheyName)
{
    const auto upper = writePreset ("Warm.HalvessaPreset");
    const auto lower = writePreset ("warm.HalvessaPreset");
    const auto glue = writePreset ("Bus/Glue.HalvessaPreset");
    // The settings file as earlier versions left it on disk.
    const auto settings = storage::getGlobalSettingsFile();
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    // &#10; is the XML escape for a newline, separating the two stored paths.
    ASSERT_TRUE (settings.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                           "  <VALUE name=\"tooltipOn\" val=\"1\"/>\n"
                                           "  <VALUE name=\"favourites\" val=\"Warm.HalvessaPreset&#10;Bus/Glue.HalvessaPreset\"/>\n"
                                           "</PROPERTIES>\n"));

    auto& b = makeShownBrowser();
    auto starShownOn = [&b] (const juce::File& preset)
    {
        // indexOf matches the exact file, so each case twin is looked up on its own row.
        return b.isStarredAtRow (b.presetPaths.indexOf (preset));
    };
    b.rebuildFolderList (0);
    ASSERT_TRUE (b.presetPaths.contains (upper) && b.presetPaths.contains (lower));
    EXPECT_TRUE (starShownOn (upper));
    EXPECT_FALSE (starShownOn (lower)) << "another preset, not starred";

    b.rebuildFavouritesList();
    EXPECT_EQ (relativePaths (b.presetPaths), juce::StringArray ({ "Bus/Glue.HalvessaPreset", "Warm.HalvessaPreset" }));
    EXPECT_TRUE (starShownOn (glue));

    // With the star filter on, a search keeps only starred presets.
    b.starButton.setToggleState (true, juce::sendNotificationSync);
    b.searchBox.setText ("warm", false);
    b.runSearch();
    EXPECT_EQ (relativePaths (b.presetPaths), juce::StringArray ("Warm.HalvessaPreset")) << "the star filter keeps only the starred one";

    b.handleFolderListDrop (lower.getFullPathName(), VXBankBrowser::favouritesRow);
    EXPECT_EQ (b.getStripText(), "\"warm\" is now a favorite; the file did not move.");
    // A new star is appended after the existing entries, in the order the settings file held them.
    EXPECT_EQ (storage::loadFavourites(), juce::StringArray ({ "Warm.HalvessaPreset", "Bus/Glue.HalvessaPreset", "warm.HalvessaPreset" }));
}

//==============================================================================
/** One drop on the Favorites or the Search row, and what it must leave behind. */
struct DropCase
{
    const char* name;
    // 0 is the Favorites row and 1 the Search row, as in the table below.
    int row;
    /** The dragged description, from the bank root and a folder outside the bank. */
    std::function<juce::String (const juce::File& root, const juce::File& outside)> describe;
    const char* expectedStatus;
    // Whether Bus/Warm must end up starred after the starred preset.
    bool expectWarmStarred;
};

class FolderListDrops : public BrowserTest::Fixture, public ::testing::WithParamInterface<DropCase>
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        warm = writePreset ("Bus/Warm.HalvessaPreset");
        starred = writePreset ("Starred.HalvessaPreset");
        StatusMessage error;
        // Starred is the one existing star, so the expected list always begins with it.
        storage::toggleFavourite (starred, error);
    }

    juce::File warm, starred;
    // A folder outside the bank, for the case of a real preset that the bank does not hold.
    ScratchFolder outside;
};

TEST_P (FolderListDrops, StarOrExplainWithoutMovingAnything)
{
    const auto& c = GetParam();
    const auto description = c.describe (BrowserTest::bankRoot(), outside.get());
    auto& b = makeBrowser();
    b.setVisible (true);

    b.handleFolderListDrop (description, c.row);

    EXPECT_EQ (b.getStripText(), c.expectedStatus);
    auto expectedStars = juce::StringArray ("Starred.HalvessaPreset");
    if (c.expectWarmStarred)
        expectedStars.add ("Bus/Warm.HalvessaPreset");
    // The whole list is compared, so a duplicate entry or a star on the wrong path fails the case.
    EXPECT_EQ (storage::loadFavourites(), expectedStars);
    EXPECT_TRUE (warm.existsAsFile() && starred.existsAsFile()) << "nothing moved";
}

// Shared by the drops that carry Bus/Warm onto a row.
const auto warmPath = [] (const juce::File& root, const juce::File&) { return root.getChildFile ("Bus/Warm.HalvessaPreset").getFullPathName(); };

INSTANTIATE_TEST_SUITE_P (BrowserFavourites, FolderListDrops, ::testing::Values (
    DropCase { "PresetOnFavorites", 0, warmPath, "\"Warm\" is now a favorite; the file did not move.", true },
    DropCase { "StarredPresetOnFavorites", 0,
               [] (const juce::File& root, const juce::File&) { return root.getChildFile ("Starred.HalvessaPreset").getFullPathName(); },
               "\"Starred\" is already a favorite. Click its star to remove it.", false },
    DropCase { "FolderOnFavorites", 0,
               [] (const juce::File& root, const juce::File&) { return CatListBox::folderDragPrefix + root.getChildFile ("Bus").getFullPathName(); },
               "Folders cannot be favorites. Star the presets inside it instead.", false },
    DropCase { "VanishedPresetOnFavorites", 0,
               [] (const juce::File& root, const juce::File&) { return root.getChildFile ("Gone.HalvessaPreset").getFullPathName(); },
               "\"Gone\" is gone (deleted or moved outside Halvessa). It was not starred.", false },
    DropCase { "PresetOutsideTheBankOnFavorites", 0,
               [] (const juce::File&, const juce::File& outside)
               {
                   // The file really exists, yet it lies outside the bank, so the drop reports it
                   // as gone.
                   const auto file = outside.getChildFile ("Elsewhere.HalvessaPreset");
                   file.replaceWithText ("x");
                   return file.getFullPathName();
               },
               "\"Elsewhere\" is gone (deleted or moved outside Halvessa). It was not starred.", false },
    DropCase { "PresetOnSearch", 1, warmPath, "Search is a view, not a place. Drop it on a folder, or on Favorites to star it.", false },
    DropCase { "FolderOnSearch", 1,
               [] (const juce::File& root, const juce::File&) { return CatListBox::folderDragPrefix + root.getChildFile ("Bus").getFullPathName(); },
               "Search is a view, not a place. Drop it on a folder, or on Favorites to star it.", false }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (BrowserFavourites, AVanishedDropIsKeptOutOfSearchesUntilTheNextIndex)
{
    const auto gone = writePreset ("Gone.HalvessaPreset");
    auto& b = makeShownBrowser();
    // Deleted after the browser has listed and indexed it.
    gone.deleteFile();

    b.handleFolderListDrop (gone.getFullPathName(), VXBankBrowser::favouritesRow);
    b.searchBox.setText ("gone", false);
    b.runSearch();
    // The dropped file, found missing, is kept out of the search even though the index has not
    // been rebuilt.
    EXPECT_TRUE (b.presetPaths.isEmpty());
    EXPECT_EQ (b.searchCountLabel.getText(), "0 / 0");
}
}
