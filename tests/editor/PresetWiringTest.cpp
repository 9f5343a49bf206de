// The editor's wiring of the preset bar, the browser and the A/B slots, with the product's own
// bank components: what the bar shows and what the processor's parameters hold.
#include <gtest/gtest.h>

#include "bank/VXBankBar.h"
#include "bank/VXBankBrowser.h"
#include "core/ParameterIds.h"
#include "core/storage/BankFolder.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/PresetFile.h"
#include "editor/HelpTexts.h"
#include "support/ComponentSearch.h"
#include "support/EditorTestSupport.h"
#include "support/TestHelpers.h"

#include <array>

namespace
{
    // Fixture for the real bank bar and browser; every test starts with one preset, Warm, in the
    // bank root, with Ratio 5 and a description the tests look for.
    class PresetWiring : public EditorTest::EditorFixture
    {
    protected:
        void SetUp() override
        {
            // The base SetUp runs before Warm is written, so the fixture's own preparation is in
            // place first.
            EditorFixture::SetUp();
            PresetSnapshot warm;
            warm.values[ParameterIds::ratio] = 5.0f;
            warm.description = "Round and slow.";
            storage::writePresetFile (storage::getBankRoot().getChildFile ("Warm.HalvessaPreset"), warm, nullptr);
        }

        std::unique_ptr<PluginEditor> open()
        {
            auto editor = openEditorWithBank();
            // The casts give null if the editor holds other bank components; the first test
            // asserts they do not.
            browser = dynamic_cast<VXBankBrowser*> (editor->bankBrowser.get());
            bar = dynamic_cast<VXBankBar*> (editor->bankBar.get());
            return editor;
        }

        /** Loads Warm through the browser, as a click on its row does. */
        void loadWarm()
        {
            // The list for folder row 0 is rebuilt first so presetPaths holds the bank root's
            // presets and indexOf can find Warm's row; a missing Warm would give -1.
            browser->rebuildFolderList (0);
            browser->loadPresetAtRow (browser->presetPaths.indexOf (storage::getBankRoot().getChildFile ("Warm.HalvessaPreset")), false);
        }

        float ratio() const { return TestHelpers::plain (*processor, ParameterIds::ratio); }
        void turnRatio (float value) { TestHelpers::setPlain (*processor, ParameterIds::ratio, value); }

        /** Under VST3 the process core moves the gain-reduction meter parameter as audio runs. */
        float meter() const { return TestHelpers::plain (*processor, ParameterIds::gainReduction); }

        /** 200 ms of noise through the processor, as a host plays it (the meter is written every
            50 ms): loud enough for the compressor to work, at a level of its own each time so
            that the meter moves. */
        void play()
        {
            // At 48 kHz this is 9600 samples, handed on with a block size of 512.
            constexpr int playedSamples = (int) (sampleRate * 0.2);
            juce::AudioBuffer<float> audio (processor->getTotalNumInputChannels(), playedSamples);
            // played is incremented before use, so the first call takes level 0.5 with seed 1,
            // then 0.8, 1.0, 0.5 and so on; each run differs in level and seed so that the meter
            // changes.
            ++played;
            TestHelpers::fillNoise (audio, noiseLevels[played % noiseLevels.size()], (juce::int64) played);
            TestHelpers::processInBlocks (*processor, audio, { blockSize });
        }

        static constexpr double sampleRate = 48000.0;
        static constexpr int blockSize = 512;
        static constexpr std::array<float, 3> noiseLevels { 1.0f, 0.5f, 0.8f };
        size_t played = 0;

        VXBankBrowser* browser = nullptr;
        VXBankBar* bar = nullptr;
    };
}

TEST_F (PresetWiring, ALoadNamesTheBarAndClearsTheMarkAndItsDescriptionReachesTheHelpBar)
{
    auto editor = open();
    ASSERT_NE (browser, nullptr);
    ASSERT_NE (bar, nullptr);
    // The bar's component name is the ID the editor gives it.
    EXPECT_EQ (bar->getName(), "chrome.preset");

    turnRatio (1.0f);
    // The modified mark is worked out on the state tick, not when the parameter changes.
    tick (*editor, PluginEditor::stateTimerId);
    EXPECT_TRUE (bar->modified);

    // Loading resets the reference values, so the mark clears at once and the preset's description
    // goes to helpText.
    loadWarm();
    EXPECT_EQ (bar->presetName, "Warm");
    EXPECT_EQ (browser->currentName, "Warm");
    EXPECT_FALSE (bar->modified);
    EXPECT_EQ (editor->helpText, "Round and slow.");
    tick (*editor, PluginEditor::stateTimerId);
    EXPECT_FALSE (bar->modified) << "the loaded values are the new reference";
}

TEST_F (PresetWiring, ABComparesTheTurnedKnobWithTheLoadedPreset)
{
    auto editor = open();
    loadWarm();
    turnRatio (2.0f);
    tick (*editor, PluginEditor::stateTimerId);
    ASSERT_TRUE (bar->modified);

    // Slot B was seeded by the load, so switching restores Ratio 5, matches B's reference and
    // clears the mark; the name stays Warm in both slots.
    editor->switchABSlot (1);
    EXPECT_EQ (ratio(), 5.0f) << "B holds Warm as loaded";
    EXPECT_FALSE (bar->modified);
    EXPECT_EQ (bar->presetName, "Warm");

    // Slot A keeps the turned Ratio 2 against Warm's reference, so the mark returns.
    editor->switchABSlot (0);
    EXPECT_EQ (ratio(), 2.0f) << "A brings the turned knob back";
    EXPECT_TRUE (bar->modified);
    EXPECT_EQ (bar->presetName, "Warm");

    // Selecting the active slot again must neither swap values nor clear the mark.
    editor->switchABSlot (0);
    EXPECT_EQ (ratio(), 2.0f) << "the slot that is already active changes nothing";
    EXPECT_EQ (processor->slotBank.current, 0);
    EXPECT_TRUE (bar->modified);
}

TEST_F (PresetWiring, TheABButtonOfThePanelSwitchesSlots)
{
    auto editor = open();
    loadWarm();
    turnRatio (2.0f);
    // The editor must have connected the panel's callback; calling it with 1 has the same effect
    // as switchABSlot (1).
    ASSERT_TRUE (editor->panel.onABSwitch);
    editor->panel.onABSwitch (1);
    EXPECT_EQ (processor->slotBank.current, 1);
    EXPECT_EQ (ratio(), 5.0f);
}

TEST_F (PresetWiring, TheMeterOfARunningCompressorIsNoEditAndNeverMakesTheSlotsDiffer)
{
    // The meter parameter exists only in a VST3 instance; without it the rest of the test would
    // check nothing.
    ASSERT_NE (processor->parameterState.getParameter (ParameterIds::gainReduction), nullptr) << "a VST3 instance";
    // Prepared before the editor opens, so played audio drives the compressor and its meter.
    processor->prepareToPlay (sampleRate, blockSize);
    auto editor = open();
    loadWarm();

    // Each round first proves the meter moved; without that the no-edit checks below would pass
    // trivially.
    const auto playAndLook = [&] (const char* when) {
        const auto before = meter();
        play();
        ASSERT_NE (meter(), before) << when << ": the meter moves while the compressor works";
        tick (*editor, PluginEditor::stateTimerId);
        EXPECT_FALSE (bar->modified) << when;
        EXPECT_FALSE (processor->slotBank.slotsDiffer()) << when;
    };

    playAndLook ("after the load");

    // After the copy both slots hold the same values, so slotsDiffer must stay false however the
    // meter moves in the active slot.
    processor->slotBank.copyToOtherSlot(); // the panel's copy button
    playAndLook ("after copying A to B");
    editor->switchABSlot (1);
    EXPECT_FALSE (bar->modified) << "in B";
    playAndLook ("in B");
    editor->switchABSlot (0);
    EXPECT_FALSE (bar->modified) << "back in A";
    playAndLook ("back in A");

    editor.reset();
    // Audio runs while no editor is open; the reopened editor must still not count the meter's new
    // value as an edit.
    play();
    editor = open();
    EXPECT_FALSE (bar->modified) << "a reopened editor";
    playAndLook ("in the reopened editor");
    EXPECT_EQ (bar->presetName, "Warm");

    // A real knob change during audio must still set the mark, so the meter is ignored without
    // masking other parameters.
    turnRatio (2.0f);
    play();
    tick (*editor, PluginEditor::stateTimerId);
    EXPECT_TRUE (bar->modified) << "a turned knob still counts while audio runs";
}

TEST_F (PresetWiring, SwitchingTheThemeIsNoEditInEitherSlot)
{
    storage::setGlobalTheme (2); // the panel's theme button shows only while themes follow the preset
    auto editor = open();
    loadWarm();
    // Recorded so the assertion below can prove the click really flipped InfoDump.
    const auto infoDumpAtLoad = TestHelpers::plain (*processor, ParameterIds::infoDump);

    // The click tells the host that the state changed by flipping the hidden InfoDump parameter
    // on the panel's next tick.
    auto* themeButton = dynamic_cast<juce::Button*> (ComponentSearch::findChild (editor->panel, "chrome.theme"));
    ASSERT_NE (themeButton, nullptr);
    themeButton->triggerClick();
    // Messages are pumped before and after the panel's state tick so that the click and the
    // InfoDump change it schedules are both handled before the value is read.
    TestHelpers::pumpMessages (20);
    editor->panel.timerCallback (HLVSGUI::stateTimerId);
    TestHelpers::pumpMessages (20);
    ASSERT_NE (TestHelpers::plain (*processor, ParameterIds::infoDump), infoDumpAtLoad);

    // The flipped InfoDump must count as no edit in A, nor in B, whose reference was seeded by the
    // load.
    tick (*editor, PluginEditor::stateTimerId);
    EXPECT_FALSE (bar->modified);
    editor->switchABSlot (1);
    EXPECT_FALSE (bar->modified) << "in B, seeded by the load";
    editor->switchABSlot (0);
    EXPECT_FALSE (bar->modified) << "back in A";
}

TEST_F (PresetWiring, ANaNOnEitherSideCountsAsModified)
{
    auto editor = open();
    loadWarm();
    // A NaN never compares equal, so a NaN reference against the live Ratio 5 must count as
    // modified.
    editor->parameterSnapshot[ParameterIds::ratio] = std::numeric_limits<float>::quiet_NaN();
    editor->checkModified();
    EXPECT_TRUE (bar->modified);

    // With Ratio's reference removed and an unknown ID added, the mark stays clear: the unknown ID
    // is skipped and a live parameter with no reference is not counted.
    editor->parameterSnapshot.erase (ParameterIds::ratio);
    editor->parameterSnapshot["vx_halvesa_no_such_parameter"] = 1.0f;
    editor->checkModified();
    EXPECT_FALSE (bar->modified) << "a parameter the tree does not hold is skipped";
}

TEST_F (PresetWiring, ASessionRestoreShowsTheRestoredNameWithinATick)
{
    auto editor = open();
    loadWarm();
    // The saved state holds Warm's name and Ratio 5.
    juce::MemoryBlock state;
    processor->getStateInformation (state);

    turnRatio (1.0f);
    {
        // Another instance is restored from the same state while this processor's loaded preset is
        // renamed, so the bar has a different name to replace.
        auto other = TestHelpers::makeProcessor();
        other->setStateInformation (state.getData(), (int) state.getSize());
        processor->setLoadedPreset ({}, "Somewhere Else");
    }
    // The save panel is opened so the test can check that a restore closes it.
    browser->savePanel.setVisible (true);
    tick (*editor, PluginEditor::stateTimerId);
    ASSERT_TRUE (bar->modified);

    // One state tick after the restore is enough for the bar to show Warm, the mark to clear and
    // the save panel to close.
    processor->setStateInformation (state.getData(), (int) state.getSize());
    tick (*editor, PluginEditor::stateTimerId);
    EXPECT_EQ (bar->presetName, "Warm");
    EXPECT_EQ (ratio(), 5.0f);
    EXPECT_FALSE (bar->modified);
    EXPECT_FALSE (browser->savePanel.isVisible());
}

TEST_F (PresetWiring, ReopeningTheEditorKeepsTheNameAndTheMark)
{
    {
        auto editor = open();
        loadWarm();
        turnRatio (2.0f);
        tick (*editor, PluginEditor::stateTimerId);
        ASSERT_TRUE (bar->modified);
    }
    // The reopened editor takes the name and reference from the slot, so the mark still compares
    // Ratio 2 against Warm's 5.
    auto editor = open();
    EXPECT_EQ (bar->presetName, "Warm");
    EXPECT_EQ (browser->currentName, "Warm");
    EXPECT_TRUE (bar->modified);
}

TEST_F (PresetWiring, MessagesOfTheHiddenBrowserGoToTheHelpBar)
{
    auto editor = open();
    // With no favourites the list is empty, so a step makes the browser report that.
    browser->rebuildFavouritesList();
    bar->onStep (1);
    EXPECT_EQ (editor->helpText, "Favorites is empty. Pick a folder.");

    // The browser's message is held for a while, so hover help arriving straight after does not
    // replace it.
    editor->showHoverHelp ("hover text");
    EXPECT_EQ (editor->helpText, "Favorites is empty. Pick a folder.") << "held against hover help";
}

TEST_F (PresetWiring, TheNameBoxOpensAndClosesTheBrowserInTheWidenedWindow)
{
    auto editor = open();
    const auto narrow = editor->getWidth();
    bar->onOpenBrowser();
    EXPECT_TRUE (browser->isVisible());
    EXPECT_TRUE (editor->browserExpanded);
    EXPECT_GT (editor->getWidth(), narrow);
    // Only the origin is checked: 14, 56 at height 1154, scaled to the window's height.
    EXPECT_EQ (browser->getBounds(), juce::Rectangle<int> (juce::roundToInt (14 * editor->getHeight() / 1154.0),
                                                          juce::roundToInt (56 * editor->getHeight() / 1154.0),
                                                          browser->getWidth(), browser->getHeight()));

    bar->onOpenBrowser();
    EXPECT_FALSE (browser->isVisible());
    // Closing hides the browser at once; the window narrows back on the state tick.
    tick (*editor, PluginEditor::stateTimerId);
    EXPECT_EQ (editor->getWidth(), narrow);
}

namespace
{
    /** The rows of a list that show whole in its viewport. */
    juce::Range<int> rowsInView (juce::ListBox& list)
    {
        const auto* viewport = list.getViewport();
        const auto h = list.getRowHeight();
        const auto top = viewport->getViewPositionY();
        // The first row is rounded up and the end down, so only whole rows count: height 20, top
        // 30, view 100 gives (49 / 20, 130 / 20) = rows 2 to 5, end exclusive.
        return { (top + h - 1) / h, (top + viewport->getViewHeight()) / h };
    }
}

TEST_F (PresetWiring, TheBrowserOpensWithTheLoadedPresetOfABigFolderInViewAndSelected)
{
    // As the browser's first look at the bank would give it: Preset 0000 to 0199 in Big.
    const auto folder = storage::getBankRoot().getChildFile ("Big");
    // Four-digit names sort by number, so Preset 0068 lands at row 68.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE (storage::writePresetFile (folder.getChildFile ("Preset " + juce::String (i).paddedLeft ('0', 4) + ".HalvessaPreset"),
                                               PresetSnapshot(), nullptr));
    const auto loaded = folder.getChildFile ("Preset 0068.HalvessaPreset");

    // Checked at the design width and at the full canvas, where the list shows a different number
    // of rows.
    for (const auto width : { 285, 570 })
    {
        setStoredWidth (juce::String (width));
        auto editor = open();
        // Set after the editor opens and before the browser opens, so the browser must find the
        // loaded preset when it opens.
        processor->setLoadedPreset (loaded, "Preset 0068");

        bar->onOpenBrowser();
        ASSERT_TRUE (browser->isVisible());
        const auto row = browser->presetPaths.indexOf (loaded);
        ASSERT_EQ (row, 68);
        EXPECT_EQ (browser->presetList.getSelectedRow(), row) << width;
        EXPECT_TRUE (rowsInView (browser->presetList).contains (row))
            << width << ": rows " << rowsInView (browser->presetList).getStart() << " to " << rowsInView (browser->presetList).getEnd() - 1;
        EXPECT_TRUE (rowsInView (browser->folderList).contains (browser->folderList.getSelectedRow())) << "its folder too";

        // Reopened after the user scrolled away: the loaded preset is brought back into view.
        browser->presetList.scrollToEnsureRowIsOnscreen (0);
        // Closed and reopened after scrolling to row 0, which takes row 68 out of view; reopening
        // must bring it back.
        bar->onOpenBrowser();
        bar->onOpenBrowser();
        EXPECT_TRUE (rowsInView (browser->presetList).contains (row)) << width << " reopened";
    }
}

TEST_F (PresetWiring, SteppingToAPresetWithoutADescriptionLeavesNoStaleDescriptionInTheHelpBar)
{
    PresetSnapshot plain;
    // Plain has no description and sorts before Warm, so a step back from Warm reaches it.
    storage::writePresetFile (storage::getBankRoot().getChildFile ("Plain.HalvessaPreset"), plain, nullptr);
    auto editor = open();
    loadWarm();
    ASSERT_EQ (editor->helpText, "Round and slow.");

    // Warm, then back to Plain before it in the bank, stepped with the browser closed.
    bar->onStep (-1);
    ASSERT_EQ (bar->presetName, "Plain");
    // Warm's description is cleared at the step itself, before any help tick.
    EXPECT_NE (editor->helpText, "Round and slow.") << "Warm's description is not Plain's";
    // On the help tick the default hover text shows at once, not after the hold a description
    // gets.
    tick (*editor, PluginEditor::helpTimerId);
    EXPECT_EQ (editor->helpText, HelpTexts::defaultText) << "hover help at once, not after Warm's 4 s";

    bar->onStep (1);
    ASSERT_EQ (bar->presetName, "Warm");
    EXPECT_EQ (editor->helpText, "Round and slow.") << "a preset's own description still shows";
}
