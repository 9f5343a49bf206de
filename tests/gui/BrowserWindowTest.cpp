// The preset browser and the preset bar inside the real editor, in a top-level window on the
// test display, driven with real X pointer and key events; what they do is checked in the
// processor (its parameters and loaded-preset record) and on the bar.
#include "BrowserWindowFixture.h"

#include <gtest/gtest.h>

#include "bank/VXBankBar.h"
#include "bank/VXBankBrowser.h"
#include "core/ParameterIds.h"
#include "core/storage/BankFolder.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/PresetFile.h"
#include "support/ComponentSearch.h"
#include "support/EditorTestSupport.h"
#include "support/GuiHarness.h"
#include "support/TestHelpers.h"

// The ratio as a plain value, compared with the ratios the fixture writes: Warm 5, Kick 3, Snare
// 4.
class BrowserInWindow : public BrowserWindowFixture
{
protected:
    float ratio() const { return TestHelpers::plain (*processor, ParameterIds::ratio); }
};

TEST_F (BrowserInWindow, AClickedPresetLoadsIntoTheProcessorAndNamesTheBar)
{
    open();
    openBrowser();
    ASSERT_EQ (browser->presetPaths.size(), 2) << "the root: Default and Warm";

    // A single click on row 1 loads Warm. The bar takes the name with no modified dot, since the
    // sound equals the file.
    ASSERT_TRUE (input.click (browser->presetList, rowPoint (browser->presetList, 1)));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return loadedName() == "Warm"; }));
    EXPECT_EQ (ratio(), 5.0f);
    EXPECT_EQ (bar->presetName, "Warm");
    EXPECT_FALSE (bar->modified);
    EXPECT_TRUE (browser->isVisible()) << "one click keeps the browser open";

    // Folder list row 3 gives folder index 1 here, so list rows and folder indices do not line up.
    ASSERT_TRUE (input.click (browser->folderList, rowPoint (browser->folderList, 3)));  // Drums
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->presetPaths.size() == 2 && browser->selectedFolderIndex == 1; }));
    const auto p = rowPoint (browser->presetList, 1);
    // The pointer is moved first. The tool's two presses of button 1, 80 ms apart, then land on
    // Snare's row as one double click.
    ASSERT_TRUE (input.moveTo (browser->presetList, p));
    ASSERT_TRUE (input.run ({ "click", "--repeat", "2", "--delay", "80", "1" }));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return loadedName() == "Snare" && ! browser->isVisible(); }))
        << "a double click loads and closes";
    EXPECT_EQ (ratio(), 4.0f);
    EXPECT_EQ (bar->presetName, "Snare");
    // Closing returns the window to its narrow shape.
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return editor->getWidth() < editor->getHeight(); })) << "back to 285:577";
}

TEST_F (BrowserInWindow, TheBarsArrowsStepThroughTheBankWithTheBrowserClosed)
{
    open();
    // With the browser closed, the right arrow steps from Default to Warm. A second step crosses
    // from the root into Drums.
    ASSERT_TRUE (input.click (*bar, bar->rightArrowArea.getCentre()));
    // On failure, the message also shows the browser's status and the editor's help text.
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return bar->presetName == "Warm"; })) << "Default, then Warm; the bar shows " << bar->presetName << ", status " << browser->statusText << ", help " << editor->helpText;
    EXPECT_EQ (ratio(), 5.0f);

    ASSERT_TRUE (input.click (*bar, bar->rightArrowArea.getCentre()));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return bar->presetName == "Kick"; })) << "on into the next folder";
    EXPECT_EQ (ratio(), 3.0f);

    ASSERT_TRUE (input.click (*bar, bar->leftArrowArea.getCentre()));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return bar->presetName == "Warm"; }));
    // Left steps Kick, Warm, Default. A third step past Default wraps to the last preset in the
    // bank, Snare.
    ASSERT_TRUE (input.click (*bar, bar->leftArrowArea.getCentre()));
    ASSERT_TRUE (input.click (*bar, bar->leftArrowArea.getCentre()));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return bar->presetName == "Snare"; })) << "back past the first wraps to the last";
    EXPECT_EQ (loadedName(), "Snare");
    EXPECT_FALSE (browser->isVisible());
}

TEST_F (BrowserInWindow, TheModifiedDotFollowsTheSoundAndTheDeletedFile)
{
    open();
    ASSERT_TRUE (input.click (*bar, bar->rightArrowArea.getCentre()));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return bar->presetName == "Warm"; }));
    EXPECT_FALSE (bar->modified);

    // A ratio of 1 differs from Warm's 5, so the dot shows. Setting 5 again matches the file, and
    // the dot goes.
    TestHelpers::setPlain (*processor, ParameterIds::ratio, 1.0f);
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return bar->modified; })) << "within the editor's 30 ms tick";
    TestHelpers::setPlain (*processor, ParameterIds::ratio, 5.0f);
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return ! bar->modified; }));

    storage::getBankRoot().getChildFile ("Warm.HalvessaPreset").deleteFile();
    // The bar's file check runs every second (PresetBar.ShowsDeletedWhileTheLoadedFileIsGone);
    // here it only has to come.
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return bar->deleted; })) << "the bar's file check";
}

TEST_F (BrowserInWindow, ALongPressBecomesTheRowsMenuClickButADragDoesNot)
{
    open();
    openBrowser();
    std::vector<juce::Point<int>> menuClicks;
    // The browser's own handler is kept. The wrapper records where each long press landed, then
    // passes the event on, so the menu still opens.
    auto deliver = browser->presetHold.callback;
    browser->presetHold.callback = [&] (const juce::MouseEvent& e)
    {
        menuClicks.push_back (e.getEventRelativeTo (&browser->presetList).getPosition());
        deliver (e);
    };

    const auto row = rowPoint (browser->presetList, 1);
    // After Warm loads, the loaded-preset record is set to "Other", so any later load shows as a
    // change of name.
    ASSERT_TRUE (input.click (browser->presetList, row));               // select (and load) Warm first
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return loadedName() == "Warm"; }));
    processor->setLoadedPreset ({}, "Other");

    const auto at = browser->presetList.localPointToGlobal (row);
    // One press held for 1.3 s without moving, sent as a single run so its timing is not broken
    // up.
    ASSERT_TRUE (input.run ({ "mousemove", juce::String (at.x), juce::String (at.y), "mousedown", "1", "sleep", "1.3", "mouseup", "1" }));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return menuClicks.size() == 1; }));
    // The recorded position falls in row 1, the row that was pressed.
    EXPECT_EQ (browser->presetList.getRowContainingPosition (menuClicks[0].x, menuClicks[0].y), 1);
    EXPECT_EQ (browser->presetList.getSelectedRow(), 1) << "the row the menu is for";
    EXPECT_EQ (loadedName(), "Other") << "the release that ended the long press loads nothing";

    // The second press moves 20 pixels away while held and comes back before the release.
    ASSERT_TRUE (input.run ({ "mousemove", juce::String (at.x), juce::String (at.y), "mousedown", "1",
                              "mousemove", juce::String (at.x + 20), juce::String (at.y), "sleep", "1.3",
                              "mousemove", juce::String (at.x), juce::String (at.y), "mouseup", "1" }));
    // Gives any late long-press callback 200 ms to arrive before the count is checked.
    GuiHarness::pump (200);
    EXPECT_EQ (menuClicks.size(), 1u) << "moving away disarms the long press";
}

TEST_F (BrowserInWindow, AClickOutsideClosesTheBrowserAndTheGuardSwallowsTheSecond)
{
    open();
    openBrowser();
    auto* bypass = ComponentSearch::findChild (editor->panel, ParameterIds::bypass);
    ASSERT_NE (bypass, nullptr);
    // The button must lie outside the browser, or the click would not be an outside click.
    ASSERT_FALSE (browser->getBounds().contains (bypass->getBounds().getCentre())) << "the button lies outside the browser";
    const auto bypassBefore = TestHelpers::plain (*processor, ParameterIds::bypass);

    // The product's clock stands still from here: the guard lasts until the test moves it on,
    // however late a loaded machine gets round to the second press (its length is tested apart).
    TestHelpers::FakeClock clock;
    // The fake clock is started at the real counter, so the product's time does not jump when it
    // takes over.
    TestHelpers::FakeClock::set (juce::Time::getMillisecondCounter());
    auto& desktop = juce::Desktop::getInstance();
    const auto pressesBefore = desktop.getMouseButtonClickCounter();
    ASSERT_TRUE (input.moveTo (*bypass));
    // Two presses on the bypass button: the first closes the browser, the second falls inside the
    // guard's time.
    ASSERT_TRUE (input.run ({ "click", "--repeat", "2", "--delay", "100", "1" }));
    // The click counter rising by two shows both presses reached the window; the drag check waits
    // for the release of the second.
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return desktop.getMouseButtonClickCounter() == pressesBefore + 2 && ! desktop.getMainMouseSource().isDragging(); }))
        << "both presses reached the window";
    EXPECT_FALSE (browser->isVisible());
    EXPECT_EQ (TestHelpers::plain (*processor, ParameterIds::bypass), bypassBefore)
        << "neither the closing click nor the quick second one reached the button";

    // Moving the clock one millisecond past the guard's length ends it.
    TestHelpers::FakeClock::advance (OutsideCatcher::guardMs + 1);
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return ! browser->outsideCatcher.isVisible(); })) << "the guard's layer goes once its time is over";
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return editor->getWidth() < editor->getHeight(); }));
    // The narrow window must be in place before the next click, or the click could land beside the
    // button.
    ASSERT_TRUE (waitForWindowSize()) << "the window is narrow again before the next click";
    ASSERT_TRUE (input.click (*bypass));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return TestHelpers::plain (*processor, ParameterIds::bypass) != bypassBefore; }))
        << "once the guard has passed the button answers again";
}

TEST_F (BrowserInWindow, TheListsAnswerTheKeyboard)
{
    open();
    openBrowser();
    // The keys reach the editor only through a window with the input focus.
    ASSERT_TRUE (input.focus (*window));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->presetList.hasKeyboardFocus (true); }))
        << "the preset list takes the keys when the browser opens";

    // The first Down selects a row. The second moves to row 1, Warm, and loads it.
    ASSERT_TRUE (input.key ("Down"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->presetList.getSelectedRow() >= 0; }));
    ASSERT_TRUE (input.key ("Down"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return loadedName() == "Warm"; })) << "moving the selection loads";
    EXPECT_EQ (ratio(), 5.0f);

    // Left moves the keys to the folder list, and Down there selects Drums. Right goes back into
    // the preset list and loads its first row, Kick.
    ASSERT_TRUE (input.key ("Left"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->folderList.hasKeyboardFocus (true); }));
    ASSERT_TRUE (input.key ("Down"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->selectedFolderIndex == 1; })) << "Drums";
    ASSERT_TRUE (input.key ("Right"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return loadedName() == "Kick"; })) << "into the list, loading its first row";

    ASSERT_TRUE (input.key ("Down"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return loadedName() == "Snare"; }));
    // Escape closes the browser; the bar keeps the last preset loaded.
    ASSERT_TRUE (input.key ("Escape"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return ! browser->isVisible(); }));
    EXPECT_EQ (bar->presetName, "Snare");
}

//==============================================================================
class BrowserScreenshots : public BrowserInWindow, public ::testing::WithParamInterface<ThemeShot>
{
};

TEST_P (BrowserScreenshots, TheOpenBrowser)
{
    const auto c = GetParam();
    // Two more presets, in a nested folder and a second top folder, so the picture shows more than
    // one level of folders.
    writeBrowserTestPreset ("Drums/Toms/Floor Tom.HalvessaPreset", 2.0f);
    writeBrowserTestPreset ("Vocals/Lead Vocal Bright.HalvessaPreset", 3.0f);
    ASSERT_NO_FATAL_FAILURE (openInTheme (c.globalTheme, c.width));
    openBrowser();

    // Row 3 is still Drums at folder index 1 with the extra folders written.
    ASSERT_TRUE (input.click (browser->folderList, rowPoint (browser->folderList, 3)));   // Drums
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->selectedFolderIndex == 1; }));
    ASSERT_TRUE (input.click (browser->presetList, rowPoint (browser->presetList, 1)));   // Snare
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return bar->presetName == "Snare"; }));
    // A ratio of 6 differs from Snare's 4, so the picture shows the modified dot.
    TestHelpers::setPlain (*processor, ParameterIds::ratio, 6.0f);
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return bar->modified; }));
    hoverPresetRow (1);

    const auto shot = writeScreenshot ("browser", c);
    ASSERT_TRUE (shot.existsAsFile());
    // The saved image is as wide as the editor.
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (shot).getWidth(), editor->getWidth());
}

// The four theme and width cases from the fixture, each named as in "sanddune285".
INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, BrowserScreenshots, everyThemeShot(), nameOfThemeShot);
