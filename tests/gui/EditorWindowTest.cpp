// The editor in a real top-level window on the test display, driven with real X pointer and key
// events; what it does is checked in the processor and in the files on disk.
#include <gtest/gtest.h>

#include "EditorMenuRows.h"
#include "core/storage/GlobalSettings.h"
#include "editor/EditorMenu.h"
#include "editor/HelpTexts.h"
#include "support/EditorTestSupport.h"
#include "support/GuiHarness.h"

namespace
{
    // Reads one key through storage::openGlobalSettings on every call, so the waitFor lambdas that
    // poll it ask the store again each time instead of keeping a value read earlier.
    juce::String storedSetting (const juce::String& key)
    {
        return storage::openGlobalSettings()->getValue (key);
    }

    /** A point of the panel with no control: between the large meter and the Ratio strip. */
    juce::Point<int> emptySpot (const PluginEditor& editor)
    {
        // The spot is given on a canvas 1154 high and scaled by the editor's height alone, on both
        // axes, since the panel keeps one shape. At height 809, f is about 0.701, so (285, 427)
        // becomes (200, 299).
        constexpr double canvasX = 285.0, canvasY = 427.0;
        const auto f = editor.getHeight() / 1154.0;
        return { juce::roundToInt (canvasX * f), juce::roundToInt (canvasY * f) };
    }

    // Looks only at the editor's direct children and returns the first resize corner found, or
    // nullptr if there is none.
    juce::ResizableCornerComponent* findCorner (juce::Component& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* corner = dynamic_cast<juce::ResizableCornerComponent*> (child))
                return corner;
        return nullptr;
    }

    // Returns the first top-level DialogWindow whose name equals the title, or nullptr. The tests
    // poll it to see a dialog appear and later go away.
    juce::DialogWindow* findDialog (const juce::String& title)
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                if (dialog->getName() == title)
                    return dialog;
        return nullptr;
    }
}

// The helpers share one XInput. An ASSERT inside these void helpers ends only the helper, so the
// test itself carries on after a failed step.
class EditorInWindow : public EditorTest::DesktopEditorFixture
{
protected:

    /** Opens the menu with a real click on its button. */
    void openMenu (PluginEditor& editor)
    {
        ASSERT_TRUE (input.click (editor.menuButton)) << input.lastOutput;
        // The click arrives through the X server, so the menu shows up some time later rather than
        // on return.
        ASSERT_TRUE (GuiHarness::waitFor ([&] { return editor.inlineMenu.isVisible(); }));
    }

    void clickRow (PluginEditor& editor, int row)
    {
        // The point depends on the page shown now, so after a click that changes pages, wait for
        // the new page before calling this again.
        ASSERT_TRUE (input.click (editor.inlineMenu, editorMenuRowCentre (editor.inlineMenu, row)));
    }

    GuiHarness::XInput input;
};

TEST_F (EditorInWindow, OpensAtTheStoredWidthKeepsItsShapeThroughTheCornerAndReopensThere)
{
    setStoredWidth ("400");
    juce::Point<int> resized;
    {
        auto editor = openEditor();
        GuiHarness::DesktopWindow window (*editor);
        ASSERT_TRUE (window.isReady());
        // A width of 400 in the 285:577 shape works out to 809.8, and the X window is expected at
        // 809.
        EXPECT_EQ (window.getXGeometry().withZeroOrigin(), juce::Rectangle<int> (400, 809));

        auto* corner = findCorner (*editor);
        ASSERT_NE (corner, nullptr);
        const auto grip = corner->getLocalBounds().getCentre();
        // Drags the grip's centre 120 right and 60 down. The corner may change this to keep the
        // panel's shape.
        ASSERT_TRUE (input.drag (*corner, grip, grip + juce::Point<int> (120, 60)));
        ASSERT_TRUE (GuiHarness::waitFor ([&] { return editor->getHeight() > 809; }));
        // The drag's later steps may still be on their way: wait until the size stays put.
        juce::Point<int> last;
        // Each poll reads the size, pumps 100 ms, and succeeds only when the size matches the
        // previous read. The first read is compared against (0, 0), so at least two polls are
        // always needed.
        ASSERT_TRUE (GuiHarness::waitFor ([&] {
            const auto before = last;
            last = { editor->getWidth(), editor->getHeight() };
            GuiHarness::pump (100);
            return last == before;
        }));

        resized = { editor->getWidth(), editor->getHeight() };
        // The width must be within one pixel of the height times 285/577.
        EXPECT_NEAR (resized.x, resized.y * 285.0 / 577.0, 1.0) << "the corner keeps the aspect ratio";
        const auto onScreen = window.getXGeometry();
        EXPECT_GT (onScreen.getHeight(), 809);
        EXPECT_NEAR (onScreen.getWidth(), onScreen.getHeight() * 285.0 / 577.0, 1.0) << "the X window keeps it too";
        // The stored value is the width derived from the dragged height, not the width read from
        // the window.
        EXPECT_EQ (storedWidth(), juce::String (EditorSizing::panelWidthForHeight (resized.y)));
    }

    // The first editor and its window were destroyed with the scope above, so this size can only
    // come from what was stored.
    auto reopened = openEditor();
    GuiHarness::DesktopWindow window (*reopened);
    EXPECT_NEAR (reopened->getWidth(), resized.x, 1);
    EXPECT_NEAR (reopened->getHeight(), resized.y, 2);
    EXPECT_NEAR (window.getXGeometry().getHeight(), resized.y, 2);
}

TEST_F (EditorInWindow, TheMenuTakesTheKeyboardAndAnswersRealKeys)
{
    auto editor = openEditor();
    GuiHarness::DesktopWindow window (*editor);
    ASSERT_TRUE (window.isReady());
    openMenu (*editor);
    // Passing false means the menu itself must hold the focus, not only one of its children.
    EXPECT_TRUE (editor->inlineMenu.hasKeyboardFocus (false));

    ASSERT_TRUE (input.key ("Down"));  // About
    ASSERT_TRUE (input.key ("Down"));  // Manuals
    ASSERT_TRUE (input.key ("Right")); // its page
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return editor->inlineMenu.getCurrentPage() == 1; }));
    ASSERT_TRUE (input.key ("Left"));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return editor->inlineMenu.getCurrentPage() == 0; }));

    // Starting from Manuals, five more presses of Down reach Show Tooltips on the first page.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE (input.key ("Down")); // ... Show Tooltips
    ASSERT_TRUE (input.key ("Return"));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return ! editor->inlineMenu.isVisible(); }));
    // Return both closes the menu and changes the mode, which is checked in memory and in the
    // stored setting.
    EXPECT_EQ (storage::getTooltipMode(), 2);
    EXPECT_EQ (storedSetting (storage::GlobalSettingsKeys::tooltipOn), "2");

    openMenu (*editor);
    ASSERT_TRUE (input.key ("Escape"));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return ! editor->inlineMenu.isVisible(); }));
}

TEST_F (EditorInWindow, PointerPicksMenuItemsAcrossPages)
{
    auto editor = openEditor();
    GuiHarness::DesktopWindow window (*editor);
    ASSERT_TRUE (window.isReady());

    openMenu (*editor);
    // Clicking the row while it reads ON turns labels off, so the stored value becomes "0".
    clickRow (*editor, 2); // Show Labels: ON
    EXPECT_TRUE (GuiHarness::waitFor ([] { return storedSetting (storage::GlobalSettingsKeys::labelsOn) == "0"; }));
    EXPECT_FALSE (editor->inlineMenu.isVisible());

    openMenu (*editor);
    // Theme opens page 2, and the next row index refers to that page.
    clickRow (*editor, 3); // Theme
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return editor->inlineMenu.getCurrentPage() == 2; }));
    clickRow (*editor, 2); // Sand Dune
    EXPECT_TRUE (GuiHarness::waitFor ([] { return storage::getThemeSettingsFile().loadFileAsString() == "1"; }));
    // The theme file and the processor must both end up at 1.
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return processor->currentTheme == 1; }));
}

TEST_F (EditorInWindow, TheHelpStripSwitchesHelpAndHoverShowsTheControlsHelp)
{
    auto editor = openEditor();
    GuiHarness::DesktopWindow window (*editor);
    ASSERT_TRUE (window.isReady());

    ASSERT_TRUE (input.moveTo (editor->menuButton));
    // Hovering the menu button changes the help text, and moving to a spot with no control brings
    // back the default text.
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return editor->helpText == "Help Menu"; }));
    ASSERT_TRUE (input.moveTo (editor->panel, emptySpot (*editor)));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return editor->helpText == HelpTexts::defaultText; }));

    // The strip lies at 1130 on the 1154 canvas. At height 809 this is y = 792, taken at the
    // middle of the width.
    const juce::Point<int> strip { editor->getWidth() / 2, juce::roundToInt (1130.0 * editor->getHeight() / 1154.0) };
    ASSERT_TRUE (input.click (editor->panel, strip));
    // The first click sets the stored setting to "2" and empties the help text. The second click
    // sets it back to "1".
    EXPECT_TRUE (GuiHarness::waitFor ([] { return storedSetting (storage::GlobalSettingsKeys::tooltipOn) == "2"; }));
    EXPECT_EQ (editor->helpText, "");
    GuiHarness::pump (100);
    ASSERT_TRUE (input.click (editor->panel, strip));
    EXPECT_TRUE (GuiHarness::waitFor ([] { return storedSetting (storage::GlobalSettingsKeys::tooltipOn) == "1"; }));
}

TEST_F (EditorInWindow, AMissingGuideShowsTheWarningDialog)
{
    auto editor = openEditor();
    GuiHarness::DesktopWindow window (*editor);
    ASSERT_TRUE (window.isReady());

    openMenu (*editor);
    clickRow (*editor, 1); // Manuals
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return editor->inlineMenu.getCurrentPage() == 1; }));
    // Row 4 of the Manuals page. With no guide file present, this brings up the WARNING dialog.
    clickRow (*editor, 4); // EN - Dark
    ASSERT_TRUE (GuiHarness::waitFor ([] { return findDialog ("WARNING") != nullptr; }));

    auto* dialog = findDialog ("WARNING");
    auto* note = dynamic_cast<juce::Label*> (dialog->getContentComponent());
    ASSERT_NE (note, nullptr);
    EXPECT_EQ (note->getText(), "File does not exist!");

    // Gives the dialog the keyboard first, so that Escape reaches the dialog and not the editor.
    ASSERT_TRUE (input.focus (*dialog)) << input.lastOutput;
    ASSERT_TRUE (input.key ("Escape")) << input.lastOutput;
    EXPECT_TRUE (GuiHarness::waitFor ([] { return findDialog ("WARNING") == nullptr; }));
}

//==============================================================================
struct ScreenshotCase
{
    // Used in screenshot file names and in test names.
    const char* themeName;
    // The value passed to setGlobalTheme and then expected in the processor's currentTheme.
    int globalTheme;
    int width;
};

class EditorScreenshots : public EditorInWindow, public ::testing::WithParamInterface<ScreenshotCase>
{
};

TEST_P (EditorScreenshots, PanelMenuAndAboutWindow)
{
    // Stores the theme and the width before the editor opens, so it starts with both.
    const auto c = GetParam();
    storage::setGlobalTheme (c.globalTheme);
    setStoredWidth (juce::String (c.width));
    auto editor = openEditor();
    GuiHarness::DesktopWindow window (*editor);
    ASSERT_TRUE (window.isReady());
    ASSERT_EQ (editor->getWidth(), c.width);
    // Waits until the editor has seen the theme, so the screenshots never show the previous one.
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return editor->lastGlobalThemeSeen == c.globalTheme; }));
    EXPECT_EQ (processor->currentTheme, c.globalTheme);

    // The name is made of the theme, the width and the real height, for example "sand-dune-285x"
    // followed by the editor's height.
    const auto name = juce::String (c.themeName) + "-" + juce::String (c.width) + "x" + juce::String (editor->getHeight());
    ASSERT_TRUE (input.moveTo (editor->panel, emptySpot (*editor)));
    // The result is not checked. The screenshot is taken even if the help text never settles.
    GuiHarness::waitFor ([&] { return editor->helpText == HelpTexts::defaultText; });
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "editor-panel-" + name).existsAsFile());

    openMenu (*editor);
    // Hovers row 2 so the menu shot shows a highlighted row.
    ASSERT_TRUE (input.moveTo (editor->inlineMenu, editorMenuRowCentre (editor->inlineMenu, 2)));
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "editor-menu-" + name).existsAsFile());

    clickRow (*editor, 0); // About
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return editor->versionWindow.isVisible(); }));
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "editor-about-" + name).existsAsFile());

    // The blurred snapshot behind the window is taken on the message thread: let it finish
    // before the press, as a user's hand would.
    GuiHarness::settle();
    // A click near the editor's top-left corner, and the About window is expected to close. The
    // failure message reports the window's showRequested and shownState fields.
    ASSERT_TRUE (input.click (*editor, { 4, 4 }));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return ! editor->versionWindow.isVisible() && editor->panel.isVisible(); }))
        << "requested " << editor->versionWindow.showRequested << ", shown " << editor->versionWindow.shownState;
}

// There are two themes at two widths. Test names may not contain hyphens, so the name drops them
// and adds the width, giving names such as "sanddune285" and "blacksand570".
INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, EditorScreenshots, ::testing::Values (
    ScreenshotCase { "sand-dune", 1, 285 }, ScreenshotCase { "sand-dune", 1, 570 },
    ScreenshotCase { "black-sand", 0, 285 }, ScreenshotCase { "black-sand", 0, 570 }),
    [] (const auto& testCase) { return juce::String (testCase.param.themeName).removeCharacters ("-").toStdString()
                                       + std::to_string (testCase.param.width); });
