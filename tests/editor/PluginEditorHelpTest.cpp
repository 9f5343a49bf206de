// The help bar: status messages held against hover help, the switch on the help strip, what
// shows with help off, and where the bar sits.
#include "support/EditorTestSupport.h"

#include "core/storage/GlobalSettings.h"
#include "core/storage/StorageNotices.h"
#include "editor/HelpTexts.h"
#include "editor/PanelLayout.h"
#include "support/TestHelpers.h"

namespace
{
    // The raw stored text, which is "1" or "2" once help has been switched.
    juce::String storedTooltipSetting()
    {
        return storage::openGlobalSettings()->getValue (storage::GlobalSettingsKeys::tooltipOn);
    }

    /** A point inside the help strip, in the panel's coordinates. */
    juce::Point<int> inHelpStrip (const PluginEditor& editor)
    {
        // Height 1130 on the 1154 canvas lies inside the help strip, which at full size spans 1107
        // to 1151. At 577 it maps to 565, inside 553.5 to 575.5.
        return { editor.getWidth() / 2, juce::roundToInt (1130.0 * editor.getHeight() / 1154.0) };
    }
}

using EditorHelp = EditorTest::EditorFixture;

// The hold must be measured as elapsed time on the 32-bit millisecond counter. Starting at
// 0xfffffff0, the 4000 ms hold passes zero, and the message must still last exactly until 4000 ms,
// no earlier and no later.
TEST_F (EditorHelp, AStatusMessageHoldsFourSecondsAgainstHoverHelpAcrossTheCounterWrap)
{
    for (juce::uint32 start : { 1000000u, 0x7ffffff0u, 0xfffffff0u })
    {
        // Each pass installs its own fake clock, so the start values do not carry over between
        // passes.
        TestHelpers::FakeClock clock;
        TestHelpers::FakeClock::set (start);
        auto editor = openEditor();
        // With nothing hovered, the first help tick shows the default text.
        tick (*editor, PluginEditor::helpTimerId);
        EXPECT_EQ (editor->helpText, HelpTexts::defaultText);

        editor->showStatusMessage ("Saved \"Warm\".");
        // At 3999 ms the status message still wins over hover help; the next millisecond releases
        // it.
        TestHelpers::FakeClock::advance (3999);
        tick (*editor, PluginEditor::helpTimerId);
        EXPECT_EQ (editor->helpText, "Saved \"Warm\".") << start;

        TestHelpers::FakeClock::advance (1);
        tick (*editor, PluginEditor::helpTimerId);
        EXPECT_EQ (editor->helpText, HelpTexts::defaultText) << start;
    }
}

TEST_F (EditorHelp, WithHelpOffNothingShowsNotEvenStatusMessages)
{
    // Mode 2 is help off and mode 1 is help on, as the help strip test below confirms.
    storage::setTooltipMode (2);
    auto editor = openEditor();
    tick (*editor, PluginEditor::helpTimerId);
    EXPECT_EQ (editor->helpText, "");
    editor->showStatusMessage ("Saved.");
    EXPECT_EQ (editor->helpText, "");

    // Nothing is drawn over the panel where the bar would be.
    const auto helpBar = editor->getHelpBarArea().getSmallestIntegerContainer();
    // The bar area is captured with help off, then again with help on and some text. The two
    // centre pixels must differ, which shows that nothing was painted there while help was off.
    const auto withHelpOff = editor->createComponentSnapshot (helpBar);
    storage::setTooltipMode (1);
    editor->setHelpText ("Help Menu");
    const auto withHelpOn = editor->createComponentSnapshot (helpBar);
    const auto centre = helpBar.withZeroOrigin().getCentre();
    EXPECT_NE (withHelpOff.getPixelAt (centre.x, centre.y), withHelpOn.getPixelAt (centre.x, centre.y));
}

// The processor's message is set under its state lock before any editor exists. The first editor
// shows it at once and keeps it through a later hover tick. It is consumed, so the next editor
// does not show it again.
TEST_F (EditorHelp, AMessageLeftByTheProcessorShowsOnceInTheNextEditorAndIsHeld)
{
    TestHelpers::FakeClock clock;
    {
        const juce::ScopedLock sl (processor->stateLock);
        processor->pendingMessage = "The Default preset could not be written.";
    }
    {
        auto editor = openEditor();
        EXPECT_EQ (editor->helpText, "The Default preset could not be written.");
        TestHelpers::FakeClock::advance (1000);
        tick (*editor, PluginEditor::helpTimerId);
        EXPECT_EQ (editor->helpText, "The Default preset could not be written.") << "not replaced by the next hover tick";
    }
    auto next = openEditor();
    EXPECT_NE (next->helpText, "The Default preset could not be written.");
}

// Two messages are queued: the processor's held message and a storage notice posted twice under
// the same key. The held message is shown first. The notice replaces it only after statusHoldMs
// has passed, and it appears in one editor only.
TEST_F (EditorHelp, AStorageNoticeWaitsForTheHeldMessageAndShowsInOneEditorOnce)
{
    TestHelpers::FakeClock clock;
    const juce::String notice ("The settings file could not be read and was reset to the defaults.");
    {
        const juce::ScopedLock sl (processor->stateLock);
        processor->pendingMessage = "The Default preset could not be written.";
    }
    storage::Notices::post ("damaged", notice);
    storage::Notices::post ("damaged", notice); // met again by another reader

    auto editor = openEditor();
    tick (*editor, PluginEditor::stateTimerId);
    EXPECT_EQ (editor->helpText, "The Default preset could not be written.") << "each message gets its time";

    // One millisecond past the hold, the next state tick lets the notice in.
    TestHelpers::FakeClock::advance (PluginEditor::statusHoldMs + 1);
    tick (*editor, PluginEditor::stateTimerId);
    EXPECT_EQ (editor->helpText, notice);
    TestHelpers::FakeClock::advance (1000);
    tick (*editor, PluginEditor::helpTimerId);
    EXPECT_EQ (editor->helpText, notice) << "held like any status message";

    auto other = openEditor();
    tick (*other, PluginEditor::stateTimerId);
    EXPECT_NE (other->helpText, notice) << "once per process, not per instance";
}

// While help is off the notice stays queued rather than being used up unseen. Switching help on
// lets the next state tick show it.
TEST_F (EditorHelp, AStorageNoticeWaitsWhileHelpIsOff)
{
    TestHelpers::FakeClock clock;
    storage::setTooltipMode (2);
    storage::Notices::post ("damaged", "The theme file could not be read; Black Sand is used until you pick a theme.");
    auto editor = openEditor();
    tick (*editor, PluginEditor::stateTimerId);
    EXPECT_TRUE (storage::Notices::isPending()) << "nobody would see it in the help bar now";

    editor->toggleTooltips();
    tick (*editor, PluginEditor::stateTimerId);
    EXPECT_EQ (editor->helpText, "The theme file could not be read; Black Sand is used until you pick a theme.");
}

// A press in the help strip toggles the process-wide tooltip mode and writes it to the settings
// file. A second press is ignored unless at least 60 ms have passed since the one that took
// effect.
TEST_F (EditorHelp, ClickingTheHelpStripSwitchesHelpForEveryInstanceAndIgnoresAQuickSecondClick)
{
    TestHelpers::FakeClock clock;
    auto editor = openEditor();
    auto other = openEditor();
    const auto press = [&] { editor->mouseDown (EditorTest::makePress (editor->panel, inHelpStrip (*editor))); };

    press();
    EXPECT_EQ (storage::getTooltipMode(), 2);
    EXPECT_EQ (storedTooltipSetting(), "2");
    EXPECT_EQ (editor->helpText, "");
    other->setHelpText ("Help Menu");
    // The other editor reads the same global mode, so its own help text is blanked as well.
    EXPECT_EQ (other->helpText, "") << "help is off in every editor of the process";

    TestHelpers::FakeClock::advance (59);
    press();
    EXPECT_EQ (storage::getTooltipMode(), 2) << "a second click within 60 ms does nothing";

    // Total time since the first press is now 60 ms, so this press takes effect.
    TestHelpers::FakeClock::advance (1);
    press();
    EXPECT_EQ (storage::getTooltipMode(), 1);
    EXPECT_EQ (storedTooltipSetting(), "1");

    TestHelpers::FakeClock::advance (100);
    // The centre of the panel lies outside the strip.
    editor->mouseDown (EditorTest::makePress (editor->panel, { editor->getWidth() / 2, editor->getHeight() / 2 }));
    EXPECT_EQ (storage::getTooltipMode(), 1) << "a click outside the strip";
    // The point is in the menu button's own coordinates.
    editor->mouseDown (EditorTest::makePress (editor->menuButton, { 2, 2 }));
    EXPECT_EQ (storage::getTooltipMode(), 1) << "a click on a control";
}

TEST_F (EditorHelp, TheHelpStripDoesNothingWhileTheBrowserIsOpen)
{
    TestHelpers::FakeClock clock;
    // The editor is opened with the preset bar, and then the browser is opened through it. A strip
    // press must then leave help on.
    auto editor = openEditor (true);
    bar->onOpenBrowser();
    editor->mouseDown (EditorTest::makePress (editor->panel, inHelpStrip (*editor)));
    EXPECT_EQ (storage::getTooltipMode(), 1);
}

TEST_F (EditorHelp, TheBarSitsAtTheBottomOfThePanelAndScalesWithIt)
{
    // A stored width of 285 makes the editor open at 285 x 577.
    setStoredWidth ("285");
    auto editor = openEditor();
    ASSERT_EQ (editor->getHeight(), 577);
    // The bar is exactly half of its full-size rectangle (10, 1107, 550, 44). The text area sits
    // inside it, inset 11 across and 2 down at this size.
    EXPECT_EQ (editor->getHelpBarArea(), juce::Rectangle<float> (5.0f, 553.5f, 275.0f, 22.0f));
    EXPECT_EQ (editor->helpTextArea, juce::Rectangle<float> (16.0f, 555.5f, 253.0f, 18.0f));

    editor->setSize (570, 1154);
    EXPECT_EQ (editor->getHelpBarArea(), juce::Rectangle<float> (10.0f, 1107.0f, 550.0f, 44.0f));
    const auto& strip = PanelLayout::helpStrip;
    // At full size the bar equals the layout's helpStrip rectangle exactly.
    EXPECT_EQ (editor->getHelpBarArea(), juce::Rectangle<float> (strip.x, strip.y, strip.w, strip.h)) << "the strip the artwork keeps bare";
}
