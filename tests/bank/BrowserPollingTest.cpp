/*
 * Tests the browser's timer-driven work: status text that expires, index passes started on a tick
 * count, outside bank changes announced in the strip, and stars re-read after another instance
 * changes them. The fixture stops the browser's own timer and swaps in a fake clock. Each test
 * then moves time by one poll interval and calls timerCallback itself, so every tick is
 * deterministic. Passes the browser starts wait in caughtPasses until runCaughtPasses delivers
 * them. A test can therefore hold a pass back to model one that finishes late. ownChanges records
 * the browser's own removals, so a pass that started before them is not read as an outside change.
 */
#include "BrowserTestSupport.h"

#include "bank/VXBankBar.h"
#include "core/PluginProcessor.h"
#include "core/storage/Favourites.h"
#include "support/TestHelpers.h"

namespace
{
    // Fixture for tests that drive the browser's polling by hand with a fake clock.
    class BrowserPolling : public BrowserTest::Fixture
    {
    protected:
        void SetUp() override
        {
            Fixture::SetUp();
            clock = std::make_unique<TestHelpers::FakeClock>();
        }

        void TearDown() override
        {
            // The clock is released only after the base teardown, so it outlives everything the
            // base fixture tears down.
            Fixture::TearDown();
            clock.reset();
        }

        /** Shows the browser and lets its first index pass deliver. The test ticks the timer
            itself, from a count of 0. */
        VXBankBrowser& shownBrowser()
        {
            auto& b = makeBrowser();
            b.setShown (true);
            // With the real timer stopped, only the test's own tick calls reach timerCallback.
            b.stopTimer();
            // Delivers the index pass that showing the browser started, so tests begin with the
            // bank already read.
            runCaughtPasses();
            // Counting from 0 makes the sixth tick the one that starts the next pass.
            b.tickCount = 0;
            return b;
        }

        void tick (VXBankBrowser& b, int ticks)
        {
            for (int i = 0; i < ticks; ++i)
            {
                // The clock moves before the callback, as a real timer fire would find it, so
                // deadlines compare against the advanced time.
                clock->advance (VXBankBrowser::pollIntervalMs);
                b.timerCallback();
            }
        }

        std::unique_ptr<TestHelpers::FakeClock> clock;
    };
}

// The hold boundary is inclusive: at now == deadline the text stays, and one millisecond later the
// first tick clears it and resets statusDeadline to 0, which marks no status pending.
TEST_F (BrowserPolling, AStatusStaysFourSecondsAndTheFirstTickAfterClearsIt)
{
    auto& b = shownBrowser();
    b.setStatus ("\"Warm\" starred.");

    clock->advance (VXBankBrowser::statusHoldMs);
    b.timerCallback();
    EXPECT_EQ (b.getStripText(), "\"Warm\" starred.") << "still there at exactly four seconds";

    clock->advance (1);
    b.timerCallback();
    EXPECT_NE (b.getStripText(), "\"Warm\" starred.");
    EXPECT_EQ (b.statusDeadline, 0u);
}

// Six seconds after "first" is past its hold, but only three seconds after "second", so the later
// setStatus must have moved the deadline.
TEST_F (BrowserPolling, ANewerStatusReplacesTheOlderAndRestartsTheTime)
{
    auto& b = shownBrowser();
    b.setStatus ("first");
    clock->advance (3000);
    b.setStatus ("second");
    clock->advance (3000);
    b.timerCallback();
    EXPECT_EQ (b.getStripText(), "second");
}

TEST_F (BrowserPolling, AStatusSetWhereTheClockWrapsIsStillShownAndExpires)
{
    auto& b = shownBrowser();
    // Unsigned arithmetic puts the clock statusHoldMs before the 32-bit wrap, so now + hold comes
    // out as 0, the value that means no status. The check below requires setStatus to store some
    // other deadline.
    TestHelpers::FakeClock::set (0u - VXBankBrowser::statusHoldMs);  // now + 4000 wraps to 0
    b.setStatus ("across the wrap");
    EXPECT_NE (b.statusDeadline, 0u);
    EXPECT_EQ (b.getStripText(), "across the wrap");

    // Six ticks make 1.5 s, so one tick is 250 ms. Sixteen ticks reach exactly the four-second
    // hold, which still shows, and the seventeenth passes it even though the clock wrapped through
    // 0.
    tick (b, 16);
    EXPECT_EQ (b.getStripText(), "across the wrap");
    tick (b, 1);
    EXPECT_NE (b.getStripText(), "across the wrap");
}

TEST_F (BrowserPolling, WhileHiddenStatusGoesToTheEditorOrIsDropped)
{
    auto& b = makeBrowser();
    // Hidden with no onMessage handler, the text goes nowhere and the strip stays empty.
    b.setStatus ("lost");
    EXPECT_TRUE (b.statusText.isEmpty());

    juce::StringArray heard;
    b.onMessage = [&] (const juce::String& text) { heard.add (text); };
    b.setStatus ("Moved or vanished; nothing loaded.");
    EXPECT_EQ (heard, juce::StringArray ("Moved or vanished; nothing loaded."));
    EXPECT_TRUE (b.statusText.isEmpty()) << "the strip is not used while hidden";
}

// Three gates are checked in turn: the sixth tick starts a pass, a pass still outstanding blocks a
// second one, and a visible save panel blocks any new pass.
TEST_F (BrowserPolling, EverySixthTickStartsAPassButNeverWhileTheSavePanelShows)
{
    auto& b = shownBrowser();
    const auto started = passesStarted;

    tick (b, 5);
    EXPECT_EQ (passesStarted, started);
    tick (b, 1);
    EXPECT_EQ (passesStarted, started + 1);

    tick (b, 6);
    EXPECT_EQ (passesStarted, started + 1) << "the first pass has not finished: no second one";

    // Finishes the outstanding pass so that only the save panel can be what holds back the next
    // one.
    runCaughtPasses();
    b.savePanel.setVisible (true);
    tick (b, 12);
    EXPECT_EQ (passesStarted, started + 1) << "no scan while the save panel is open";

    b.savePanel.setVisible (false);
    tick (b, 6);
    EXPECT_EQ (passesStarted, started + 2);
}

// A file written behind the browser's back shows up only after a pass runs and delivers its index.
TEST_F (BrowserPolling, AFileAddedOutsideIsAnnouncedAndListed)
{
    auto& b = shownBrowser();
    ASSERT_EQ (BrowserTest::relativePaths (b.presetPaths), juce::StringArray ("Default.HalvessaPreset"));

    BrowserTest::writePreset ("Copied In.HalvessaPreset");
    tick (b, 6);
    runCaughtPasses();

    // Delivery of a changed index both relists the presets and announces the change in the strip.
    EXPECT_EQ (b.getStripText(), VXBankBrowser::bankChangedText);
    EXPECT_EQ (BrowserTest::relativePaths (b.presetPaths), juce::StringArray ({ "Default.HalvessaPreset", "Copied In.HalvessaPreset" }));
}

// A delivered index that matches the current lists must not be taken as a change.
TEST_F (BrowserPolling, AnUnchangedBankSaysNothing)
{
    auto& b = shownBrowser();
    tick (b, 6);
    runCaughtPasses();
    EXPECT_NE (b.getStripText(), VXBankBrowser::bankChangedText);
}

// A pass that read the bank before the browser's own delete finishes late. Its result differs from
// the re-read lists only by the browser's own change, so nothing is announced.
TEST_F (BrowserPolling, APassRunningWhileTheBrowserChangedTheBankItselfAnnouncesNothing)
{
    BrowserTest::writePreset ("Old.HalvessaPreset");
    auto& b = shownBrowser();

    tick (b, 6);                       // a pass starts and sees the bank with Old in it
    ASSERT_EQ (caughtPasses.size(), 1u);
    // Taking the pass out of caughtPasses keeps runCaughtPasses from delivering it, and running it
    // here does its work before the delete.
    auto stalePass = std::move (caughtPasses.front());
    caughtPasses.clear();
    stalePass();                       // ... and finishes before the browser's own change lands

    const auto old = BrowserTest::bankRoot().getChildFile ("Old.HalvessaPreset");
    old.deleteFile();                  // the browser's own delete, followed by its re-read
    // Records the delete as the browser's own before rescan, so a later index that still lists the
    // file is not read as an outside addition.
    b.ownChanges.noteRemovedFile (old.getFullPathName());
    b.rescan();

    TestHelpers::pumpMessages (20);    // the stale pass is delivered now
    EXPECT_NE (b.getStripText(), VXBankBrowser::bankChangedText);
    EXPECT_TRUE (b.ownChanges.isRemovedSinceIndex (old.getFullPathName()))
        << "the pass started before the delete: the record of it stays";

    tick (b, 6);
    runCaughtPasses();
    EXPECT_NE (b.getStripText(), VXBankBrowser::bankChangedText) << "the next pass agrees with the re-read lists";
    EXPECT_FALSE (b.ownChanges.isRemovedSinceIndex (old.getFullPathName())) << "an index from after the delete clears it";
}

// The pass starts before the panel opens but finishes while it is open. Its result is dropped: no
// announcement, and the list keeps its single preset.
TEST_F (BrowserPolling, WithTheSavePanelOpenAChangedBankIsNotActedOn)
{
    auto& b = shownBrowser();
    tick (b, 6);
    b.savePanel.setVisible (true);
    BrowserTest::writePreset ("Copied In.HalvessaPreset");
    runCaughtPasses();

    EXPECT_NE (b.getStripText(), VXBankBrowser::bankChangedText);
    EXPECT_EQ (b.presetPaths.size(), 1);
}

// Favourites are re-read on the same sixth tick as the pass. The favourites list is sorted, so
// Cold comes before Warm, and the selection follows Warm to its new row 1.
TEST_F (BrowserPolling, AStarAddedInAnotherInstanceShowsInFavoritesWithTheSelectionKept)
{
    const auto warm = BrowserTest::writePreset ("Warm.HalvessaPreset");
    const auto cold = BrowserTest::writePreset ("Cold.HalvessaPreset");
    StatusMessage error;
    storage::toggleFavourite (warm, error);

    auto& b = shownBrowser();
    b.rebuildFavouritesList();
    b.selectPresetFile (warm);
    tick (b, 5);

    storage::toggleFavourite (cold, error);   // another instance stars Cold
    tick (b, 1);

    EXPECT_EQ (BrowserTest::relativePaths (b.presetPaths), juce::StringArray ({ "Cold.HalvessaPreset", "Warm.HalvessaPreset" }));
    EXPECT_EQ (b.presetList.getSelectedRow(), 1) << "Warm stays selected";

    // With the save panel open, the unstar of Warm on disk is not picked up and both rows stay
    // listed.
    b.savePanel.setVisible (true);
    storage::toggleFavourite (warm, error);
    tick (b, 6);
    EXPECT_EQ (b.presetPaths.size(), 2) << "stars are not re-read while the save panel shows";
}

//==============================================================================
/** A second instance of the plug-in beside the fixture's: its own processor and browser, the
    same user's settings file, so the same stars. */
struct OtherInstance
{
    // Same size as the fixture's browser, shown, and with its timer stopped, so it never polls on
    // its own during the test.
    OtherInstance()
    {
        browser->setBounds (0, 0, 720, 577);
        browser->setShown (true);
        browser->stopTimer();
    }

    // Declared before the browser, so the processor is built first and destroyed last, and the
    // browser's reference to it stays valid for its whole life.
    std::unique_ptr<PluginProcessor> processor = TestHelpers::makeProcessor();
    std::unique_ptr<VXBankBrowser> browser = std::make_unique<VXBankBrowser> (*processor);
};

/** Where the first instance looks when the second one stars a preset. */
struct OtherInstanceCase
{
    // Used as the test-name suffix.
    const char* name;
    // Either VXBankBrowser::folderView or VXBankBrowser::searchView.
    int view;
    // In the search view, whether the star filter is lit, which limits results to favourites.
    bool starButtonLit;
};

// Runs the cross-instance star test once per OtherInstanceCase.
class StarsOfAnotherInstance : public BrowserPolling, public ::testing::WithParamInterface<OtherInstanceCase>
{
};

TEST_P (StarsOfAnotherInstance, ShowWithinOnePassAndAClickOnTheShownStarDoesWhatItShows)
{
    const auto spaced = BrowserTest::writePreset ("Bus/Spaced.HalvessaPreset");
    BrowserTest::writePreset ("Bus/Tight.HalvessaPreset");
    const auto& param = GetParam();

    auto& b = shownBrowser();
    b.rebuildFolderList (b.findFolderIndex (spaced.getParentDirectory().getFullPathName()));
    if (param.view == VXBankBrowser::searchView)
    {
        // sendNotificationSync applies the star filter at once. runSearch then lists the matches
        // for "spaced" within that filter.
        b.starButton.setToggleState (param.starButtonLit, juce::sendNotificationSync);
        b.searchBox.setText ("spaced", false);
        b.runSearch();
    }
    // Five ticks leave the sixth, the re-read, for after the other instance acts.
    tick (b, 5);

    OtherInstance other;
    other.browser->rebuildFolderList (other.browser->findFolderIndex (spaced.getParentDirectory().getFullPathName()));
    const auto otherRow = other.browser->presetPaths.indexOf (spaced);
    ASSERT_GE (otherRow, 0);
    other.browser->toggleStarAtRow (otherRow);
    ASSERT_TRUE (storage::isFavourite (spaced)) << "the second instance starred it";

    // With the filter lit, Spaced is not a favourite yet, so it can be listed here only if the
    // re-read also reruns the search.
    tick (b, 1);   // 1.5 s after the last re-read
    const auto row = b.presetPaths.indexOf (spaced);
    ASSERT_GE (row, 0) << "listed in this view";
    EXPECT_TRUE (b.isStarredAtRow (row)) << "the star shows here too";
    EXPECT_EQ (b.getFolderRowText (VXBankBrowser::favouritesRow), juce::String (juce::CharPointer_UTF8 ("\xe2\x98\x85  Favorites (1)")));

    // The second instance takes the star away again: this one still shows it full until its
    // next re-read, and a click on that full star unstars (it does not star it back).
    other.browser->toggleStarAtRow (otherRow);
    ASSERT_FALSE (storage::isFavourite (spaced));
    // A click on a full star unstars whatever storage says, so the result is unstarred and the
    // strip reports "un-starred".
    b.listBoxItemClicked (row, BrowserTest::makeMouseEvent (b.presetList, { 8, 8 }));   // on the row's star
    EXPECT_FALSE (storage::isFavourite (spaced));
    EXPECT_EQ (b.getStripText(), "\"Spaced\" un-starred.");
}

INSTANTIATE_TEST_SUITE_P (BrowserPolling, StarsOfAnotherInstance, ::testing::Values (
    OtherInstanceCase { "FolderView", VXBankBrowser::folderView, false },
    OtherInstanceCase { "SearchView", VXBankBrowser::searchView, false },
    OtherInstanceCase { "SearchViewWithTheStarLit", VXBankBrowser::searchView, true }),
    [] (const auto& info) { return std::string (info.param.name); });

// The mirror case: the row shows an empty star while storage already has it starred. The click
// does what the empty star shows and stars, rather than toggling the stored state off.
TEST_F (BrowserPolling, AnEmptyStarStarsAPresetAnotherInstanceStarredMeanwhile)
{
    const auto spaced = BrowserTest::writePreset ("Spaced.HalvessaPreset");
    auto& b = shownBrowser();
    b.rebuildFolderList (0);
    const auto row = b.presetPaths.indexOf (spaced);
    ASSERT_FALSE (b.isStarredAtRow (row));

    StatusMessage error;
    storage::toggleFavourite (spaced, error);   // another instance, before this one re-read
    b.toggleStarAtRow (row);

    EXPECT_TRUE (storage::isFavourite (spaced)) << "the empty star the user clicked stars";
    EXPECT_TRUE (b.isStarredAtRow (row));
    EXPECT_EQ (b.getStripText(), "\"Spaced\" starred.");
}

// installIndex clears the browser's own removals only when the pass completed (non-null index) and
// started at or after the generation that recorded them.
TEST_F (BrowserPolling, AnIndexWithoutAChangeOfTheBrowsersOwnClearsWhatItRemoved)
{
    auto& b = shownBrowser();
    const auto path = BrowserTest::bankRoot().getChildFile ("Gone.HalvessaPreset").getFullPathName();
    b.ownChanges.noteRemovedFile (path);
    const auto generation = b.ownChanges.getGeneration();

    // generation - 1 stands for a pass that began before noteRemovedFile.
    b.installIndex (b.lastFingerprint, std::make_shared<BankIndex>(), generation - 1);
    EXPECT_TRUE (b.ownChanges.isRemovedSinceIndex (path)) << "a pass from before the removal";

    b.installIndex (b.lastFingerprint, nullptr, generation);
    EXPECT_TRUE (b.ownChanges.isRemovedSinceIndex (path)) << "a pass that did not complete changes nothing";

    b.installIndex (b.lastFingerprint, std::make_shared<BankIndex>(), generation);
    EXPECT_FALSE (b.ownChanges.isRemovedSinceIndex (path));
}

// One call marks every VXBankBar under the top-level component, however deep, and moves the
// processor's record from loaded to missing.
TEST_F (BrowserPolling, DeletingTheLoadedPresetMarksEveryBarAtOnce)
{
    const auto warm = BrowserTest::writePreset ("Warm.HalvessaPreset");
    processor->setLoadedPreset (warm, "Warm");

    juce::Component top;
    auto& b = makeBrowser();
    // Both bars share the processor and the browser. barB sits one component lower, under nested,
    // so the search has to descend.
    VXBankBar barA (*processor, &b), barB (*processor, &b);
    juce::Component nested;
    top.addChildComponent (b);
    top.addChildComponent (barA);
    top.addChildComponent (nested);
    nested.addChildComponent (barB);
    ASSERT_FALSE (barA.deleted);

    warm.deleteFile();
    b.refreshAllBankBars (warm, "Warm");

    EXPECT_TRUE (barA.deleted);
    EXPECT_TRUE (barB.deleted) << "bars anywhere below the top-level component";
    EXPECT_EQ (processor->getLoadedPresetPath(), juce::File());
    EXPECT_EQ (processor->getMissingPresetPath(), warm);
}
