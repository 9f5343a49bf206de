// The editor window itself: the Default preset for a new instance, the host's control lookup,
// the about window over the blurred panel, the places of the preset bar and browser, what the
// window leaves in the A/B slots, the process-wide hooks and the shared look-and-feel.
#include "support/EditorTestSupport.h"

#include "core/ParameterIds.h"
#include "core/storage/BankFolder.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/PresetFile.h"
#include "editor/HLVSFontLookAndFeel.h"
#include "editor/HelpTexts.h"
#include "editor/ThemePalette.h"
#include "support/TestHelpers.h"

using EditorWindow = EditorTest::EditorFixture;

namespace
{
    /** A Default preset whose Ratio differs from the parameter's default. */
    void writeDefaultWithRatio (float ratio)
    {
        PresetSnapshot snapshot;
        snapshot.name = "Default";
        snapshot.values[ParameterIds::ratio] = ratio;
        ASSERT_TRUE (storage::writePresetFile (storage::getDefaultPresetFile(), snapshot, nullptr));
    }
}

TEST_F (EditorWindow, ANewInstanceUnderAaxAppliesTheDefaultWhenItsFirstEditorOpensARestoredOneDoesNot)
{
    // Ratio 5 is written to the Default before the processor exists, so the processor could read
    // it at creation; the next assertion shows that under AAX it does not.
    writeDefaultWithRatio (5.0f);
    processor = TestHelpers::makeProcessor (juce::AudioProcessor::wrapperType_AAX);
    ASSERT_NE (TestHelpers::plain (*processor, ParameterIds::ratio), 5.0f) << "AAX leaves the Default to the editor";

    juce::MemoryBlock restoredSession;
    {
        // The first editor of this fresh instance must apply the Default itself and flag it with
        // defaultPending, which is why Ratio reads 5 here.
        auto editor = openEditor();
        EXPECT_TRUE (editor->defaultPending);
        EXPECT_EQ (TestHelpers::plain (*processor, ParameterIds::ratio), 5.0f);
        // Ratio is turned to 1 before the state is saved, so the saved session differs from the
        // Default and a wrongly applied Default would show up as 5.
        TestHelpers::setPlain (*processor, ParameterIds::ratio, 1.0f);
        processor->getStateInformation (restoredSession);
    }

    // A second fresh AAX instance gets the saved state before its first editor opens; that restore
    // is what must stop the editor from applying the Default.
    processor = TestHelpers::makeProcessor (juce::AudioProcessor::wrapperType_AAX);
    processor->setStateInformation (restoredSession.getData(), (int) restoredSession.getSize());
    auto editor = openEditor();
    EXPECT_FALSE (editor->defaultPending);
    EXPECT_EQ (TestHelpers::plain (*processor, ParameterIds::ratio), 1.0f) << "the session's value stays";
}

TEST_F (EditorWindow, HostsFindParameterControlsByName)
{
    auto editor = openEditor();
    // A bare component whose only link to the parameter is its name, the Attack ID; it is not one
    // of the editor's own controls.
    juce::Component control;
    control.setName (ParameterIds::attack);
    const auto* attack = processor->parameterState.getParameter (ParameterIds::attack);
    EXPECT_EQ (editor->getControlParameterIndex (control), attack->getParameterIndex());
    // The menu button's name is no parameter ID, so the lookup gives -1.
    EXPECT_EQ (editor->getControlParameterIndex (editor->menuButton), -1);
}

TEST_F (EditorWindow, AboutShowsOverABlurredVeiledPictureAndAnyPressOutsideTheLinkClosesIt)
{
    auto editor = openEditor (true);
    // The browser is opened first so the test can check that About hides it and that closing About
    // shows it again.
    bar->onOpenBrowser();
    ASSERT_TRUE (browser->isVisible());

    // Result 1 takes the About path: the snapshot of the whole window exists at once, while the
    // panel, bar and browser are hidden only on the next state tick.
    editor->handleMenuResult (1);
    EXPECT_TRUE (editor->overlaySnapshot.isValid());
    EXPECT_EQ (editor->overlaySnapshot.getBounds(), editor->getLocalBounds());
    tick (*editor, PluginEditor::stateTimerId);
    EXPECT_TRUE (editor->versionWindow.isVisible());
    EXPECT_FALSE (editor->panel.isVisible());
    EXPECT_FALSE (editor->menuButton.isVisible());
    EXPECT_FALSE (browser->isVisible());
    EXPECT_FALSE (bar->isVisible());
    EXPECT_TRUE (editor->isOverlayOpen());

    auto& link = editor->versionWindow.getLink();
    // A press inside the link's own bounds, given in the link's coordinates.
    editor->mouseDown (EditorTest::makePress (link, { 2, 2 }));
    tick (*editor, PluginEditor::stateTimerId);
    EXPECT_TRUE (editor->versionWindow.isVisible()) << "the link keeps it open";

    // A press on the editor itself, outside the link; the window closes on the following state
    // tick.
    editor->mouseDown (EditorTest::makePress (*editor, { 3, 3 }));
    tick (*editor, PluginEditor::stateTimerId);
    EXPECT_FALSE (editor->versionWindow.isVisible());
    EXPECT_TRUE (editor->panel.isVisible());
    EXPECT_TRUE (editor->menuButton.isVisible());
    EXPECT_TRUE (browser->isVisible()) << "the browser comes back as it was";
    EXPECT_TRUE (bar->isVisible());
}

TEST_F (EditorWindow, TheExpandedWindowFillsTheSideOfThePanelWithTheThemesColour)
{
    // At height 1154 the layout is at its own scale, so the browser and bar bounds below are
    // unscaled; the sizing tests scale the same numbers by height / 1154.
    setStoredWidth ("570");
    auto editor = openEditor (true);
    bar->onOpenBrowser();
    ASSERT_EQ (editor->getHeight(), 1154);
    EXPECT_EQ (browser->getBounds(), juce::Rectangle<int> (14, 56, 1411, 721));
    EXPECT_EQ (bar->getBounds(), juce::Rectangle<int> (121, 6, 399, 38));

    browser->setVisible (false); // uncover the side area
    // The 100-pixel square starting at x 570 lies right of the 570-wide panel, in the side area
    // the widened window adds; its centre pixel must be palette entry 1.
    const auto picture = editor->createComponentSnapshot ({ 570, 900, 100, 100 });
    EXPECT_EQ (picture.getPixelAt (50, 50), ThemePalette::forTheme (processor->currentTheme)[1]);
}

TEST_F (EditorWindow, ClosingKeepsTheBarsNameAndReferenceValuesInTheActiveSlotForTheNextEditor)
{
    {
        auto editor = openEditor (true);
        // Name and reference values are changed only in the editor; the slot bank holds them once
        // the editor is destroyed at the end of this block.
        bar->setPresetName ("Warm");
        editor->parameterSnapshot[ParameterIds::ratio] = 3.0f;
    }
    // The active slot is read after closing, since that is the slot the closing editor writes
    // into.
    const auto slot = (size_t) processor->slotBank.current;
    EXPECT_EQ (processor->slotBank.names[slot], "Warm");
    EXPECT_EQ (processor->slotBank.referenceValues[slot].at (ParameterIds::ratio), 3.0f);

    // The next editor reads the slot back into the bar, the browser and its own parameterSnapshot.
    auto next = openEditor (true);
    EXPECT_EQ (bar->presetName, "Warm");
    EXPECT_EQ (browser->currentName, "Warm");
    EXPECT_EQ (next->parameterSnapshot.at (ParameterIds::ratio), 3.0f);
}

TEST_F (EditorWindow, TheBarsArrowsStepTheBrowserAndItsMessagesReachTheHelpBar)
{
    auto editor = openEditor (true);
    // Steps reach the browser in order even though it was never opened.
    bar->onStep (-1);
    bar->onStep (1);
    EXPECT_EQ (browser->steps, (std::vector<int> { -1, 1 }));

    browser->onMessage ("Moved to Trash.");
    // The browser's message appears in helpText only on the help timer's tick.
    tick (*editor, PluginEditor::helpTimerId);
    EXPECT_EQ (editor->helpText, "Moved to Trash.");

    browser->onPresetRenamed ("Glue");
    EXPECT_EQ (bar->presetName, "Glue");
    EXPECT_EQ (browser->currentName, "Glue");

    // A new stateGeneration stands for a state change made outside the editor; the state tick sees
    // it and closes the save panel.
    processor->stateGeneration++;
    tick (*editor, PluginEditor::stateTimerId);
    EXPECT_EQ (browser->savePanelCloses, 1) << "a state changed elsewhere closes the save panel";
}

TEST_F (EditorWindow, HooksFollowTheEditorCreatedLastAndTheTooltipHookOutlivesIt)
{
    auto first = openEditor();
    auto other = TestHelpers::makeProcessor();
    {
        EditorServices services;
        // The second editor is built directly for the other processor, with only the display
        // lookup supplied.
        services.findDisplayArea = [this] (const juce::Component&) { return display; };
        auto second = std::make_unique<PluginEditor> (*other, std::move (services));
        processor->currentTheme = 1;
        other->currentTheme = 0;
        // The palette is first set to sandDune so that the hook's change to it is visible; the
        // result matches the theme of the second editor's processor, not the first's.
        ThemePalette::current().copyFrom (ThemePalette::sandDune());
        paletteRefreshHook()();
        EXPECT_EQ (ThemePalette::current().getEntries(), ThemePalette::blackSand().getEntries())
            << "the hook belongs to the editor created last";
        second.reset();
    }
    // Once the editor created last is gone the palette hook is empty, though the first editor is
    // still open; the tooltip hook stays set.
    EXPECT_FALSE (paletteRefreshHook()) << "closing the hook's editor empties it";
    ASSERT_TRUE (tooltipsEnabledHook());
    EXPECT_TRUE (tooltipsEnabledHook()());
    // Setting tooltip mode 2 after the hook was installed changes its answer, so the hook reflects
    // the setting at call time.
    storage::setTooltipMode (2);
    EXPECT_FALSE (tooltipsEnabledHook()());
}

TEST_F (EditorWindow, OpenEditorsShareTheFontLookAndFeelUntilTheLastOneCloses)
{
    auto first = openEditor();
    auto second = openEditor();
    // Both editors hold one shared object, which is also JUCE's default look-and-feel while they
    // are open.
    EXPECT_EQ (first->fontLookAndFeel, second->fontLookAndFeel);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), first->fontLookAndFeel.get());

    // The weak_ptr does not keep the object alive, so its expiry after the second reset shows no
    // other owner remains.
    std::weak_ptr<HLVSFontLookAndFeel> shared = first->fontLookAndFeel;
    first.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), second->fontLookAndFeel.get());
    second.reset();
    EXPECT_TRUE (shared.expired());
    // After the last editor closes, JUCE's default look-and-feel has been replaced by one that is
    // not an HLVSFontLookAndFeel.
    EXPECT_EQ (dynamic_cast<HLVSFontLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
