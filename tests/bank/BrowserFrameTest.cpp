/*
 * Checks the browser's frame: its layout at the design size of 720 by 577 and at twice that size,
 * and that a browser too small for its bands gives its lists zero height rather than negative
 * sizes. It also checks the order in which the bottom strip picks its text, which view a new
 * browser opens on, what showing and hiding do, and that destruction waits for the fingerprint
 * scan. Each test builds its browser through the fixture's makeBrowser, which keeps it in the
 * fixture's browser pointer, so resetting that pointer destroys it.
 */
#include "BrowserTestSupport.h"

#include "BankTestTree.h"
#include "core/PluginProcessor.h"
#include "support/TestHelpers.h"

using BrowserFrame = BrowserTest::Fixture;

namespace
{
    // Run over every child at every size: a layout that subtracted its bands from too small a
    // height would leave some child with a negative width or height.
    bool hasNoNegativeSize (const juce::Component& c)
    {
        return c.getWidth() >= 0 && c.getHeight() >= 0;
    }
}

TEST_F (BrowserFrame, AtItsDesignWidthTheLayoutUsesTheBaseSizes)
{
    auto& b = makeBrowser();
    b.setBounds (0, 0, 720, 577);

    EXPECT_EQ (b.searchBox.getBounds(), juce::Rectangle<int> (10, 10, 474, 22)) << "from the left inset up to the TAGS button";
    EXPECT_EQ (b.searchCountLabel.getBounds(), juce::Rectangle<int> (620, 10, 90, 22));
    EXPECT_EQ (b.starButton.getBounds(), juce::Rectangle<int> (590, 10, 22, 22)) << "a square of the header's height";
    EXPECT_EQ (b.tagsButton.getBounds(), juce::Rectangle<int> (492, 10, 90, 22));

    const auto listTop = 10 + 22 + 6;
    // The lists end above a gap, the 38-pixel strip, a gap, the 24-pixel footer and the inset: 577
    // - 84 = 493, so they are 493 - 38 = 455 tall.
    const auto listBottom = 577 - 10 - 24 - 6 - 38 - 6;
    EXPECT_EQ (b.folderList.getBounds(), juce::Rectangle<int> (10, listTop, 190, listBottom - listTop));
    // The preset list starts 8 pixels after the folder list's right edge at 200 and runs to the
    // right inset at 710, so it is 502 wide.
    EXPECT_EQ (b.presetList.getBounds(), juce::Rectangle<int> (208, listTop, 710 - 208, listBottom - listTop));
    EXPECT_EQ (b.presetList.getRowHeight(), 24);
    EXPECT_EQ (b.folderList.getRowHeight(), 24);

    EXPECT_EQ (b.getStripArea (b.getLocalBounds(), 1.0f), juce::Rectangle<int> (10, 577 - 10 - 24 - 6 - 38, 700, 38));

    const auto buttons = b.getFooterButtons();
    // Six buttons share 700 pixels with five gaps of 6: 670 / 6 is 111 by integer division, so the
    // last button ends at 706, short of 710, and all sit at y 543.
    const auto buttonWidth = (700 - 5 * 6) / 6;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (buttons[(size_t) i]->getBounds(), juce::Rectangle<int> (10 + i * (buttonWidth + 6), 577 - 10 - 24, buttonWidth, 24))
            << buttons[(size_t) i]->getButtonText();
    EXPECT_EQ (buttons[0]->getButtonText(), "NEW FOLDER");
    EXPECT_EQ (buttons[5]->getButtonText(), "CLOSE");
}

TEST_F (BrowserFrame, LengthsScaleWithTheWidth)
{
    auto& b = makeBrowser();
    // Exactly twice the design size, so every length doubles: inset 20, folder list 380, rows 48,
    // header 44.
    b.setBounds (0, 0, 1440, 1154);

    EXPECT_EQ (b.folderList.getX(), 20);
    EXPECT_EQ (b.folderList.getWidth(), 380);
    EXPECT_EQ (b.presetList.getRowHeight(), 48);
    EXPECT_EQ (b.searchBox.getHeight(), 44);
}

TEST_F (BrowserFrame, ATinyBrowserGivesTheListsNoHeightRatherThanNegativeSizes)
{
    auto& b = makeBrowser();
    // The bands above and below the lists take 122 pixels at a width of 720.
    for (const auto size : { juce::Point<int> (720, 50), juce::Point<int> (720, 121), juce::Point<int> (1440, 200),
                             juce::Point<int> (60, 2), juce::Point<int> (1, 1), juce::Point<int> (0, 0) })
    {
        b.setBounds (0, 0, size.x, size.y);
        for (auto* child : b.getChildren())
            EXPECT_TRUE (hasNoNegativeSize (*child)) << child->getName() << " at " << size.x << " x " << size.y;
        EXPECT_GE (b.getStripArea (b.getLocalBounds(), (float) size.x / 720.0f).getHeight(), 0);
        EXPECT_GE (b.presetList.getRowHeight(), 1);
        // Zero list height is required only where the bands plainly exceed every height tried.
        if (size.x >= 720)
        {
            EXPECT_EQ (b.presetList.getHeight(), 0) << size.x << " x " << size.y;
            EXPECT_EQ (b.folderList.getHeight(), 0);
        }
    }
}

TEST_F (BrowserFrame, TheStripShowsStatusThenHintThenDetailsThenTheSearchLine)
{
    TestHelpers::FakeClock clock;
    // Default sorts first, so this preset is row 1, and its description is what the strip shows
    // once the row is detailed.
    BrowserTest::writePreset ("Warm.HalvessaPreset", 4.0f, "Round and slow.");
    auto& b = makeBrowser();
    b.setShown (true);

    EXPECT_EQ (b.getStripText(), "hover a preset to read what it does. Click loads; double-click loads and closes.");

    b.showPresetDetails (1);
    EXPECT_EQ (b.getStripText(), "Round and slow.");

    // A hint outranks the details, and a status outranks both.
    b.hoverHint = "Deletes the selected preset.";
    EXPECT_EQ (b.getStripText(), "Deletes the selected preset.");

    b.setStatus ("Saved.");
    EXPECT_EQ (b.getStripText(), "Saved.");

    // One millisecond past the hold, the tick drops the status.
    clock.advance (VXBankBrowser::statusHoldMs + 1);
    b.timerCallback();
    EXPECT_EQ (b.getStripText(), "Round and slow.") << "the tick also took the hint: the mouse is over no control";
}

TEST_F (BrowserFrame, TheFavoritesViewSurvivesClosingTheEditorButNotTheOtherViews)
{
    auto& b = makeBrowser();
    b.rebuildFavouritesList();
    browser.reset();
    // The view of the destroyed browser carries over to the new one.
    EXPECT_EQ (makeBrowser().view, VXBankBrowser::favouritesView);

    // Leaving favourites for a folder makes the next browser open on folders.
    browser->rebuildFolderList (0);
    browser.reset();
    EXPECT_EQ (makeBrowser().view, VXBankBrowser::folderView);
}

TEST_F (BrowserFrame, ShowingSelectsTheLoadedPresetInItsFolderAndRecordsItsNeighbours)
{
    BrowserTest::writePreset ("Drums/Kick.HalvessaPreset");
    const auto snare = BrowserTest::writePreset ("Drums/Snare.HalvessaPreset");
    BrowserTest::writePreset ("Drums/Tom.HalvessaPreset");
    processor->setLoadedPreset (snare, "Snare");

    auto& b = makeBrowser();
    b.setShown (true);

    EXPECT_TRUE (b.isVisible());
    // Folder index 1 is Drums (0 is the root); its row is 3 because Favorites and Search take rows
    // 0 and 1.
    EXPECT_EQ (b.selectedFolderIndex, 1);
    EXPECT_EQ (b.folderList.getSelectedRow(), 3);
    EXPECT_EQ (b.presetList.getSelectedRow(), 1);
    EXPECT_EQ (b.nextNeighbour, BrowserTest::bankRoot().getChildFile ("Drums/Tom.HalvessaPreset").getFullPathName());
    EXPECT_EQ (b.neighbourKey, "walk");
    EXPECT_EQ (passesStarted, 1) << "showing starts an index pass";
}

TEST_F (BrowserFrame, ShowingWithoutALoadedFileSelectsNothing)
{
    BrowserTest::writePreset ("Drums/Kick.HalvessaPreset");
    const auto folder = BrowserTest::bankRoot().getChildFile ("Drums");

    // No file, a folder, and a file that does not exist: none of these is a preset in the list.
    for (const auto& loaded : { juce::File(), folder, folder.getChildFile ("Gone.HalvessaPreset") })
    {
        processor->setLoadedPreset (loaded, "Gone");
        auto& b = makeBrowser();
        b.setShown (true);
        EXPECT_EQ (b.presetList.getSelectedRow(), -1) << loaded.getFullPathName();
        EXPECT_EQ (b.selectedFolderIndex, 0);
        EXPECT_TRUE (b.neighbourKey.isEmpty());
    }
}

TEST_F (BrowserFrame, HidingStopsTheTimerEndsTheSearchAndHidesThePanels)
{
    auto& b = makeBrowser();
    b.setShown (true);
    b.savePanel.setVisible (true);
    b.searchBox.setText ("warm", true);
    TestHelpers::pumpMessages (20); // the box reports edits asynchronously
    ASSERT_EQ (b.view, VXBankBrowser::searchView);

    b.setShown (false);
    EXPECT_FALSE (b.isVisible());
    EXPECT_FALSE (b.isTimerRunning());
    EXPECT_FALSE (b.savePanel.isVisible());
    EXPECT_EQ (b.view, VXBankBrowser::folderView);
    EXPECT_TRUE (b.searchBox.getText().isEmpty());
}

TEST_F (BrowserFrame, DestroyingTheBrowserWaitsForARunningScan)
{
    juce::WaitableEvent passStarted;
    std::atomic<bool> passStillWorking { false };

    FingerprintThread::Seams seams;
    // Runs on the scan thread; the flag is true only during the 100 ms sleep.
    seams.bankRoot = [&]
    {
        passStillWorking = true;
        passStarted.signal();
        juce::Thread::sleep (100);
        passStillWorking = false;
        return BrowserTest::bankRoot();
    };
    {
        VXBankBrowser b (*processor, std::move (seams));
        b.setShown (true);
        ASSERT_TRUE (passStarted.wait (WaitDeadline::defaultMs));
    }
    // Had the destructor returned before the pass ended, the sleep would still be running and the
    // flag would be true.
    EXPECT_FALSE (passStillWorking) << "the destructor returned only after the pass";
    TestHelpers::pumpMessages (20); // whatever the pass posted finds no browser: nothing happens
}

TEST_F (BrowserFrame, ClosingDuringAStalledScanWaitsOnceAndTheReleasedScanTouchesNothingOfIt)
{
    BrowserTest::writePreset ("Warm.HalvessaPreset");
    BankTest::StalledReads stalled; // a read stuck on a hung network folder
    FingerprintThread::Seams seams;
    seams.readPreset = stalled.reader();

    auto b = std::make_unique<VXBankBrowser> (*processor, std::move (seams));
    b->setShown (true);
    // The scan is now stuck in a read that only release ends.
    ASSERT_TRUE (stalled.waitForARead());

    const auto startMs = juce::Time::getMillisecondCounterHiRes();
    b.reset();
    const auto closingMs = juce::Time::getMillisecondCounterHiRes() - startMs;
    // The browser waits once; a second wait would make it twice as long. Everything short of
    // that is room for a loaded machine (the sanitizer build runs this with no second run).
    constexpr double slackMs = 500.0;
    EXPECT_LT (closingMs, 2 * FingerprintThread::stopTimeoutMs - slackMs);

    // Released after the browser is gone, the scan ends on its own: everything it uses is its
    // own (the sanitizer build checks that nothing freed is touched) and it posts nothing.
    stalled.release();
    // The stalled read returns after release; the pump then runs whatever the scan posted, with no
    // browser to receive it.
    EXPECT_TRUE (stalled.waitUntilReadersAreGone());
    TestHelpers::pumpMessages (20);
}
