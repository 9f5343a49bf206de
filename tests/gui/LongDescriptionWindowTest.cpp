// A preset whose description is a megabyte of one word, written by another tool, in the real
// editor on the test display with real X pointer and key events: hovered, its start shows in
// the strip at once; stepped onto with the arrow keys it loads at once; stepped back to with the
// bar's arrows while the browser is closed, the help bar says its start. Screenshots in both
// themes at both sizes, for a person to look at.
#include "BrowserWindowFixture.h"

#include "editor/TextFitting.h"
#include "support/HangBound.h"

namespace
{
    constexpr int mebibyte = 1 << 20;
    constexpr float longRatio = 6.0f;
    // The events reach the window through xdotool and the window manager, the hint through the
    // browser's 250 ms timer, all on a machine that may be busy; the description held the
    // message thread for a minute and a half before.
    constexpr double answeredWithinMs = HangBound::ms (10000.0);
    const juce::String cutMark = "...";

    class LongDescriptionInWindow : public BrowserWindowFixture, public ::testing::WithParamInterface<ThemeShot>
    {
    protected:
        void SetUp() override
        {
            BrowserWindowFixture::SetUp();
            if (IsSkipped())
                return;
            PresetSnapshot snapshot;
            snapshot.description = juce::String::repeatedString ("a", mebibyte);
            snapshot.values[ParameterIds::ratio] = longRatio;
            ASSERT_TRUE (storage::writePresetFile (bankFile ("Long.HalvessaPreset"), snapshot, nullptr));
        }

        /** The strip's text as it is painted: what it begins with, "..." at its end, inside the strip. */
        void expectStripShows (const juce::String& start)
        {
            const auto scale = (float) browser->getWidth() / VXBankBrowser::designWidth;
            const auto area = browser->getStripTextArea (browser->getLocalBounds(), scale).toFloat();
            const auto shown = VXBankBrowser::fitStripText (browser->getStripText(), area, scale).text;
            EXPECT_TRUE (shown.startsWith (start)) << shown;
            EXPECT_TRUE (shown.endsWith ("aaaa" + cutMark) || shown.endsWith ("aaaa" + juce::String::charToString (StatusMessage::ellipsis))) << shown;
            const auto layout = VXBankBrowser::layoutStripText (browser->getStripText(), area, scale, juce::Colours::white);
            EXPECT_LE (layout.getHeight(), area.getHeight() + 0.01f);
            EXPECT_LE (layout.getWidth(), area.getWidth() + 0.01f);
        }

        static double now() { return juce::Time::getMillisecondCounterHiRes(); }
    };
}

TEST_P (LongDescriptionInWindow, HoveredAndSteppedOntoItShowsItsStartAndLoadsAtOnce)
{
    const auto shot = GetParam();
    ASSERT_NO_FATAL_FAILURE (openInTheme (shot.globalTheme, shot.width));
    ASSERT_NO_FATAL_FAILURE (openBrowser());
    ASSERT_EQ (browser->presetPaths.size(), 3) << "the root: Default, Long and Warm";
    constexpr int longRow = 1;

    auto start = now();
    ASSERT_NO_FATAL_FAILURE (hoverPresetRow (longRow));
    EXPECT_LT (now() - start, answeredWithinMs);
    expectStripShows (juce::CharPointer_UTF8 ("Long  \xc2\xb7  aaaa"));
    EXPECT_NE (loadedName(), "Long") << "hovering loads nothing";
    EXPECT_TRUE (writeScreenshot ("long-description-hovered", shot).existsAsFile());

    // Onto it with the arrow keys, from the Default above it.
    ASSERT_TRUE (input.focus (*window));
    browser->focusPresetList (false);
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->presetList.hasKeyboardFocus (true); }));
    ASSERT_TRUE (input.key ("Down"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->presetList.getSelectedRow() == 0 && loadedName() == "Default"; }));
    ASSERT_TRUE (input.moveTo (*bar, bar->nameArea.getCentre())) << "off the browser: the strip shows the details, not a hint";
    start = now();
    ASSERT_TRUE (input.key ("Down"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return loadedName() == "Long"; }));
    EXPECT_LT (now() - start, answeredWithinMs);
    EXPECT_EQ (TestHelpers::plain (*processor, ParameterIds::ratio), longRatio);
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->hoverHint.isEmpty(); }));
    expectStripShows ("aaaa");
    EXPECT_TRUE (writeScreenshot ("long-description-stepped-onto", shot).existsAsFile());

    // Closed, then back onto it with the bar's arrows: the help bar says its start.
    ASSERT_TRUE (input.click (browser->closeButton));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return ! browser->isVisible(); }));
    ASSERT_TRUE (waitForWindowSize());
    ASSERT_TRUE (input.click (*bar, bar->rightArrowArea.getCentre()));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return loadedName() == "Warm"; }));
    start = now();
    ASSERT_TRUE (input.click (*bar, bar->leftArrowArea.getCentre()));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return loadedName() == "Long"; }));
    EXPECT_LT (now() - start, answeredWithinMs);
    EXPECT_EQ (editor->helpText.getText().length(), mebibyte) << "the message carries the whole description";
    const auto& shown = editor->helpTextShown;
    EXPECT_TRUE (shown.startsWith ("aaaa") && TestHelpers::endsCut (shown)) << shown;
    EXPECT_TRUE (editor->getLocalBounds().toFloat().contains (editor->getHelpBarArea()));
    EXPECT_GE (editor->getHelpBarArea().getY(), (float) bar->getBottom()) << "the bar stays below the preset bar";
    EXPECT_TRUE (writeScreenshot ("long-description-help-bar", shot).existsAsFile());
}

INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, LongDescriptionInWindow, everyThemeShot(), nameOfThemeShot);
