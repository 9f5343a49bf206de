// The preset browser inside the real editor, in a window on the test display, driven with real
// X pointer events: stars set by another instance of the same user, and a big folder opened at
// the loaded preset. Checked in the stored stars, the lists and the pictures of the window.
#include "BrowserWindowFixture.h"

#include "core/storage/Favourites.h"
#include "core/storage/GlobalSettings.h"

namespace
{

    /** The rows that show whole in a list's viewport. */
    juce::Range<int> rowsInView (juce::ListBox& list)
    {
        const auto* viewport = list.getViewport();
        const auto h = list.getRowHeight();
        const auto top = viewport->getViewPositionY();
        return { (top + h - 1) / h, (top + viewport->getViewHeight()) / h };
    }

    /** A second instance of the plug-in in this process: its own processor and browser, the same
        user's settings file and so the same stars. It needs no window. */
    struct OtherInstance
    {
        OtherInstance()
        {
            browser->setBounds (0, 0, 720, 577);
            browser->setShown (true);
            browser->stopTimer();
        }

        ~OtherInstance() { browser->setShown (false); }

        bool toggleStarOf (const juce::File& preset)
        {
            browser->rebuildFolderList (browser->findFolderIndex (preset.getParentDirectory().getFullPathName()));
            const auto row = browser->presetPaths.indexOf (preset);
            if (row < 0)
                return false;
            browser->toggleStarAtRow (row);
            return true;
        }

        std::unique_ptr<PluginProcessor> processor = TestHelpers::makeProcessor();
        std::unique_ptr<VXBankBrowser> browser = std::make_unique<VXBankBrowser> (*processor);
    };
}

class BrowserInstancesInWindow : public BrowserWindowFixture
{
};

TEST_F (BrowserInstancesInWindow, AStarSetByAnotherInstanceShowsAndAClickOnItDoesWhatItShows)
{
    const auto spaced = writeBrowserTestPreset ("Drums/Spaced.HalvessaPreset", 2.0f);
    open();
    openBrowser();
    ASSERT_TRUE (input.click (browser->folderList, rowPoint (browser->folderList, 3)));  // Drums
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->presetPaths.contains (spaced); }));
    const auto row = browser->presetPaths.indexOf (spaced);
    ASSERT_FALSE (browser->isStarredAtRow (row));

    OtherInstance other;
    ASSERT_TRUE (other.toggleStarOf (spaced));
    ASSERT_TRUE (storage::isFavourite (spaced)) << "the other instance starred it";

    // This instance follows within one re-read of the stars (every 1.5 s).
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->isStarredAtRow (row); })) << "the star shows here too";
    EXPECT_TRUE (browser->getFolderRowText (VXBankBrowser::favouritesRow).endsWith ("(1)"));

    // A click on the full star it shows unstars.
    const auto loadedBefore = loadedName();
    ASSERT_TRUE (input.click (browser->presetList, starPoint (browser->presetList, row)));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->getStripText() == "\"Spaced\" un-starred."; })) << browser->getStripText();
    EXPECT_FALSE (storage::isFavourite (spaced));
    EXPECT_EQ (loadedName(), loadedBefore) << "a click on the star loads nothing";

    // The other instance stars it again; before this one re-reads (its polling held off here,
    // so the click surely comes first), its row still shows an empty star, and a click on that
    // stars (it does not take the other's star away).
    browser->stopTimer();
    ASSERT_TRUE (other.toggleStarOf (spaced));
    ASSERT_FALSE (browser->isStarredAtRow (row));
    ASSERT_TRUE (input.click (browser->presetList, starPoint (browser->presetList, row)));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->getStripText() == "\"Spaced\" starred."; })) << browser->getStripText();
    EXPECT_TRUE (storage::isFavourite (spaced));
    EXPECT_TRUE (browser->isStarredAtRow (row));
    EXPECT_TRUE (storage::openGlobalSettings()->getValue (storage::GlobalSettingsKeys::favourites).contains ("Drums/Spaced.HalvessaPreset"))
        << "in the settings file both instances read";
}

//==============================================================================
class BigFolderInWindow : public BrowserWindowFixture, public ::testing::WithParamInterface<ThemeShot>
{
};

TEST_P (BigFolderInWindow, TheBrowserOpensWithTheLoadedPresetInViewAndSelected)
{
    const auto c = GetParam();
    constexpr int presetCount = 2000;
    for (int i = 0; i < presetCount; ++i)
        writeBrowserTestPreset ("Big/Preset " + juce::String (i).paddedLeft ('0', 4) + ".HalvessaPreset", 2.0f);
    const auto loaded = bankFile ("Big/Preset 0068.HalvessaPreset");
    PresetSnapshot snapshot;
    ASSERT_TRUE (storage::readPresetFile (loaded, snapshot));
    processor->applyPreset (snapshot, "Preset 0068");   // as a session restored with it loaded
    processor->setLoadedPreset (loaded, "Preset 0068");

    ASSERT_NO_FATAL_FAILURE (openInTheme (c.globalTheme, c.width));
    openBrowser();
    GuiHarness::settle();

    const auto row = browser->presetPaths.indexOf (loaded);
    ASSERT_EQ (row, 68);
    EXPECT_EQ (browser->presetList.getSelectedRow(), row);
    const auto shown = rowsInView (browser->presetList);
    EXPECT_TRUE (shown.contains (row)) << "rows " << shown.getStart() << " to " << shown.getEnd() - 1;
    EXPECT_TRUE (rowsInView (browser->folderList).contains (browser->folderList.getSelectedRow())) << "its folder row too";

    const auto shot = writeScreenshot ("browser-big-folder", c);
    ASSERT_TRUE (shot.existsAsFile());

    // On screen: the selected row is the one under the pointer, and a click on it loads it.
    ASSERT_TRUE (input.click (browser->presetList, rowPoint (browser->presetList, row)));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return loadedName() == "Preset 0068"; }));
    EXPECT_EQ (browser->presetList.getSelectedRow(), row) << "the click landed on the shown row";
}

INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, BigFolderInWindow, everyThemeShot(), nameOfThemeShot);
