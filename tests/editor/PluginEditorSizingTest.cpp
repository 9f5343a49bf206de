// The editor window's size as the user sees it: where it opens, what it keeps, how it follows
// the browser and the display. Displays are injected; no window is shown.
#include "support/EditorTestSupport.h"

#include "core/storage/PresetFile.h"
#include "editor/ThemePalette.h"
#include "support/TestHelpers.h"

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

namespace
{
    struct HostSizeCase
    {
        const char* name;
        juce::AudioProcessor::WrapperType wrapper;
        bool browserOpen;
        juce::Point<int> given;        // what the host sizes the window to
        juce::Point<int> window;       // what the editor then is
        juce::Rectangle<int> panel;
    };

    std::ostream& operator<< (std::ostream& os, const HostSizeCase& c) { return os << c.name; }

    using Wrapper = juce::AudioProcessor::WrapperType;
}

/** Hosts size the window they embed the editor in (JUCE's wrappers pass the size on through the
    editor's constrainer): the panel keeps its shape at the largest size that fits, the rest of
    the window shows the theme's side colour, and the session keeps the panel's width. */
class HostSizedWindow : public EditorTest::EditorFixture, public ::testing::WithParamInterface<HostSizeCase>
{
};

TEST_P (HostSizedWindow, KeepsThePanelWholeInItsShapeAndFillsTheRest)
{
    const auto& c = GetParam();
    processor = TestHelpers::makeProcessor (c.wrapper);
    setStoredWidth ("285");
    auto editor = openEditor (true);
    if (c.browserOpen)
    {
        bar->onOpenBrowser();
        ASSERT_EQ (editor->getWidth(), 720);
    }

    editor->setBoundsConstrained ({ 0, 0, c.given.x, c.given.y });

    EXPECT_EQ (juce::Point<int> (editor->getWidth(), editor->getHeight()), c.window);
    EXPECT_EQ (editor->panel.getBounds(), c.panel);
    EXPECT_TRUE (editor->getLocalBounds().contains (browser->getBounds())) << browser->getBounds().toString();
    EXPECT_TRUE (c.panel.contains (editor->menuButton.getBounds()));
    EXPECT_TRUE (c.panel.toFloat().contains (editor->getHelpBarArea())) << "the help bar stays on the panel";
    EXPECT_EQ (storedWidth(), juce::String (c.panel.getWidth())) << "the session keeps the panel's width";

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    const auto side = ThemePalette::forTheme (processor->currentTheme)[1];
    const juce::Point<int> besidePanel { (c.panel.getRight() + c.window.x) / 2, c.panel.getCentreY() };
    const juce::Point<int> belowPanel { c.panel.getCentreX(), (c.panel.getBottom() + c.window.y) / 2 };
    if (c.window.x > c.panel.getRight() + 2 && ! c.browserOpen)
        EXPECT_EQ (image.getPixelAt (besidePanel.x, besidePanel.y), side) << "beside the panel";
    if (c.window.y > c.panel.getBottom() + 2)
        EXPECT_EQ (image.getPixelAt (belowPanel.x, belowPanel.y), side) << "below the panel";
}

INSTANTIATE_TEST_SUITE_P (Cases, HostSizedWindow, ::testing::Values (
    // Ardour's toolbar makes its plug-in windows wider than the panel.
    HostSizeCase { "toolbarWideVst3", Wrapper::wrapperType_VST3, false, { 419, 577 }, { 419, 577 }, { 0, 0, 285, 577 } },
    HostSizeCase { "toolbarWideLv2", Wrapper::wrapperType_LV2, false, { 419, 577 }, { 419, 577 }, { 0, 0, 285, 577 } },
    // A window left at the browser's width after it closed.
    HostSizeCase { "browserWidthAfterClosing", Wrapper::wrapperType_LV2, false, { 720, 577 }, { 720, 577 }, { 0, 0, 285, 577 } },
    HostSizeCase { "taller", Wrapper::wrapperType_LV2, false, { 500, 1100 }, { 500, 1100 }, { 0, 0, 500, 1013 } },
    HostSizeCase { "wideAndShort", Wrapper::wrapperType_VST3, false, { 1300, 700 }, { 1300, 700 }, { 0, 0, 346, 700 } },
    // The browser open in a window the host would not widen: the wide layout, smaller.
    HostSizeCase { "browserInANarrowWindow", Wrapper::wrapperType_LV2, true, { 419, 577 }, { 419, 577 }, { 0, 0, 166, 336 } },
    // A maximised host window, beyond the 90 % of the display the editor keeps to itself.
    HostSizeCase { "maximisedBeyondTheEditorsOwnLimit", Wrapper::wrapperType_VST3, false, { 2000, 1400 }, { 2000, 1400 }, { 0, 0, 692, 1400 } },
    // The standalone app's window follows the editor, which keeps its shape itself.
    HostSizeCase { "standaloneKeepsItsShape", Wrapper::wrapperType_Standalone, false, { 419, 577 }, { 419, 848 }, { 0, 0, 419, 848 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (EditorSizingFixture, AHostReadsTheLayoutsOwnSizeAsTheNaturalSize)
{
    processor = TestHelpers::makeProcessor (juce::AudioProcessor::wrapperType_LV2);
    setStoredWidth ("285");
    auto editor = openEditor (true);
    EXPECT_EQ (editor->getLayoutSize(), juce::Point<int> (285, 577));

    editor->setBoundsConstrained ({ 0, 0, 720, 577 }); // a host window left wide
    EXPECT_EQ (editor->getLayoutSize(), juce::Point<int> (285, 577)) << "the panel's own size, not the window's";

    bar->onOpenBrowser();
    EXPECT_EQ (editor->getLayoutSize(), juce::Point<int> (720, 577));

    editor->setBoundsConstrained ({ 0, 0, 500, 1100 });
    EXPECT_EQ (editor->getLayoutSize(), juce::Point<int> (500, 401)) << "the wide layout at the height that fits";
}
