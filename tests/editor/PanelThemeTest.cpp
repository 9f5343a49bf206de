// Which theme the panel shows: the global option wins; "follow the preset" uses the theme stored
// with the state, and the panel's theme button, shown only then, switches it.
#include "core/storage/GlobalSettings.h"
#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "editor/HLVSGUI.h"
#include "support/ComponentSearch.h"
#include "support/GuiHarness.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    /** Mean brightness over a coarse grid: the light background is a pale sand, the dark one
        near black, so the picture tells them apart without naming a file. */
    float meanBrightness (const juce::Image& image)
    {
        float sum = 0.0f;
        int count = 0;
        for (int y = 0; y < image.getHeight(); y += 37)
            for (int x = 0; x < image.getWidth(); x += 19, ++count)
                sum += image.getPixelAt (x, y).getBrightness();
        return count > 0 ? sum / (float) count : 0.0f;
    }

    juce::String storedTheme (PluginProcessor& processor)
    {
        return processor.getStateValue (StateKeys::theme, StateKeys::extraChild);
    }

    struct ThemeCase
    {
        int globalOption;
        std::optional<int> storedEntry;
        int expectedTheme;         // 0 dark, 1 light
        bool themeButtonVisible;
        std::optional<int> storedAfter;
    };

    std::ostream& operator<< (std::ostream& os, const ThemeCase& c)
    {
        return os << "global " << c.globalOption << ", stored " << (c.storedEntry ? std::to_string (*c.storedEntry) : "none");
    }

    class PanelTheme : public ::testing::TestWithParam<ThemeCase>
    {
    protected:
        void TearDown() override
        {
            storage::setGlobalTheme (0);
            storage::resetGlobalThemeCacheForTests();
        }
    };
}

TEST_P (PanelTheme, GlobalOptionAndStoredEntryChooseTheBackground)
{
    const auto& c = GetParam();
    storage::setGlobalTheme (c.globalOption);
    auto processor = TestHelpers::makeProcessor();
    if (c.storedEntry)
        processor->setStateValue (juce::String (*c.storedEntry), StateKeys::theme, StateKeys::extraChild);

    HLVSGUI panel (*processor);
    panel.setSize (285, 577);

    EXPECT_EQ (processor->currentTheme, c.expectedTheme);
    EXPECT_EQ (processor->designHeight, 577.0);

    const auto& background = panel.getBackgroundImage();
    ASSERT_TRUE (background.isValid());
    EXPECT_EQ (background.getBounds(), juce::Rectangle<int> (0, 0, 570, 1154));
    if (c.expectedTheme == 1)
        EXPECT_GT (meanBrightness (background), 0.5f);
    else
        EXPECT_LT (meanBrightness (background), 0.5f);

    auto* themeButton = ComponentSearch::findChild (panel, "chrome.theme");
    ASSERT_NE (themeButton, nullptr);
    EXPECT_EQ (themeButton->isVisible(), c.themeButtonVisible);

    if (c.storedAfter)
        EXPECT_EQ (storedTheme (*processor), juce::String (*c.storedAfter));
    else
        EXPECT_EQ (storedTheme (*processor).getIntValue(), 0) << "no theme entry is written";
}

INSTANTIATE_TEST_SUITE_P (GlobalByStored, PanelTheme, ::testing::Values (
    // A fixed global theme hides the button and rewrites a disagreeing entry to follow it.
    ThemeCase { 0, std::nullopt, 0, false, 1 },
    ThemeCase { 0, 1, 0, false, 1 },
    ThemeCase { 0, 2, 0, false, 1 },
    ThemeCase { 1, std::nullopt, 1, false, std::nullopt },
    ThemeCase { 1, 1, 1, false, 2 },
    ThemeCase { 1, 2, 1, false, 2 },
    // Following the preset: 1 is dark, 2 light; a missing or unknown entry shows the light theme.
    ThemeCase { 2, std::nullopt, 1, true, std::nullopt },
    ThemeCase { 2, 1, 0, true, 1 },
    ThemeCase { 2, 2, 1, true, 2 },
    ThemeCase { 2, 0, 1, true, 0 }));

TEST (PanelThemeButton, ClickSwitchesTheThemeAndStoresIt)
{
    storage::setGlobalTheme (2);
    auto processor = TestHelpers::makeProcessor();
    processor->setStateValue ("2", StateKeys::theme, StateKeys::extraChild);
    HLVSGUI panel (*processor);
    panel.setSize (285, 577);
    const auto infoDumpBefore = TestHelpers::plain (*processor, ParameterIds::infoDump);

    auto* themeButton = dynamic_cast<juce::Button*> (ComponentSearch::findChild (panel, "chrome.theme"));
    ASSERT_NE (themeButton, nullptr);
    ASSERT_TRUE (themeButton->getToggleState());

    themeButton->triggerClick();
    TestHelpers::pumpMessages (20);

    EXPECT_EQ (processor->currentTheme, 0);
    EXPECT_EQ (storedTheme (*processor), "1");
    // The panel's 100 ms timer turns the request into a flip of the hidden InfoDump parameter.
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return TestHelpers::plain (*processor, ParameterIds::infoDump) != infoDumpBefore; }))
        << "the host must learn that the state changed";

    storage::setGlobalTheme (0);
    storage::resetGlobalThemeCacheForTests();
}

TEST (PanelWidth, StoredInTheStateWithAChangeFlag)
{
    auto processor = TestHelpers::makeProcessor();
    HLVSGUI panel (*processor);
    panel.setSize (412, 834);
    processor->infoDumpRequest = 0;

    panel.storeEditorWidth();

    EXPECT_EQ (processor->getStateValue (StateKeys::width, StateKeys::extraChild), "412");
    EXPECT_EQ (processor->infoDumpRequest, 1);
}
