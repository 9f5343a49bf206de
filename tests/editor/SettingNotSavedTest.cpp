// A switch of the editor menu whose setting cannot be saved says so in the help bar, with the
// file and the reason, also when the switch has just turned help off; nothing changes on disk.
#include "support/EditorTestSupport.h"

#include "core/storage/BankFolder.h"
#include "core/storage/GlobalSettings.h"
#include "editor/EditorMenu.h"
#include "editor/HelpTexts.h"
#include "platform/FileIdentity.h"
#include "support/TestHelpers.h"

#include <functional>

namespace
{
// Every expected help-bar message ends with this reason. The tests lock the file with
// Platform::setLocked, so this is the wording the editor is expected to report for a locked file.
const juce::String lockedReason ("it is locked (read-only)");

// One menu switch under test. title names the generated test, menuId is passed to
// handleMenuResult, and tooltipModeBefore is set before the editor opens, so the switch starts
// from a known help state.
struct SwitchCase
{
    const char* title;
    int menuId;
    int tooltipModeBefore;
    /** The file the switch writes, made to exist. */
    std::function<juce::File()> prepare;
    /** What the help bar says, given that file. */
    std::function<juce::String (const juce::File&)> expected;
};

// Writing the tooltip key through editGlobalSettings puts the global settings file on disk before
// the test locks it. The key also holds the given mode, so the switch has a definite state to
// flip.
juce::File settingsWithTooltips (int mode)
{
    storage::editGlobalSettings ([mode] (juce::PropertiesFile& s) { s.setValue (storage::GlobalSettingsKeys::tooltipOn, mode); });
    return storage::getGlobalSettingsFile();
}

// Builds the help-bar text the editor is expected to show. For example, notSaved ("The theme", f)
// gives: The theme could not be saved in "<full path of f>": it is locked (read-only).
juce::String notSaved (const juce::String& what, const juce::File& file)
{
    return what + " could not be saved in \"" + file.getFullPathName() + "\": " + lockedReason + ".";
}

class SettingNotSaved : public EditorTest::EditorFixture, public ::testing::WithParamInterface<SwitchCase> {};

// The file is locked only after openEditor, so only the menu switch meets the lock, not the
// editor's own start-up.
TEST_P (SettingNotSaved, TheHelpBarSaysWhereAndWhyForItsHoldTime)
{
    const auto& c = GetParam();
    // The fake clock lets the test step past statusHoldMs with advance instead of waiting in real
    // time.
    TestHelpers::FakeClock clock;
    storage::setTooltipMode (c.tooltipModeBefore);
    const auto file = c.prepare();
    auto editor = openEditor();
    // If the platform cannot lock the file, the test stops here rather than wait for a message
    // that cannot appear.
    ASSERT_TRUE (Platform::setLocked (file, true));
    // These bytes are compared after the switch, to show that the failed save left the file
    // untouched.
    const auto before = TestHelpers::readBytes (file);

    editor->handleMenuResult (c.menuId);
    // The help bar is read only after one tick of the help timer, the point at which the editor is
    // expected to show the message.
    tick (*editor, PluginEditor::helpTimerId);
    EXPECT_EQ (editor->helpText, c.expected (file));
    EXPECT_EQ (editor->helpText.getName(), file.getFullPathName()) << "the path is what a narrow bar shortens";
    EXPECT_TRUE (editor->isHelpBarShown()) << "drawn, even when the switch turned help off";
    EXPECT_EQ (TestHelpers::readBytes (file), before);

    TestHelpers::FakeClock::advance (PluginEditor::statusHoldMs);
    tick (*editor, PluginEditor::helpTimerId);
    // The mode is read back from storage rather than from the case, because the switch changes it
    // in this process even when the save fails. In TooltipsOff, for example, the mode is now off,
    // so the bar must end up empty and hidden.
    const bool helpOn = storage::getTooltipMode() == storage::tooltipsOn;
    EXPECT_EQ (editor->helpText, helpOn ? HelpTexts::defaultText : juce::String()) << "held like any status message";
    EXPECT_EQ (editor->isHelpBarShown(), helpOn);
    // Unlocking lets the following tests write this file again.
    Platform::setLocked (file, false);
}

// Each case's prepare makes the file its switch writes. The Theme case first sets the global theme
// to 0, so choosing Sand Dune is a real change.
INSTANTIATE_TEST_SUITE_P (EditorMenu, SettingNotSaved, ::testing::Values (
    SwitchCase { "TooltipsOff", EditorMenu::tooltips, storage::tooltipsOn, [] { return settingsWithTooltips (storage::tooltipsOn); },
                 [] (const juce::File& f) { return notSaved ("Show Tooltips: OFF", f); } },
    SwitchCase { "TooltipsOn", EditorMenu::tooltips, storage::tooltipsOff, [] { return settingsWithTooltips (storage::tooltipsOff); },
                 [] (const juce::File& f) { return notSaved ("Show Tooltips: ON", f); } },
    SwitchCase { "LabelsOff", EditorMenu::labels, storage::tooltipsOn, [] { return settingsWithTooltips (storage::tooltipsOn); },
                 [] (const juce::File& f) { return notSaved ("Show Labels: OFF", f); } },
    SwitchCase { "Theme", EditorMenu::themeSandDune, storage::tooltipsOn,
                 [] { storage::setGlobalTheme (0); return storage::getThemeSettingsFile(); },
                 [] (const juce::File& f) { return notSaved ("The theme", f); } },
    SwitchCase { "DefaultSize", EditorMenu::defaultSize, storage::tooltipsOn, [] { return storage::getDefaultPresetFile(); },
                 [] (const juce::File& f) { return notSaved ("The default size", f); } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.title); });

using SwitchesNotSaved = EditorTest::EditorFixture;

// Both files are locked together, and each switch is then checked for the effect it keeps in this
// process despite the failed save.
TEST_F (SwitchesNotSaved, EachKeepsWhatItKeeps)
{
    const auto settings = settingsWithTooltips (storage::tooltipsOn);
    storage::setGlobalTheme (0);
    auto editor = openEditor();
    ASSERT_TRUE (Platform::setLocked (settings, true));
    ASSERT_TRUE (Platform::setLocked (storage::getThemeSettingsFile(), true));

    editor->handleMenuResult (EditorMenu::labels);
    // Turning labels on is expected to hold even though the settings file is locked.
    EXPECT_TRUE (editor->areLabelsOn()) << "the labels show what the file holds";
    editor->handleMenuResult (EditorMenu::themeSandDune);
    EXPECT_EQ (storage::getGlobalTheme(), 1) << "this process uses the chosen theme";
    editor->handleMenuResult (EditorMenu::tooltips);
    EXPECT_EQ (storage::getTooltipMode(), storage::tooltipsOff) << "and help stays as switched";

    Platform::setLocked (settings, false);
    Platform::setLocked (storage::getThemeSettingsFile(), false);
}
}
