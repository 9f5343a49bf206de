// Messages of the preset bank in the real editor, driven by real X pointer and key events: a
// message about a preset that could not be read ends when the next preset has loaded, in the
// browser's strip and in the help bar; and SAVE AS with the longest name the rules allow says
// "Saved" with the name shortened in the middle, at a size that reads. Screenshots in both
// themes at both sizes, for a person to look at.
#include "BrowserWindowFixture.h"

#include <gtest/gtest.h>

#include "core/storage/GlobalSettings.h"
#include "support/HelpBarChecks.h"
#include "support/ScratchFolder.h"

namespace
{
    const juce::String couldNotRead ("Could not read that file.");

    /** A file in the bank's root that is listed as a preset and cannot be read: between the
        Default and Warm in the list. */
    juce::File writeUnreadablePreset()
    {
        const auto file = bankFile ("Vague.HalvessaPreset");
        file.replaceWithText ("not a preset");
        return file;
    }

    class BankMessages : public BrowserWindowFixture
    {
    protected:
        juce::String loadedName() const { return processor->getLoadedPresetName(); }
    };
}

TEST_F (BankMessages, TheArrowKeysPastAnUnreadablePresetEndItsMessageWhenTheNextOneLoads)
{
    writeUnreadablePreset();
    open();
    openBrowser();
    ASSERT_TRUE (input.focus (*window));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->presetList.hasKeyboardFocus (true); }));

    ASSERT_TRUE (input.key ("Down"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->presetList.getSelectedRow() == 0; }));
    ASSERT_TRUE (input.key ("Down"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->getStripText() == couldNotRead; })) << browser->getStripText();
    EXPECT_EQ (loadedName(), "Default") << "nothing loaded";

    ASSERT_TRUE (input.key ("Down"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return loadedName() == "Warm"; }));
    EXPECT_NE (browser->getStripText(), couldNotRead) << "the failure is over once Warm has loaded, not 4 s later";
}

TEST_F (BankMessages, TheBarsArrowPastAnUnreadablePresetSaysSoAndTheNextPressEndsIt)
{
    writeUnreadablePreset();
    open();
    ASSERT_FALSE (browser->isVisible());

    // Default, past Vague, to Warm: the help bar names what was passed over.
    ASSERT_TRUE (input.click (*bar, bar->rightArrowArea.getCentre()));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return loadedName() == "Warm"; }));
    const juce::String skipped ("Skipped \"Vague\" - could not read that file.");
    EXPECT_EQ (editor->helpText, skipped);
    EXPECT_EQ (editor->helpTextShown, skipped);

    // On to Kick, within the 4 s the message is held for: the message about Vague ends.
    ASSERT_TRUE (input.click (*bar, bar->rightArrowArea.getCentre()));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return loadedName() == "Kick"; }));
    EXPECT_NE (editor->helpText, skipped);
}

//==============================================================================
namespace
{
    class LongestNameSaved : public BrowserWindowFixture, public ::testing::WithParamInterface<ThemeShot>
    {
    };
}

TEST_P (LongestNameSaved, SaysSavedWithTheNameShortenedInTheMiddleAtASizeThatReads)
{
    const auto shot = GetParam();
    ASSERT_NO_FATAL_FAILURE (openInTheme (shot.globalTheme, shot.width));
    openBrowser();

    // 227 bytes, the most a name may have, and no blank to wrap at.
    const auto name = juce::String::repeatedString ("Lead_Vocal_Bus_Glue_", 12).substring (0, 227);
    ASSERT_EQ (storage::validatePresetName (name), "");
    ASSERT_NO_FATAL_FAILURE (saveAsWithTypedName (name));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return ! browser->savePanel.isVisible(); }));

    EXPECT_TRUE (bankFile (name + ".HalvessaPreset").existsAsFile()) << "saved under the whole name";
    EXPECT_EQ (processor->getLoadedPresetName(), name);
    ASSERT_EQ (browser->getStripText(), "Saved " + name);

    // The strip's text as it is drawn: not below 9 pixels in the smallest window, the name
    // shortened in the middle, "Saved" whole.
    const auto scale = (float) browser->getWidth() / VXBankBrowser::designWidth;
    const auto area = browser->getStripTextArea (browser->getLocalBounds(), scale).toFloat();
    const auto fitted = VXBankBrowser::fitStripText (browser->getStripText(), area, scale);
    const auto pixelsPerUnit = (float) editor->getHeight() / 577.0f;
    EXPECT_GE (fitted.fontHeight, 9.0f * pixelsPerUnit - 0.01f);
    EXPECT_TRUE (fitted.text.startsWith ("Saved Lead_Vocal_Bus_Glue_")) << fitted.text;
    EXPECT_TRUE (fitted.text.endsWith (name.getLastCharacters (6))) << fitted.text;
    EXPECT_TRUE (fitted.text.containsChar (StatusMessage::ellipsis)) << fitted.text;
    const auto layout = TextFitting::layoutWrappedText (fitted.text, juce::Font (fitted.fontHeight), area.getWidth(),
                                                        juce::Colours::white, juce::Justification::topLeft);
    EXPECT_LE (layout.getWidth(), area.getWidth() + 0.01f) << "nothing runs past the strip";
    EXPECT_LE (layout.getHeight(), area.getHeight() + 0.01f);

    EXPECT_TRUE (writeScreenshot ("bank-saved-longest-name", shot).existsAsFile());
}

INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, LongestNameSaved, everyThemeShot(), nameOfThemeShot);

//==============================================================================
namespace
{
    class NameNotUtf8InTheHelpBar : public BrowserWindowFixture, public ::testing::WithParamInterface<ThemeShot>
    {
    };
}

TEST_P (NameNotUtf8InTheHelpBar, TheBarsArrowPastItSaysWhyWithTheLongFolderNameShortenedAndCoversNoControl)
{
    // A folder named in Latin-1 by another system, 42 bytes without a blank: wider than the
    // help bar. It sorts last, so the bar's left arrow from the Default steps past its preset.
    const std::string folderBytes = "VocalChainsForTheLeadSinger_Final_2024\xe9t\xe9_";
    ASSERT_EQ (folderBytes.size(), 42u);
    const auto odd = TestHelpers::makeFolderNamedInBytes (storage::getBankRoot(), folderBytes);
    TestHelpers::moveToNameInBytes (writeBrowserTestPreset ("incoming.HalvessaPreset", 6.0f), odd, "Good.HalvessaPreset");
    const auto shot = GetParam();
    ASSERT_NO_FATAL_FAILURE (openInTheme (shot.globalTheme, shot.width));
    ASSERT_FALSE (browser->isVisible());

    ASSERT_TRUE (input.click (*bar, bar->leftArrowArea.getCentre()));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return processor->getLoadedPresetName() == "Snare"; }));
    const auto why = "Skipped \"Good\" is in \"" + storage::getShownFolderName (odd)
                     + "\": the name is not valid UTF-8: rename it in your file manager.";
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return editor->helpText == why; })) << editor->helpText;

    // As it is drawn: the fixed words whole, the folder's name shortened in the middle, and
    // nothing past the bar nor the bar over a control.
    const auto& shown = editor->helpTextShown;
    EXPECT_TRUE (shown.startsWith ("Skipped \"Good\" is in \"VocalChains")) << shown;
    EXPECT_TRUE (shown.endsWith ("_\": the name is not valid UTF-8: rename it in your file manager.")) << shown;
    EXPECT_TRUE (shown.containsChar (StatusMessage::ellipsis)) << shown;
    HelpBarChecks::expectInsideItsBoxAndOffTheControls (*editor);

    GuiHarness::settle();
    const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_GT (countPixelsNear (picture, editor->helpTextArea.getSmallestIntegerContainer(), juce::Colours::white), 100)
        << "the message shows on screen";
    EXPECT_TRUE (writeScreenshot ("help-bar-folder-name-not-utf8", shot).existsAsFile());
}

INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, NameNotUtf8InTheHelpBar, everyThemeShot(), nameOfThemeShot);
