#pragma once

// The real editor with the product's own preset browser and bar, in a top-level window on the
// test display, over a small bank: Default (written by the processor) and Warm in the root, Kick
// and Snare in Drums. A build whose editor has no browser skips these tests.
#include <gtest/gtest.h>

#include "bank/VXBankBar.h"
#include "bank/VXBankBrowser.h"
#include "core/ParameterIds.h"
#include "core/storage/BankFolder.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/PresetFile.h"
#include "editor/BankComponents.h"
#include "editor/InlineMenu.h"
#include "support/EditorTestSupport.h"
#include "support/GuiHarness.h"
#include "support/ScratchFolder.h"
#include "support/TestHelpers.h"

#include <memory>

/** A file in the bank, by its path from the bank's root. */
inline juce::File bankFile (const juce::String& relative)
{
    return TestHelpers::below (storage::getBankRoot(), relative);
}

inline juce::File writeBrowserTestPreset (const juce::String& relativePath, float ratio)
{
    PresetSnapshot snapshot;
    snapshot.values[ParameterIds::ratio] = ratio;
    const auto file = bankFile (relativePath);
    storage::writePresetFile (file, snapshot, nullptr);
    return file;
}

/** Pixels of the image inside the area whose colour is the given one, give or take the
    blending at the edges of glyphs. */
inline int countPixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    constexpr int tolerance = 24;
    const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (near (p.getRed(), colour.getRed()) && near (p.getGreen(), colour.getGreen()) && near (p.getBlue(), colour.getBlue()))
                ++count;
        }
    return count;
}

/** One picture a window test takes: a theme (by the name its screenshots carry and its global
    theme number) at an editor width. */
struct ThemeShot
{
    const char* themeName;
    int globalTheme;
    int width;

    friend void PrintTo (const ThemeShot& shot, std::ostream* out) { *out << shot.themeName << " " << shot.width; }
};

/** Both themes at the panel's two sizes, named "sanddune285" and so on. */
inline auto everyThemeShot()
{
    return ::testing::Values (ThemeShot { "sand-dune", 1, 285 }, ThemeShot { "black-sand", 0, 285 },
                              ThemeShot { "sand-dune", 1, 570 }, ThemeShot { "black-sand", 0, 570 });
}

inline std::string nameOfThemeShot (const ::testing::TestParamInfo<ThemeShot>& info)
{
    return juce::String (info.param.themeName).removeCharacters ("-").toStdString() + std::to_string (info.param.width);
}

/** The centre of a list row, right of the star square. */
inline juce::Point<int> rowPoint (juce::ListBox& list, int row)
{
    return list.getRowPosition (row, true).getCentre().withX (list.getWidth() / 2);
}

/** The centre of a preset row's star square, in the list's coordinates. */
inline juce::Point<int> starPoint (juce::ListBox& list, int row)
{
    return list.getRowPosition (row, true).getPosition() + VXBankBrowser::getStarBox (list.getRowHeight()).getCentre();
}

class BrowserWindowFixture : public EditorTest::EditorFixture
{
protected:
    void SetUp() override
    {
        if (! GuiHarness::isAvailable())
            GTEST_SKIP() << "no display: run under tools/with-display.sh";
        EditorFixture::SetUp();
        useDesktop = true;
        if (dynamic_cast<VXBankBrowser*> (createBankBrowser (*processor).get()) == nullptr)
            GTEST_SKIP() << "this build's editor has no preset browser";

        writeBrowserTestPreset ("Warm.HalvessaPreset", 5.0f);
        writeBrowserTestPreset ("Drums/Kick.HalvessaPreset", 3.0f);
        writeBrowserTestPreset ("Drums/Snare.HalvessaPreset", 4.0f);
    }

    void TearDown() override
    {
        window.reset();
        editor.reset();
        EditorFixture::TearDown();
    }

    /** The editor as a host opens it: with the bank's components the product makes. */
    void open (int width = 285)
    {
        setStoredWidth (juce::String (width));
        editor = std::make_unique<PluginEditor> (*processor, EditorServices());
        browser = dynamic_cast<VXBankBrowser*> (editor->bankBrowser.get());
        bar = dynamic_cast<VXBankBar*> (editor->bankBar.get());
        ASSERT_NE (browser, nullptr);
        ASSERT_NE (bar, nullptr);
        window = std::make_unique<GuiHarness::DesktopWindow> (*editor);
        ASSERT_TRUE (window->isReady());
        ASSERT_TRUE (waitForWindowSize());
    }

    /** open() in a theme (its global theme number), once the editor has taken it. The theme
        is not put back here: the storage is cleared at the end of every test, the theme file
        and its cache with it. */
    void openInTheme (int globalTheme, int width)
    {
        storage::setGlobalTheme (globalTheme);
        open (width);
        ASSERT_TRUE (GuiHarness::waitFor ([&] { return editor->lastGlobalThemeSeen == globalTheme; }));
    }

    /** The editor as it shows, written to the screenshots as "<what>-<theme>-<width>x<height>":
        the editor's size in the name, not the size asked for, because the browser widens it. */
    juce::File writeScreenshot (const juce::String& what, const ThemeShot& shot)
    {
        return GuiHarness::writeScreenshot (*editor, what + "-" + shot.themeName + "-" + juce::String (editor->getWidth()) + "x"
                                                         + juce::String (editor->getHeight()));
    }

    /** Until the X window has the editor's size and the message loop answers on time: a click
        sent while the window manager still handles a resize may land beside its target. */
    bool waitForWindowSize()
    {
        const bool sized = GuiHarness::waitFor ([&] {
            const auto onScreen = window->getXGeometry();
            return onScreen.getWidth() == editor->getWidth() && onScreen.getHeight() == editor->getHeight();
        });
        GuiHarness::settle();
        return sized;
    }

    /** A real click on the bar's name box, until the browser shows in the widened window. */
    void openBrowser()
    {
        const auto narrowWidth = editor->getWidth();
        ASSERT_TRUE (input.click (*bar, bar->nameArea.getCentre())) << input.lastOutput;
        ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->isShowing() && editor->getWidth() > narrowWidth; }));
        EXPECT_NEAR (editor->getWidth(), editor->getHeight() * 720.0 / 577.0, 1.0) << "the expanded 720:577 window";
        ASSERT_TRUE (waitForWindowSize()) << window->getXGeometry().toString() << " " << editor->getScreenBounds().toString();
    }

    /** Opens SAVE AS with a click, types the name with real keys and presses Return. */
    void saveAsWithTypedName (const juce::String& name)
    {
        auto& panel = browser->savePanel;
        ASSERT_TRUE (input.click (browser->saveAsButton));
        ASSERT_TRUE (GuiHarness::waitFor ([&] { return panel.nameEditor.hasKeyboardFocus (false); }));
        ASSERT_TRUE (input.type (name));
        ASSERT_TRUE (GuiHarness::waitFor ([&] { return panel.nameEditor.getText() == name; }));
        ASSERT_TRUE (input.key ("Return"));
    }

    /** Points at a row of the preset list, until the browser's strip shows what it has for the
        row (its timer reads the pointer). */
    void hoverPresetRow (int row)
    {
        const auto at = rowPoint (browser->presetList, row);
        ASSERT_TRUE (input.moveTo (browser->presetList, at));
        const auto inBrowser = browser->getLocalPoint (&browser->presetList, at);
        ASSERT_TRUE (GuiHarness::waitFor ([&] {
            return browser->presetList.isMouseOver (true) && browser->hoverHint == browser->getHoverHintAt (inBrowser);
        }));
    }

    /** The editor's in-panel menu, which the browser's menus open in. */
    InlineMenu* findInlineMenu() const
    {
        for (auto* child : editor->getChildren())
            if (auto* menu = dynamic_cast<InlineMenu*> (child))
                return menu;
        return nullptr;
    }

    juce::String loadedName() const { return processor->getLoadedPresetName(); }

    std::unique_ptr<PluginEditor> editor;
    std::unique_ptr<GuiHarness::DesktopWindow> window;
    VXBankBrowser* browser = nullptr;
    VXBankBar* bar = nullptr;
    GuiHarness::XInput input;
};
