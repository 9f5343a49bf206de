// The browser driven by the keyboard alone, in the real editor on the test display: Tab and
// Shift+Tab go round the search box, the folder list and the preset list, the list that has the
// keys shows a ring in the theme's accent, and the other keys act where the ring is. What the keys
// do is checked in the processor (the loaded preset) and in the browser (what it lists, whether
// it shows).
#include "BrowserWindowFixture.h"

#include <gtest/gtest.h>

#include "bank/BankColours.h"
#include "core/storage/GlobalSettings.h"
#include "editor/ThemePalette.h"
#include "support/GuiHarness.h"

namespace
{
    // The three places the keyboard tests expect the keys to be, in the order Tab visits them from
    // the preset list: search box, then folder list, then preset list, then round again.
    enum class Focus { searchBox, folderList, presetList };

    // Text for failure messages; the empty string after the switch is only reached for a value
    // outside the three listed.
    const char* describe (Focus f)
    {
        switch (f)
        {
            case Focus::searchBox:  return "the search box";
            case Focus::folderList: return "the folder list";
            case Focus::presetList: return "the preset list";
        }
        return "";
    }
}

class BrowserKeyboard : public BrowserWindowFixture
{
protected:
    /** Opens the browser with a real click and gives the window the keys: the preset list has them. */
    void openWithKeys (int width = 285)
    {
        // Opens the editor at the given width, then opens the browser with a real click on the
        // bar.
        open (width);
        openBrowser();
        // Key events sent to the display reach the editor only through a window that has the input
        // focus. The wait after it then checks where the browser itself put the keys.
        ASSERT_TRUE (input.focus (*window));
        ASSERT_TRUE (GuiHarness::waitFor ([&] { return has (Focus::presetList); })) << "where the browser opens";
    }

    // Maps each place to the browser's component. The preset list case breaks out to the final
    // return, so every path, even a value outside the enum, yields a reference.
    juce::Component& component (Focus f) const
    {
        switch (f)
        {
            case Focus::searchBox:  return browser->searchBox;
            case Focus::folderList: return browser->folderList;
            case Focus::presetList: break;
        }
        return browser->presetList;
    }

    // Passing true also counts the keys held by any child of the component, such as a row or the
    // list's inner parts.
    bool has (Focus f) const { return component (f).hasKeyboardFocus (true); }

    /** A real key press, then until the keys are where they should be. */
    void press (const juce::String& keyName, Focus expected)
    {
        // On failure, the output of the input tool is printed to show why the key was not sent.
        ASSERT_TRUE (input.key (keyName)) << input.lastOutput;
        // The key travels through the display and the message loop, so focus is polled for rather
        // than read at once.
        ASSERT_TRUE (GuiHarness::waitFor ([&] { return has (expected); }))
            << keyName << " should give " << describe (expected) << " the keys";
    }

    /** The colour drawn at the middle of a list's left edge, as on screen. */
    juce::Colour edgeColour (juce::ListBox& list) const
    {
        // A snapshot at scale 1.0 with its children, taken over the whole local area, so image
        // pixels match list coordinates. For a list 300 pixels tall, the pixel read is (0, 150),
        // on the left edge where a ring or outline is drawn.
        const auto image = list.createComponentSnapshot (list.getLocalBounds(), true, 1.0f);
        return image.getPixelAt (0, image.getHeight() / 2);
    }
};

TEST_F (BrowserKeyboard, TabAndShiftTabGoRoundTheSearchBoxAndTheListsAndTheKeysActWhereTheyAre)
{
    openWithKeys();

    // From the preset list, Tab goes search box, folder list, preset list, search box. Shift+Tab
    // walks the same ring backwards: preset list, folder list, search box, preset list, folder
    // list.
    press ("Tab", Focus::searchBox);
    press ("Tab", Focus::folderList);
    press ("Tab", Focus::presetList);
    press ("Tab", Focus::searchBox);
    press ("shift+Tab", Focus::presetList);
    press ("shift+Tab", Focus::folderList);
    press ("shift+Tab", Focus::searchBox);
    press ("shift+Tab", Focus::presetList);
    press ("shift+Tab", Focus::folderList);

    // From the folder list, Down moves the folder selection from 0 to 1. The two paths it then
    // lists are Kick and Snare, which the fixture wrote into Drums.
    ASSERT_TRUE (input.key ("Down"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->selectedFolderIndex == 1 && browser->presetPaths.size() == 2; }))
        << "Down in the folder list lists Drums";

    press ("Tab", Focus::presetList);
    ASSERT_TRUE (input.key ("Down"));
    // No preset row is selected after the folder change, so Down selects row 0, Kick. Its file
    // holds a ratio of 3.
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return loadedName() == "Kick"; })) << "Down in the preset list loads its first row";
    EXPECT_EQ (TestHelpers::plain (*processor, ParameterIds::ratio), 3.0f);

    // A Tab and a Shift+Tab take the keys away and back. Down then moves from Kick to Snare, so
    // the list kept its selection.
    press ("Tab", Focus::searchBox);
    press ("shift+Tab", Focus::presetList);
    ASSERT_TRUE (input.key ("Down"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return loadedName() == "Snare"; })) << "the keys came back to the preset list";

    // Moving the ratio off Snare's 4 makes the check below pass only if Return loaded the file
    // again.
    TestHelpers::setPlain (*processor, ParameterIds::ratio, 1.0f);
    ASSERT_TRUE (input.key ("Return"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return ! browser->isVisible(); })) << "Return loads the row and closes";
    EXPECT_EQ (TestHelpers::plain (*processor, ParameterIds::ratio), 4.0f) << "Snare loaded again";
    EXPECT_EQ (bar->presetName, "Snare");
}

//==============================================================================
struct EscapeAfterTab
{
    const char* what;
    // Tabs are counted from the preset list, where openWithKeys leaves the keys.
    int tabs;      // from the preset list, where the browser opens
    // The place the keys must be in once the Tabs are sent.
    Focus where;

    // Lets the test framework print the case by its description.
    friend void PrintTo (const EscapeAfterTab& c, std::ostream* out) { *out << c.what; }
};

class BrowserKeyboardEscape : public BrowserKeyboard, public ::testing::WithParamInterface<EscapeAfterTab>
{
};

TEST_P (BrowserKeyboardEscape, EscapeClosesTheBrowserWhereverTabLeftTheKeys)
{
    const auto c = GetParam();
    openWithKeys();
    // The Tabs go out back to back; only the place after the last one is waited for.
    for (int i = 0; i < c.tabs; ++i)
        ASSERT_TRUE (input.key ("Tab"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return has (c.where); })) << describe (c.where);

    ASSERT_TRUE (input.key ("Escape"));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return ! browser->isVisible(); }));
    // The browser widens the window to 720:577; once it closes, the editor is narrower than tall
    // again.
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return editor->getWidth() < editor->getHeight(); })) << "the narrow window again";
}

// One, two and three Tabs reach each place once; three comes back round to the preset list.
INSTANTIATE_TEST_SUITE_P (Places, BrowserKeyboardEscape, ::testing::Values (
    EscapeAfterTab { "the search box, one Tab on", 1, Focus::searchBox },
    EscapeAfterTab { "the folder list, two Tabs on", 2, Focus::folderList },
    EscapeAfterTab { "the preset list, round the ring", 3, Focus::presetList }));

TEST_F (BrowserKeyboard, TabKeepsTheKeysWithAnOpenPanelSoEscapeStillClosesIt)
{
    openWithKeys();
    // Warm is one of the presets the fixture writes in the bank's root.
    const auto warm = storage::getBankRoot().getChildFile ("Warm.HalvessaPreset");
    ASSERT_TRUE (browser->selectPresetFile (warm));

    // Delete asks first in the warning panel, so the file is still there while the panel shows.
    browser->deleteClicked();
    ASSERT_TRUE (browser->warningPanel.isVisible());
    // If the Tabs left the panel, Escape would act in the browser's lists instead of answering the
    // panel.
    for (int i = 0; i < 4; ++i) // once round the browser's three and on
        ASSERT_TRUE (input.key ("Tab"));
    ASSERT_TRUE (input.key ("Escape"));
    // Escape answers the panel without deleting: the file is still there and the browser stays
    // open.
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return ! browser->warningPanel.isVisible(); })) << "Escape answers the question";
    EXPECT_TRUE (warm.existsAsFile());
    EXPECT_TRUE (browser->isVisible());

    browser->openSavePanel (true);
    // The save panel puts the keys in its name field when it opens.
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->savePanel.nameEditor.hasKeyboardFocus (false); }));
    ASSERT_TRUE (input.key ("Tab"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return ! browser->savePanel.nameEditor.hasKeyboardFocus (false); }));
    // Passing true counts any child of the panel, so the keys left the name field but not the
    // panel.
    EXPECT_TRUE (browser->savePanel.hasKeyboardFocus (true)) << "Tab moves among the panel's own fields";
    ASSERT_TRUE (input.key ("shift+Tab"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->savePanel.nameEditor.hasKeyboardFocus (false); }));
    // Five Tabs are enough to pass every field of the panel; Escape still closing the panel shows
    // the keys never left it.
    for (int i = 0; i < 5; ++i) // round the panel's fields and on
        ASSERT_TRUE (input.key ("Tab"));

    ASSERT_TRUE (input.key ("Escape"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return ! browser->savePanel.isVisible(); })) << "Escape closes the panel";
    EXPECT_TRUE (browser->isVisible());
    // With the panel gone, Escape reaches the browser, which closes.
    ASSERT_TRUE (input.key ("Escape"));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return ! browser->isVisible(); })) << "and a second Escape the browser";
}

//==============================================================================
class BrowserFocusRing : public BrowserKeyboard, public ::testing::WithParamInterface<ThemeShot>
{
};

TEST_P (BrowserFocusRing, TheListWithTheKeysIsRingedInTheThemesAccent)
{
    const auto c = GetParam();
    // openInTheme asserts inside a void helper, where a failure only returns from the helper;
    // wrapping it here stops the test too.
    ASSERT_NO_FATAL_FAILURE (openInTheme (c.globalTheme, c.width));
    openBrowser();
    ASSERT_TRUE (input.focus (*window));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return has (Focus::presetList); }));

    // Read once the editor has taken the theme, so the colours match what is drawn.
    const auto& palette = ThemePalette::current();
    const auto accent = palette[BankColours::accent];
    const auto outline = palette[BankColours::outline];
    // If the two colours were equal, the edge checks could not tell a ring from a plain outline.
    ASSERT_NE (accent, outline);

    EXPECT_EQ (edgeColour (browser->presetList), accent) << "the preset list has the keys when the browser opens";
    EXPECT_EQ (edgeColour (browser->folderList), outline);

    press ("Tab", Focus::searchBox);
    press ("Tab", Focus::folderList);
    // Gives the message loop 100 ms after the focus moves, so the lists have acted on the change
    // before they are drawn.
    GuiHarness::pump (100);
    EXPECT_EQ (edgeColour (browser->folderList), accent);
    EXPECT_EQ (edgeColour (browser->presetList), outline) << "one ring at a time";

    // For example, "browser-focus-ring-sand-dune-285".
    const auto name = juce::String ("browser-focus-ring-") + c.themeName + "-" + juce::String (c.width);
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, name).existsAsFile());
}

// Four cases, both themes at widths 285 and 570, named as in "sanddune285".
INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, BrowserFocusRing, everyThemeShot(), nameOfThemeShot);
