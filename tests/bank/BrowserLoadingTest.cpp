/*
 * Checks every way the bank browser loads a preset: a click, a double-click, a direct row load and
 * the arrow steps. Each test writes presets into the fixture's bank and builds a browser through
 * browserWithEars, whose callbacks record each name announced as loaded and each message sent to
 * the help bar. It then compares the processor's ratio, path and name with the browser's own
 * fields. The stepping tests cover wrapping across folders, the favourites view, presets that
 * vanished or were renamed in case only, and banks too small to step through.
 */
#include "BrowserTestSupport.h"

#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "support/TestHelpers.h"

using BrowserTest::relativePaths;
using BrowserTest::writePreset;

namespace
{
    class BrowserLoading : public BrowserTest::Fixture
    {
    protected:
        /** A browser that reports what it tells the editor. */
        VXBankBrowser& browserWithEars()
        {
            // Both callbacks capture this, so loadedNames and messages keep collecting for the
            // rest of the test.
            auto& b = makeBrowser();
            b.onPresetLoaded = [this] (const juce::String& name) { loadedNames.add (name); };
            b.onMessage = [this] (const juce::String& text) { messages.add (text); };
            return b;
        }

        juce::String loadedName() const { return processor->getLoadedPresetName(); }
        // Relative to the bank root, e.g. "Drums/Kick.HalvessaPreset", so the expectations do not
        // depend on where the scratch bank lives.
        juce::String loadedRelativePath() const { return storage::getBankRelativePath (processor->getLoadedPresetPath()); }

        juce::StringArray loadedNames, messages;
    };

    void star (const juce::File& preset)
    {
        // The status is thrown away: starring here only sets up favourites before a browser is
        // built.
        StatusMessage error;
        storage::toggleFavourite (preset, error);
    }
}

TEST_F (BrowserLoading, AClickLoadsThePresetIntoTheProcessorAndNamesIt)
{
    // The 5.0f comes back through ratio(), which shows the file's contents reached the processor
    // and not only its name.
    const auto warm = writePreset ("Warm.HalvessaPreset", 5.0f, "Slow and round.");
    auto& b = browserWithEars();
    b.setBounds (0, 0, 720, 577);
    b.setShown (true);

    // Row 1 is Warm, because Default comes first in the root. x = 100 lies well past the star
    // square at the row's left, so the click is a plain click.
    b.listBoxItemClicked (1, BrowserTest::makeMouseEvent (b.presetList, { 100, 6 }));

    EXPECT_EQ (ratio(), 5.0f);
    EXPECT_EQ (processor->getLoadedPresetPath(), warm);
    EXPECT_EQ (loadedName(), "Warm");
    EXPECT_EQ (b.currentName, "Warm");
    EXPECT_EQ (loadedNames, juce::StringArray ("Warm"));
    EXPECT_EQ (messages, juce::StringArray ("Slow and round.")) << "the description goes to the help bar";
    EXPECT_EQ (b.presetList.getSelectedRow(), 1);
    EXPECT_TRUE (b.isVisible()) << "a single click keeps the browser open";
}

TEST_F (BrowserLoading, ADoubleClickLoadsAndClosesUnlessItLandsOnTheStar)
{
    writePreset ("Warm.HalvessaPreset", 5.0f);
    auto& b = browserWithEars();
    b.setBounds (0, 0, 720, 577);
    b.setShown (true);

    // x = 10 falls inside the star square at the row's left, so this double-click toggles nothing
    // that loads.
    b.listBoxItemDoubleClicked (1, BrowserTest::makeMouseEvent (b.presetList, { 10, 10 }));
    EXPECT_TRUE (loadedNames.isEmpty()) << "the star square";
    EXPECT_TRUE (b.isVisible());

    // The same row hit past the star square both loads and hides the browser.
    b.listBoxItemDoubleClicked (1, BrowserTest::makeMouseEvent (b.presetList, { 100, 10 }));
    EXPECT_EQ (ratio(), 5.0f);
    EXPECT_FALSE (b.isVisible());
}

TEST_F (BrowserLoading, AFailedLoadChangesNothingAndSaysWhy)
{
    const auto warm = writePreset ("Warm.HalvessaPreset", 5.0f);
    const auto broken = BrowserTest::writeFile ("Broken.HalvessaPreset", "not a preset");
    const auto vanishing = writePreset ("Vanishing.HalvessaPreset", 6.0f);
    auto& b = browserWithEars();
    b.setShown (true);
    // Warm is loaded first so there is a state for the failures below to leave alone.
    b.loadPresetAtRow (b.presetPaths.indexOf (warm), false);
    // Both neighbours recorded at Warm's load are joined into one string, so one comparison later
    // shows that neither moved.
    const auto neighbours = b.previousNeighbour + "|" + b.nextNeighbour;

    b.loadPresetAtRow (b.presetPaths.indexOf (broken), false);
    EXPECT_EQ (b.getStripText(), "Could not read that file.");

    // The file goes after the browser listed it, so its row still exists but points at nothing.
    vanishing.deleteFile();
    b.loadPresetAtRow (b.presetPaths.indexOf (vanishing), false);
    EXPECT_EQ (b.getStripText(), "Moved or vanished; nothing loaded.");

    EXPECT_EQ (ratio(), 5.0f);
    EXPECT_EQ (processor->getLoadedPresetPath(), warm);
    EXPECT_EQ (b.currentName, "Warm");
    EXPECT_EQ (b.previousNeighbour + "|" + b.nextNeighbour, neighbours);
    // Only Warm was ever announced: neither failed load reached onPresetLoaded.
    EXPECT_EQ (loadedNames, juce::StringArray ("Warm"));
}

// The strip's message about a preset that could not be read is over once another preset has
// loaded, whether by the list (a click, the arrow keys) or by a step; a step that passed over
// an unreadable preset says so instead.
TEST_F (BrowserLoading, ALoadEndsTheMessageOfAFailedOne)
{
    storage::getDefaultPresetFile().deleteFile(); // only the test's own presets are stepped through
    const auto alpha = writePreset ("Alpha.HalvessaPreset", 5.0f);
    const auto broken = BrowserTest::writeFile ("Broken.HalvessaPreset", "not a preset");
    const auto warm = writePreset ("Warm.HalvessaPreset", 6.0f, "Slow and round.");
    auto& b = browserWithEars();
    b.setBounds (0, 0, 720, 577);
    b.setShown (true);
    const juce::String failed ("Could not read that file.");

    b.loadPresetAtRow (b.presetPaths.indexOf (broken), false);
    ASSERT_EQ (b.getStripText(), failed);
    b.loadPresetAtRow (b.presetPaths.indexOf (warm), false);
    EXPECT_EQ (processor->getLoadedPresetPath(), warm);
    EXPECT_NE (b.getStripText(), failed) << "a row loaded after the failure";
    // A deadline of 0 is also what the other file sets to drop a held message, so the failure's
    // text is gone and not just out of sight.
    EXPECT_EQ (b.statusDeadline, 0u);

    b.loadPresetAtRow (b.presetPaths.indexOf (broken), false);
    ASSERT_EQ (b.getStripText(), failed);
    // The failed row load left Warm loaded. In the order Alpha, Broken, Warm, Warm is last, so +1
    // wraps to Alpha.
    b.stepPreset (1);
    EXPECT_EQ (processor->getLoadedPresetPath(), alpha) << "the step wraps round from Warm";
    EXPECT_NE (b.getStripText(), failed) << "a step loaded after the failure";

    b.loadPresetAtRow (b.presetPaths.indexOf (broken), false);
    ASSERT_EQ (b.getStripText(), failed);
    // From Alpha the next row is Broken, which cannot be read, so the step goes on to Warm and the
    // strip names what it skipped.
    b.stepPreset (1);
    EXPECT_EQ (processor->getLoadedPresetPath(), warm);
    EXPECT_EQ (b.getStripText(), "Skipped \"Broken\" - could not read that file.") << "what this step passed over";
}

TEST_F (BrowserLoading, TheArrowsWalkTheWholeBankAcrossFoldersAndWrap)
{
    // Folder-list order: root (Default, Warm), Drums (Kick, Snare).
    const auto warm = writePreset ("Warm.HalvessaPreset", 3.0f);
    writePreset ("Drums/Kick.HalvessaPreset", 4.0f);
    writePreset ("Drums/Snare.HalvessaPreset", 5.0f);
    // The processor is told directly that Warm is loaded, so the first step starts there without
    // the browser loading anything.
    processor->setLoadedPreset (warm, "Warm");
    auto& b = browserWithEars();

    // Warm ends the root, so +1 moves into Drums. The folder selection follows the loaded preset.
    b.stepPreset (1);
    EXPECT_EQ (loadedRelativePath(), "Drums/Kick.HalvessaPreset");
    EXPECT_EQ (ratio(), 4.0f);
    EXPECT_EQ (b.folderPaths[b.selectedFolderIndex], BrowserTest::bankRoot().getChildFile ("Drums"));

    // Kick, then Snare, then past the bank's end back to the root's first.
    b.stepPreset (1);
    b.stepPreset (1);
    EXPECT_EQ (loadedRelativePath(), "Default.HalvessaPreset") << "past the last preset: the root's first";

    // From the bank's first preset, -1 wraps to the bank's last, Snare.
    b.stepPreset (-1);
    EXPECT_EQ (loadedRelativePath(), "Drums/Snare.HalvessaPreset") << "and back again";
    EXPECT_EQ (loadedNames, juce::StringArray ({ "Kick", "Snare", "Default", "Snare" }));
}

TEST_F (BrowserLoading, AWalkFromAVanishedPresetCarriesOnFromItsNeighbours)
{
    writePreset ("A.HalvessaPreset", 3.0f);
    const auto b2 = writePreset ("B.HalvessaPreset", 4.0f);
    writePreset ("C.HalvessaPreset", 5.0f);
    auto& b = browserWithEars();
    b.setShown (true);
    // Loading B records its neighbours, A and C, before B disappears.
    b.loadPresetAtRow (b.presetPaths.indexOf (b2), false);
    b.setShown (false);

    // B no longer exists, so the step cannot find it in the list and must go from the neighbours
    // recorded at its load.
    b2.deleteFile();
    b.stepPreset (1);
    EXPECT_EQ (loadedRelativePath(), "C.HalvessaPreset");

    // The processor names the missing B again, but the recorded neighbours are now those of C's
    // load, made after B was gone. Stepping back therefore uses C's previous neighbour.
    processor->setLoadedPreset (BrowserTest::bankRoot().getChildFile ("B.HalvessaPreset"), "B");
    b.currentName = "B";
    b.stepPreset (-1);
    EXPECT_EQ (loadedRelativePath(), "A.HalvessaPreset") << "the neighbours recorded with C's load: A before it";
}

TEST_F (BrowserLoading, AWalkFromAPresetRenamedInCaseOnlyCarriesOnFromTheNeighboursRecordedAtItsLoad)
{
    writePreset ("A.HalvessaPreset", 3.0f);
    const auto upper = writePreset ("B.HalvessaPreset", 4.0f);
    writePreset ("C.HalvessaPreset", 5.0f);
    // Same folder, and a name that differs from B's only in case.
    const auto lower = BrowserTest::bankRoot().getChildFile ("b.HalvessaPreset");
    auto& b = browserWithEars();

    // Each pass tries one direction from the same starting state.
    for (const int delta : { 1, -1 })
    {
        b.setShown (true);
        b.loadPresetAtRow (b.presetPaths.indexOf (upper), false);
        b.setShown (false);
        ASSERT_TRUE (upper.moveFileTo (lower)); // outside, while it is loaded

        b.stepPreset (delta);
        EXPECT_EQ (loadedRelativePath(), delta > 0 ? "C.HalvessaPreset" : "A.HalvessaPreset")
            << "B's own neighbour, where a step from b lands too: b is another preset, not B found again";
        // Moved back so the next pass starts from the original bank.
        ASSERT_TRUE (lower.moveFileTo (upper));
    }
}

TEST_F (BrowserLoading, TheFavoritesViewStepsThroughItsOwnRowsAndWraps)
{
    const auto a = writePreset ("Drums/Kick.HalvessaPreset", 3.0f);
    const auto c = writePreset ("Vocals/Lead.HalvessaPreset", 5.0f);
    writePreset ("Drums/Snare.HalvessaPreset", 4.0f);
    star (a);
    star (c);
    auto& b = browserWithEars();
    // Only Kick and Lead are starred, so the favourites view lists Kick at row 0 and Lead at row
    // 1. Snare is left out.
    b.rebuildFavouritesList();
    b.setShown (true);
    // Row 1 is the last favourites row, so the next forward step has to wrap.
    b.loadPresetAtRow (1, false);
    ASSERT_EQ (loadedRelativePath(), "Vocals/Lead.HalvessaPreset");

    b.stepPreset (1);
    EXPECT_EQ (loadedRelativePath(), "Drums/Kick.HalvessaPreset") << "forward from the last row: the first";
    b.stepPreset (-1);
    EXPECT_EQ (loadedRelativePath(), "Vocals/Lead.HalvessaPreset") << "back from the first row: the last";
    EXPECT_EQ (b.view, VXBankBrowser::favouritesView);
}

TEST_F (BrowserLoading, EmptyViewsAndSmallBanksLoadNothingAndSaySo)
{
    auto& b = browserWithEars();
    // The browser stays hidden and nothing is starred, so the view it steps in is an empty
    // favourites list.
    b.rebuildFavouritesList();
    b.stepPreset (1);
    EXPECT_EQ (messages, juce::StringArray ("Favorites is empty. Pick a folder.")) << "hidden: the help bar hears it";

    messages.clear();
    // Folder index 0 is the root, which holds only Default at this point.
    b.rebuildFolderList (0);
    b.stepPreset (1);
    EXPECT_EQ (messages, juce::StringArray ("Only the Default is in the bank."));

    messages.clear();
    // With Default gone the bank holds no preset at all.
    storage::getDefaultPresetFile().deleteFile();
    b.stepPreset (-1);
    EXPECT_EQ (messages, juce::StringArray ("The bank has no presets."));

    messages.clear();
    // Kick is now the bank's only preset, so there is none other to step to. In all four cases
    // nothing is announced as loaded.
    writePreset ("Drums/Kick.HalvessaPreset");
    b.stepPreset (1);
    EXPECT_EQ (messages, juce::StringArray ("No other preset in the bank."));
    EXPECT_TRUE (loadedNames.isEmpty());
}

TEST_F (BrowserLoading, WithNothingLoadedForwardStartsAtTheFirstAndBackAtTheLast)
{
    writePreset ("Drums/Kick.HalvessaPreset", 4.0f);
    auto& b = browserWithEars();

    b.stepPreset (1);
    EXPECT_EQ (loadedRelativePath(), "Default.HalvessaPreset");

    // An empty file and names that match no row stand for nothing loaded, on both the processor's
    // side and the browser's side.
    processor->setLoadedPreset ({}, "Nothing");
    b.currentName = "INIT";
    b.stepPreset (-1);
    EXPECT_EQ (loadedRelativePath(), "Drums/Kick.HalvessaPreset");
}

TEST_F (BrowserLoading, TheStarBoxFollowsTheRowHeight)
{
    // The inset is an eighth of the row height and the side is three quarters of it: 24 gives 3
    // and 18, 16 gives 2 and 12, 48 gives 6 and 36.
    EXPECT_EQ (VXBankBrowser::getStarBox (24), juce::Rectangle<int> (3, 3, 18, 18));
    EXPECT_EQ (VXBankBrowser::getStarBox (16), juce::Rectangle<int> (2, 2, 12, 12));
    EXPECT_EQ (VXBankBrowser::getStarBox (48), juce::Rectangle<int> (6, 6, 36, 36));
}
