// The editor window's size as the user sees it: where it opens, what it keeps, how it follows
// the browser and the display. Displays are injected; no window is shown.
#include "support/EditorTestSupport.h"

#include "core/storage/PresetFile.h"

namespace
{
    using Area = EditorSizing::DisplayArea;

    struct OpeningCase
    {
        const char* name;
        juce::String storedWidth;   // session's EXTRA width, "" for none
        int defaultPresetWidth;     // 0 for none
        Area display;
        juce::Point<int> expected;
    };

    std::ostream& operator<< (std::ostream& os, const OpeningCase& c) { return os << c.name; }

    const Area fullHd = juce::Rectangle<int> (0, 0, 1920, 1080);
    const Area large = juce::Rectangle<int> (0, 0, 2560, 1440);
}

class EditorOpening : public EditorTest::EditorFixture, public ::testing::WithParamInterface<OpeningCase>
{
};

TEST_P (EditorOpening, OpensAtTheRememberedWidthWithinItsDisplay)
{
    const auto& c = GetParam();
    if (c.defaultPresetWidth > 0)
    {
        ASSERT_TRUE (storage::storeEditorWidthInDefault (c.defaultPresetWidth));
    }
    if (c.storedWidth.isNotEmpty())
        setStoredWidth (c.storedWidth);
    display = c.display;

    auto editor = openEditor();
    EXPECT_EQ (juce::Point<int> (editor->getWidth(), editor->getHeight()), c.expected);
    EXPECT_EQ (storedWidth(), juce::String (EditorSizing::panelWidthForHeight (c.expected.y)))
        << "the session keeps the panel width it opened at";
    EXPECT_EQ (editor->panel.getBounds(), juce::Rectangle<int> (0, 0, c.expected.x, c.expected.y));
}

INSTANTIATE_TEST_SUITE_P (Cases, EditorOpening, ::testing::Values (
    OpeningCase { "tooWideForTheDisplay", "1000", 0, fullHd, { 480, 972 } },
    OpeningCase { "designWidth", "285", 0, large, { 285, 577 } },
    OpeningCase { "fullCanvas", "570", 0, large, { 570, 1154 } },
    OpeningCase { "fromTheDefaultPreset", "", 400, large, { 400, 809 } },
    OpeningCase { "sessionBeatsDefault", "300", 400, large, { 300, 607 } },
    OpeningCase { "nothingStored", "", 0, large, { 285, 577 } },
    OpeningCase { "unreadableSessionWidth", "nan", 0, large, { 285, 577 } },
    OpeningCase { "absurdSessionWidth", "1e300", 400, large, { 400, 809 } },
    // No display (headless, or a host that reports none): the stored size, never 0 x 0.
    OpeningCase { "noDisplay", "600", 0, std::nullopt, { 600, 1214 } },
    OpeningCase { "noDisplayNothingStored", "", 0, std::nullopt, { 285, 577 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

using EditorSizingFixture = EditorTest::EditorFixture;

TEST_F (EditorSizingFixture, OpeningAndClosingTheBrowserKeepsTheHeightAndThePanel)
{
    display = fullHd;
    setStoredWidth ("1000");
    auto editor = openEditor (true);
    ASSERT_NE (bar, nullptr);
    ASSERT_EQ (editor->getHeight(), 972);

    bar->onOpenBrowser();
    EXPECT_EQ (browser->shownCalls, std::vector<bool> { true });
    EXPECT_EQ (juce::Point<int> (editor->getWidth(), editor->getHeight()), juce::Point<int> (1213, 972));
    EXPECT_EQ (editor->panel.getWidth(), 480);
    EXPECT_EQ (storedWidth(), "480") << "the session keeps the panel's width, not the window's";
    const auto f = 972.0 / 1154.0;
    EXPECT_EQ (browser->getBounds(), juce::Rectangle<int> (juce::roundToInt (14 * f), juce::roundToInt (56 * f),
                                                           juce::roundToInt (1411 * f), juce::roundToInt (721 * f)));

    bar->onOpenBrowser();
    EXPECT_EQ (browser->shownCalls, (std::vector<bool> { true, false }));
    EXPECT_EQ (juce::Point<int> (editor->getWidth(), editor->getHeight()), juce::Point<int> (480, 972));
    const auto g = 972.0 / 1154.0;
    EXPECT_EQ (browser->getBounds(), juce::Rectangle<int> (juce::roundToInt (6 * g), juce::roundToInt (56 * g),
                                                           juce::roundToInt (559 * g), juce::roundToInt (286 * g)));
}

TEST_F (EditorSizingFixture, ADisplayWithAnotherUserAreaRefitsTheWindowOnTheNextCheck)
{
    display = fullHd;
    setStoredWidth ("1000");
    auto editor = openEditor();
    ASSERT_EQ (editor->getHeight(), 972);

    tick (*editor, PluginEditor::displayTimerId);
    EXPECT_EQ (editor->getHeight(), 972) << "same display: nothing changes";

    display = juce::Rectangle<int> (1920, 0, 1280, 720);
    tick (*editor, PluginEditor::displayTimerId);
    EXPECT_EQ (juce::Point<int> (editor->getWidth(), editor->getHeight()), juce::Point<int> (320, 648));
    EXPECT_EQ (storedWidth(), "320");

    display = std::nullopt;
    tick (*editor, PluginEditor::displayTimerId);
    EXPECT_EQ (editor->getHeight(), 648) << "a display that stops answering changes nothing";
}

TEST_F (EditorSizingFixture, AResizeIsKeptForTheNextEditor)
{
    {
        auto editor = openEditor();
        editor->setSize (400, 810);
        EXPECT_EQ (storedWidth(), "400");
    }
    auto reopened = openEditor();
    EXPECT_EQ (juce::Point<int> (reopened->getWidth(), reopened->getHeight()), juce::Point<int> (400, 809));
}
