/*
 * Checks the hover hints the browser computes for preset rows, controls, empty areas and the save
 * panel's fields, and when the tooltip switch silences them. The BrowserHints fixture replaces the
 * tooltip hook with a lambda that reads helpOn, so a test turns help off by assigning that field,
 * and TearDown puts the saved hook back. Points come from the children's bounds after layout at
 * the design size of 720 by 577.
 */
#include "BrowserTestSupport.h"

#include "BankTestTree.h"

#include "editor/HelpTexts.h"
#include "platform/FileTimes.h"
#include "support/TestHelpers.h"

namespace
{
using BrowserTest::writePreset;

using TestHelpers::utf8;

class BrowserHints : public BrowserTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        savedHook = tooltipsEnabledHook();
        // The lambda captures this, so it is valid only while the fixture lives; TearDown restores
        // the saved hook.
        tooltipsEnabledHook() = [this] { return helpOn; };
    }

    void TearDown() override
    {
        // The hook is restored before the base teardown, so it never outlives the fixture it
        // points into.
        tooltipsEnabledHook() = savedHook;
        Fixture::TearDown();
    }

    VXBankBrowser& browserAtDesignSize()
    {
        auto& b = makeBrowser();
        b.setBounds (0, 0, 720, 577);
        b.setVisible (true);
        return b;
    }

    // Gives the centre of a row in the browser's coordinates: at 24 pixels a row, row 1 is at y 36
    // below the list's top, and x is half the list's width.
    static juce::Point<int> rowCentre (VXBankBrowser& b, int row)
    {
        const auto h = b.presetList.getRowHeight();
        return b.presetList.getPosition() + juce::Point<int> (b.presetList.getWidth() / 2, row * h + h / 2);
    }

    static juce::Point<int> centreOf (juce::Component& c) { return c.getBounds().getCentre(); }

    bool helpOn = true;
    std::function<bool()> savedHook;
};

TEST_F (BrowserHints, APresetRowShowsNameTagsAndDescriptionWithHelpOnOrOff)
{
    writePreset ("Glue.HalvessaPreset", 4.0f, "Smooth glue", { "warm", "dark" });
    writePreset ("Plain.HalvessaPreset");
    auto& b = browserAtDesignSize();
    // Default comes first, so Glue is row 1 and Plain is row 2.
    ASSERT_EQ (BrowserTest::relativePaths (b.presetPaths), juce::StringArray ({ "Default.HalvessaPreset", "Glue.HalvessaPreset", "Plain.HalvessaPreset" }));

    // A row's hint is the same whether help is on or off.
    for (const bool on : { true, false })
    {
        helpOn = on;
        EXPECT_EQ (b.getHoverHintAt (rowCentre (b, 1)), utf8 ("Glue  \xc2\xb7  warm, dark  \xc2\xb7  Smooth glue"));
        EXPECT_EQ (b.getHoverHintAt (rowCentre (b, 2)), "Plain  (no description)");
    }
}

TEST_F (BrowserHints, ControlsExplainThemselvesOnlyWhileHelpIsOn)
{
    auto& b = browserAtDesignSize();
    EXPECT_EQ (b.getHoverHintAt (centreOf (b.closeButton)), "Closes the browser. Nothing is saved or discarded by closing.");
    EXPECT_EQ (b.getHoverHintAt (centreOf (b.searchBox)), "Search names, folders, descriptions, and tags. Start a word with # to search tags only.");
    EXPECT_EQ (b.getHoverHintAt (rowCentre (b, 5)), "Click to load; double-click to load and close. Click the star to add a favorite. Right-click for more.")
        << "below the last row the list explains itself";
    // The point 2, 2 lies inside the 10-pixel inset, over no child.
    EXPECT_EQ (b.getHoverHintAt ({ 2, 2 }), "") << "the browser's own frame";

    helpOn = false;
    EXPECT_EQ (b.getHoverHintAt (centreOf (b.closeButton)), "");
    EXPECT_EQ (b.getHoverHintAt (centreOf (b.starButton)), "");
}

TEST_F (BrowserHints, RenamesHintFollowsAClickInTheFolderList)
{
    writePreset ("Drums/Kick.HalvessaPreset");
    auto& b = browserAtDesignSize();
    EXPECT_TRUE (b.getHoverHintAt (centreOf (b.renameButton)).getText().startsWith ("Renames the selected preset"));

    // Row 3 is Drums; clicking it makes the folder list the active side, so RENAME now refers to
    // the folder.
    b.folderRowClicked (3, BrowserTest::makeMouseEvent (b.folderList, { 5, 5 }));
    EXPECT_TRUE (b.getHoverHintAt (centreOf (b.renameButton)).getText().startsWith ("Renames the FOLDER highlighted on the left"));
}

TEST_F (BrowserHints, APresetSavedOverIsReadAgainOnItsNextHover)
{
    const auto glue = writePreset ("Glue.HalvessaPreset", 4.0f, "Before");
    auto& b = browserAtDesignSize();

    EXPECT_EQ (b.getHoverHintAt (rowCentre (b, 1)), utf8 ("Glue  \xc2\xb7  Before"));
    // Saved over: the next hover reads the new file (no index is installed here).
    writePreset ("Glue.HalvessaPreset", 4.0f, "After");
    // The write time is pushed 5 seconds later, so the cache sees a newer time than the one it
    // read.
    BankTest::setWriteTimeMs (glue, Platform::getLastWriteTimeMs (glue) + 5000);
    EXPECT_EQ (b.getHoverHintAt (rowCentre (b, 1)), utf8 ("Glue  \xc2\xb7  After"));
    // Still one entry: the re-read replaced the old entry rather than adding one.
    EXPECT_EQ (b.hintCache.size(), 1u);
}
}

namespace
{
TEST_F (BrowserHints, TheSavePanelExplainsTheFieldUnderTheMouseForWhatItIsOpenFor)
{
    auto& b = browserAtDesignSize();
    auto& panel = b.savePanel;
    const auto at = [&] (juce::Component& field) { return field.getBounds().getCentre(); };

    // Opened for a new preset, so the name field's hint speaks of the preset.
    b.openSavePanel (true);
    ASSERT_TRUE (panel.isVisible());
    EXPECT_EQ (b.getSavePanelHintAt (at (panel.nameEditor)), "The name of the new preset. It is also its file name.");
    EXPECT_TRUE (b.getSavePanelHintAt (at (panel.descriptionEditor)).startsWith ("Read in the browser BEFORE loading"));
    EXPECT_TRUE (b.getSavePanelHintAt (at (panel.tagsEditor)).startsWith ("Comma separated, up to 12"));
    EXPECT_EQ (b.getSavePanelHintAt (at (panel.okButton)), "");

    helpOn = false;
    EXPECT_EQ (b.getSavePanelHintAt (at (panel.nameEditor)), "");
    helpOn = true;

    // Closed and reopened for a new folder: the same name field now explains the folder.
    b.closeSavePanel();
    b.openNewFolderPanel();
    ASSERT_TRUE (panel.isVisible());
    EXPECT_EQ (b.getSavePanelHintAt (at (panel.nameEditor)), "The folder is created inside whichever folder is selected on the left.");
}
}
