#include "BrowserTestSupport.h"

#include "bank/VXBankBar.h"
#include "core/PluginProcessor.h"
#include "core/storage/Favourites.h"
#include "support/TestHelpers.h"

namespace
{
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
            Fixture::TearDown();
            clock.reset();
        }

        /** Shows the browser and lets its first index pass deliver. The test ticks the timer
            itself, from a count of 0. */
        VXBankBrowser& shownBrowser()
        {
            auto& b = makeBrowser();
            b.setShown (true);
            b.stopTimer();
            runCaughtPasses();
            b.tickCount = 0;
            return b;
        }

        void tick (VXBankBrowser& b, int ticks)
        {
            for (int i = 0; i < ticks; ++i)
            {
                clock->advance (VXBankBrowser::pollIntervalMs);
                b.timerCallback();
            }
        }

        std::unique_ptr<TestHelpers::FakeClock> clock;
    };
}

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
    TestHelpers::FakeClock::set (0u - VXBankBrowser::statusHoldMs);  // now + 4000 wraps to 0
    b.setStatus ("across the wrap");
    EXPECT_NE (b.statusDeadline, 0u);
    EXPECT_EQ (b.getStripText(), "across the wrap");

    tick (b, 16);
    EXPECT_EQ (b.getStripText(), "across the wrap");
    tick (b, 1);
    EXPECT_NE (b.getStripText(), "across the wrap");
}

TEST_F (BrowserPolling, WhileHiddenStatusGoesToTheEditorOrIsDropped)
{
    auto& b = makeBrowser();
    b.setStatus ("lost");
    EXPECT_TRUE (b.statusText.isEmpty());

    juce::StringArray heard;
    b.onMessage = [&] (const juce::String& text) { heard.add (text); };
    b.setStatus ("Moved or vanished; nothing loaded.");
    EXPECT_EQ (heard, juce::StringArray ("Moved or vanished; nothing loaded."));
    EXPECT_TRUE (b.statusText.isEmpty()) << "the strip is not used while hidden";
}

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

    runCaughtPasses();
    b.savePanel.setVisible (true);
    tick (b, 12);
    EXPECT_EQ (passesStarted, started + 1) << "no scan while the save panel is open";

    b.savePanel.setVisible (false);
    tick (b, 6);
    EXPECT_EQ (passesStarted, started + 2);
}

TEST_F (BrowserPolling, AFileAddedOutsideIsAnnouncedAndListed)
{
    auto& b = shownBrowser();
    ASSERT_EQ (BrowserTest::relativePaths (b.presetPaths), juce::StringArray ("Default.HalvessaPreset"));

    BrowserTest::writePreset ("Copied In.HalvessaPreset");
    tick (b, 6);
    runCaughtPasses();

    EXPECT_EQ (b.getStripText(), VXBankBrowser::bankChangedText);
    EXPECT_EQ (BrowserTest::relativePaths (b.presetPaths), juce::StringArray ({ "Default.HalvessaPreset", "Copied In.HalvessaPreset" }));
}

TEST_F (BrowserPolling, AnUnchangedBankSaysNothing)
{
    auto& b = shownBrowser();
    tick (b, 6);
    runCaughtPasses();
    EXPECT_NE (b.getStripText(), VXBankBrowser::bankChangedText);
}

TEST_F (BrowserPolling, APassRunningWhileTheBrowserChangedTheBankItselfAnnouncesNothing)
{
    BrowserTest::writePreset ("Old.HalvessaPreset");
    auto& b = shownBrowser();

    tick (b, 6);                       // a pass starts and sees the bank with Old in it
    ASSERT_EQ (caughtPasses.size(), 1u);
    auto stalePass = std::move (caughtPasses.front());
    caughtPasses.clear();
    stalePass();                       // ... and finishes before the browser's own change lands

    const auto old = BrowserTest::bankRoot().getChildFile ("Old.HalvessaPreset");
    old.deleteFile();                  // the browser's own delete, followed by its re-read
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

TEST_F (BrowserPolling, AStarAddedInAnotherInstanceShowsInFavoritesWithTheSelectionKept)
{
    const auto warm = BrowserTest::writePreset ("Warm.HalvessaPreset");
    const auto cold = BrowserTest::writePreset ("Cold.HalvessaPreset");
    juce::String error;
    storage::toggleFavourite (warm, error);

    auto& b = shownBrowser();
    b.rebuildFavouritesList();
    b.selectPresetFile (warm);
    tick (b, 5);

    storage::toggleFavourite (cold, error);   // another instance stars Cold
    tick (b, 1);

    EXPECT_EQ (BrowserTest::relativePaths (b.presetPaths), juce::StringArray ({ "Cold.HalvessaPreset", "Warm.HalvessaPreset" }));
    EXPECT_EQ (b.presetList.getSelectedRow(), 1) << "Warm stays selected";

    b.savePanel.setVisible (true);
    storage::toggleFavourite (warm, error);
    tick (b, 6);
    EXPECT_EQ (b.presetPaths.size(), 2) << "stars are not re-read while the save panel shows";
}

TEST_F (BrowserPolling, AnIndexWithoutAChangeOfTheBrowsersOwnClearsWhatItRemoved)
{
    auto& b = shownBrowser();
    const auto path = BrowserTest::bankRoot().getChildFile ("Gone.HalvessaPreset").getFullPathName();
    b.ownChanges.noteRemovedFile (path);
    const auto generation = b.ownChanges.getGeneration();

    b.installIndex (b.lastFingerprint, std::make_shared<BankIndex>(), generation - 1);
    EXPECT_TRUE (b.ownChanges.isRemovedSinceIndex (path)) << "a pass from before the removal";

    b.installIndex (b.lastFingerprint, nullptr, generation);
    EXPECT_TRUE (b.ownChanges.isRemovedSinceIndex (path)) << "a pass that did not complete changes nothing";

    b.installIndex (b.lastFingerprint, std::make_shared<BankIndex>(), generation);
    EXPECT_FALSE (b.ownChanges.isRemovedSinceIndex (path));
}

TEST_F (BrowserPolling, DeletingTheLoadedPresetMarksEveryBarAtOnce)
{
    const auto warm = BrowserTest::writePreset ("Warm.HalvessaPreset");
    processor->setLoadedPreset (warm, "Warm");

    juce::Component top;
    auto& b = makeBrowser();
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
