// What the user is told when a setting or a typed name cannot be stored, in the real editor
// driven by real X pointer and key events: the tooltip switch of the menu with a settings file
// that cannot be written says so in the help bar, which it has just turned off; a name pasted
// with a broken character into SAVE AS is refused in the panel before anything is written.
// Screenshots of the first in both themes at both sizes, for a person to look at.
#include "BrowserWindowFixture.h"
#include "EditorMenuRows.h"

#include "core/storage/GlobalSettings.h"
#include "platform/FileIdentity.h"

namespace
{
    class SettingNotSavedInWindow : public BrowserWindowFixture, public ::testing::WithParamInterface<ThemeShot>
    {
    protected:
        void TearDown() override
        {
            Platform::setLocked (storage::getGlobalSettingsFile(), false);
            BrowserWindowFixture::TearDown();
        }
    };

    /** Pixels of the area that are darker in the first picture than in the second: where the
        help bar's dark fill lies over the panel. */
    int countDarkened (const juce::Image& with, const juce::Image& without, juce::Rectangle<int> area)
    {
        constexpr float clearlyDarker = 0.15f;
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (with.getPixelAt (x, y).getBrightness() + clearlyDarker < without.getPixelAt (x, y).getBrightness())
                    ++count;
        return count;
    }
}

TEST_P (SettingNotSavedInWindow, TheTooltipSwitchSaysInTheHelpBarWhereAndWhyAndTheFileStaysAsItWas)
{
    const auto settings = storage::getGlobalSettingsFile();
    storage::editGlobalSettings ([] (juce::PropertiesFile& s) { s.setValue (storage::GlobalSettingsKeys::tooltipOn, storage::tooltipsOn); });
    ASSERT_TRUE (Platform::setLocked (settings, true));
    const auto before = TestHelpers::readBytes (settings);
    ASSERT_NO_FATAL_FAILURE (openInTheme (GetParam().globalTheme, GetParam().width));

    ASSERT_TRUE (input.click (editor->menuButton)) << input.lastOutput;
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return editor->inlineMenu.isVisible(); }));
    constexpr int showTooltipsRow = 4;
    ASSERT_TRUE (input.click (editor->inlineMenu, editorMenuRowCentre (editor->inlineMenu, showTooltipsRow)));

    const juce::String expected = "Show Tooltips: OFF could not be saved in \"" + settings.getFullPathName() + "\": it is locked (read-only).";
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return editor->helpText == expected; })) << editor->helpText;
    EXPECT_EQ (storage::getTooltipMode(), storage::tooltipsOff) << "help is off in this process, as clicked";
    EXPECT_EQ (TestHelpers::readBytes (settings), before);

    const auto barArea = editor->getHelpBarArea().getSmallestIntegerContainer().reduced (4);
    const auto withBar = juce::ImageFileFormat::loadFrom (writeScreenshot ("editor-setting-not-saved", GetParam()));

    // Held like any status message; then help is off, as the user asked, and the bar goes.
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return editor->helpText.isEmpty(); }));
    EXPECT_FALSE (editor->isHelpBarShown());
    GuiHarness::pump (100);
    const auto withoutBar = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_GT (countDarkened (withBar, withoutBar, barArea), barArea.getWidth() * barArea.getHeight() / 2) << "the bar was drawn while help was off";
}

INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, SettingNotSavedInWindow, everyThemeShot(), nameOfThemeShot);

using BrokenCharacterInWindow = BrowserWindowFixture;

TEST_F (BrokenCharacterInWindow, APastedNameWithHalfACharacterPairIsRefusedInTheSavePanel)
{
    ASSERT_NO_FATAL_FAILURE (open());
    openBrowser();
    const auto folderBefore = TestHelpers::describeTreeBytes (storage::getBankRoot());

    auto& panel = browser->savePanel;
    ASSERT_TRUE (input.click (browser->saveAsButton));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return panel.nameEditor.hasKeyboardFocus (false); }));
    // ED B2 80: a lone U+DC80, as a faulty copy from another program hands it over.
    const auto pasted = juce::String::fromUTF8 ("Glue\xed\xb2\x80" "Bus");
    juce::SystemClipboard::copyTextToClipboard (pasted);
    ASSERT_TRUE (input.key ("ctrl+v"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return panel.nameEditor.getText() == pasted; })) << panel.nameEditor.getText();
    ASSERT_TRUE (input.key ("Return"));

    ASSERT_TRUE (GuiHarness::waitFor ([&] { return panel.problem.isNotEmpty(); }));
    EXPECT_EQ (panel.problem, "The name holds a broken character (a faulty copy and paste can leave one) that no file name can "
                              "store. Type the name again.");
    EXPECT_TRUE (panel.isShowing()) << "the panel stays open for the name to be typed again";
    EXPECT_EQ (TestHelpers::describeTreeBytes (storage::getBankRoot()), folderBefore) << "nothing written";
    GuiHarness::writeScreenshot (*editor, "bank-save-broken-character");
}
