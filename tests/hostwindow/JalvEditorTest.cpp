// The built LV2 editor inside a real host, jalv.gtk3, driven with real X pointer and key events:
// the panel is whole at the width it opens with and at whatever size the host gives its window,
// the browser opens and closes through the host's window, and a preset is named by typing.
#include <gtest/gtest.h>

#include "bank/VXBankBrowser.h"
#include "core/storage/BankFolder.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/PresetFile.h"
#include "editor/EditorSizing.h"
#include "editor/ThemePalette.h"
#include "hostwindow/JalvSession.h"
#include "support/EditorTestSupport.h"
#include "support/GuiHarness.h"

namespace
{
    /** JUCE's resize corner, drawn over the window's bottom right. */
    constexpr int cornerSize = 18;

    /** Mean difference per colour channel (0 to 255) under which two pictures of the panel count
        as the same panel: meters, the help text and resampling move a few levels, a panel cut
        off or shifted moves tens. */
    constexpr double samePanelTolerance = 12.0;

    /** Channel difference allowed in the side fill (the X server keeps exact colours). */
    constexpr int fillTolerance = 2;

    const juce::Rectangle<int> normalShape { 0, 0, 285, 577 };

    juce::Rectangle<int> panelArea (juce::Point<int> window, bool expanded)
    {
        const auto height = EditorSizing::layoutHeightFor (window, expanded);
        return { 0, 0, EditorSizing::panelWidthForHeight (height), height };
    }

    double meanDifference (const juce::Image& a, juce::Rectangle<int> areaA, const juce::Image& b, juce::Rectangle<int> areaB)
    {
        const auto scaledA = a.getClippedImage (areaA).rescaled (normalShape.getWidth(), normalShape.getHeight());
        const auto scaledB = b.getClippedImage (areaB).rescaled (normalShape.getWidth(), normalShape.getHeight());
        double sum = 0.0;
        for (int y = 0; y < normalShape.getHeight(); ++y)
            for (int x = 0; x < normalShape.getWidth(); ++x)
            {
                const auto p = scaledA.getPixelAt (x, y), q = scaledB.getPixelAt (x, y);
                sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) + std::abs (p.getBlue() - q.getBlue());
            }
        return sum / (3.0 * normalShape.getWidth() * normalShape.getHeight());
    }

    bool isNear (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= fillTolerance && std::abs (a.getGreen() - b.getGreen()) <= fillTolerance
            && std::abs (a.getBlue() - b.getBlue()) <= fillTolerance;
    }

    /** Pixels outside the panel (and the resize corner) that are not the theme's side colour. */
    int pixelsOffTheSideFill (const juce::Image& window, juce::Rectangle<int> panel)
    {
        const auto light = ThemePalette::forTheme (1)[1], dark = ThemePalette::forTheme (0)[1];
        const auto fill = isNear (window.getPixelAt (window.getWidth() - 1, 0), light) ? light : dark;
        const juce::Rectangle<int> corner { window.getWidth() - cornerSize, window.getHeight() - cornerSize, cornerSize, cornerSize };
        int off = 0;
        for (int y = 0; y < window.getHeight(); ++y)
            for (int x = 0; x < window.getWidth(); ++x)
                if (! panel.contains (x, y) && ! corner.contains (x, y) && ! isNear (window.getPixelAt (x, y), fill))
                    ++off;
        return off;
    }
}

class EditorInJalv : public EditorTest::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorTest::EditorFixture::SetUp();
        if (const auto missing = JalvSession::findMissingTool(); missing.isNotEmpty())
            GTEST_SKIP() << missing << " is not installed: tools/install-deps.sh installs it";
    }

    void startHost()
    {
        juce::String whyNot;
        ASSERT_TRUE (session.start (whyNot)) << whyNot;
    }

    juce::Point<int> pluginWindowSize()
    {
        const auto bounds = session.getProbe().getScreenBounds (session.getPluginWindow());
        return { bounds.getWidth(), bounds.getHeight() };
    }

    /** The plug-in window as it shows, also written to the screenshots for review. */
    juce::Image capture (const juce::String& name)
    {
        auto& probe = session.getProbe();
        GuiHarness::writeScreenshot (probe.capture (session.getHostWindow()), "jalv-" + name);
        return probe.capture (session.getPluginWindow());
    }

    /** The plug-in window lies inside the host window's area for it, whole. */
    void expectInsideTheHostWindow()
    {
        const auto plugin = session.getProbe().getScreenBounds (session.getPluginWindow());
        const auto client = session.getHostClientArea();
        EXPECT_TRUE (client.contains (plugin)) << "plug-in window " << plugin.toString() << " host area " << client.toString();
    }

    /** The window shows the whole panel in its own shape, the same panel as the reference, and
        the side colour everywhere else. */
    void expectWholePanel (const juce::Image& window, const juce::Image& reference, const juce::String& what)
    {
        ASSERT_TRUE (window.isValid()) << what;
        const auto panel = panelArea ({ window.getWidth(), window.getHeight() }, false);
        EXPECT_LT (meanDifference (window, panel, reference, reference.getBounds()), samePanelTolerance) << what;
        EXPECT_EQ (pixelsOffTheSideFill (window, panel), 0) << what;
    }

    static bool showsWholePanel (const juce::Image& window, const juce::Image& reference)
    {
        if (! window.isValid())
            return false;
        const auto panel = panelArea ({ window.getWidth(), window.getHeight() }, false);
        return meanDifference (window, panel, reference, reference.getBounds()) < samePanelTolerance
            && pixelsOffTheSideFill (window, panel) == 0;
    }

    /** Until the plug-in window shows the whole panel again, as after a resize it repaints, and
        still does a moment later: when the browser closes, X clears the window once more after
        the first repaint (one frame of black in the side), which is no state a user looks at. */
    bool waitForWholePanel (const juce::Image& reference)
    {
        return JalvSession::waitFor ([&] {
            if (! showsWholePanel (session.getProbe().capture (session.getPluginWindow()), reference))
                return false;
            juce::Thread::sleep (250);
            return showsWholePanel (session.getProbe().capture (session.getPluginWindow()), reference);
        });
    }

    /** Until the plug-in window has painted: not one flat colour, and (give or take a meter's
        flicker) the same in two captures one after the other. */
    bool waitForFirstPaint()
    {
        juce::Image last;
        return JalvSession::waitFor ([&] {
            const auto now = session.getProbe().capture (session.getPluginWindow());
            const auto same = last.isValid() && now.isValid() && now.getBounds() == last.getBounds()
                           && meanDifference (now, now.getBounds(), last, last.getBounds()) < 1.0;
            last = now;
            return same && ! isFlat (now);
        });
    }

    static bool isFlat (const juce::Image& image)
    {
        const auto first = image.getPixelAt (0, 0);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != first)
                    return false;
        return true;
    }

    /** Where a component of the browser sits in an editor of the given size with the browser
        open: the same layout the plug-in in the host draws. */
    juce::Rectangle<int> placeInOpenBrowser (juce::Point<int> windowSize, std::function<juce::Component& (VXBankBrowser&)> pick,
                                             bool withSavePanel = false)
    {
        auto editor = openEditorWithBank();
        auto* browser = dynamic_cast<VXBankBrowser*> (editor->bankBrowser.get());
        if (browser == nullptr)
            return {};
        browser->setShown (true);
        tick (*editor, PluginEditor::stateTimerId);
        editor->setSize (windowSize.x, windowSize.y);
        if (withSavePanel)
            browser->openSavePanel (true);
        auto& component = pick (*browser);
        return editor->getLocalArea (&component, component.getLocalBounds());
    }

    /** Waits until the plug-in window shows something else in the area than it did before. */
    bool waitForChange (const juce::Image& before, juce::Rectangle<int> area)
    {
        return JalvSession::waitFor ([&] {
            const auto now = session.getProbe().capture (session.getPluginWindow());
            return now.isValid() && meanDifference (now, area, before, area) > 1.0;
        });
    }

    /** Opens the browser with a click on the preset bar, once the panel has painted: a click
        before that, when no user could aim one, may reach the window before the editor does. */
    void openBrowserInHost()
    {
        ASSERT_TRUE (waitForFirstPaint());
        const auto height = pluginWindowSize().y;
        ASSERT_TRUE (session.click (bankBarCentre()));
        const auto wide = EditorSizing::sizeForLayout (height, true);
        EXPECT_TRUE (JalvSession::waitFor ([&] { return pluginWindowSize() == wide; }))
            << "the window takes the browser's shape, " << wide.toString() << "; it is " << pluginWindowSize().toString();
    }

    juce::Point<int> bankBarCentre()
    {
        // The bar's canvas rectangle (121, 6, 399, 38), scaled to the panel's height.
        const auto scale = panelArea (pluginWindowSize(), false).getHeight() / 1154.0;
        return { juce::roundToInt ((121 + 399 / 2.0) * scale), juce::roundToInt ((6 + 38 / 2.0) * scale) };
    }

    JalvSession session;
};

TEST_F (EditorInJalv, OpensWholeAtTheStoredWidthAndStaysWholeAtAnySizeTheHostGives)
{
    ASSERT_TRUE (storage::storeEditorWidthInDefault (300));
    ASSERT_NO_FATAL_FAILURE (startHost());

    EXPECT_TRUE (JalvSession::waitFor ([&] {
        return pluginWindowSize() == juce::Point<int> (300, 607)
            && session.getHostClientArea().contains (session.getProbe().getScreenBounds (session.getPluginWindow()));
    })) << "opens at the stored width, 300 x 607; it is " << pluginWindowSize().toString();
    expectInsideTheHostWindow();
    ASSERT_TRUE (waitForFirstPaint());
    const auto reference = capture ("open-300");
    ASSERT_TRUE (reference.isValid());

    const auto menuHeight = session.getProbe().getScreenBounds (session.getHostWindow()).getHeight() - pluginWindowSize().y;
    struct HostSize { int width, height; const char* name; };
    const HostSize sizes[] = {
        { 419, 607, "toolbar-wide-419x607" }, // Ardour's toolbar makes its plug-in windows wider
        { 500, 1100, "taller-500x1100" },
        { 1300, 700, "wide-and-short-1300x700" },
        { 320, 620, "a-little-larger-320x620" },
        { 250, 500, "smaller-250x500" },      // below the size the editor asked for: jalv keeps that
    };
    for (const auto& size : sizes)
    {
        SCOPED_TRACE (size.name);
        ASSERT_TRUE (session.resizeHostWindow (size.width, size.height + menuHeight));
        juce::Point<int> last;
        EXPECT_TRUE (JalvSession::waitFor ([&] {
            const auto before = last;
            last = pluginWindowSize();
            juce::Thread::sleep (200);
            return last == before && last == pluginWindowSize();
        })) << "the window settles";
        const auto client = session.getHostClientArea();
        EXPECT_EQ (pluginWindowSize(), client.getBottomRight() - client.getPosition()) << "the plug-in fills what the host gives it";
        EXPECT_GE (pluginWindowSize().x, 300);
        waitForWholePanel (reference); // the repaint at the new size
        expectInsideTheHostWindow();
        expectWholePanel (capture (size.name), reference, size.name);
    }

    const auto log = session.stopHost();
    EXPECT_FALSE (log.contains ("natural size must be")) << log;
}

TEST_F (EditorInJalv, TheBrowserOpensWideAndEscapeLeavesThePanelWhole)
{
    ASSERT_NO_FATAL_FAILURE (startHost());
    ASSERT_TRUE (JalvSession::waitFor ([&] { return pluginWindowSize() == juce::Point<int> (285, 577); }))
        << "opens at the design size; it is " << pluginWindowSize().toString();
    ASSERT_TRUE (waitForFirstPaint());
    const auto reference = capture ("panel-285");

    ASSERT_NO_FATAL_FAILURE (openBrowserInHost());
    // The browser over the side: its frame, lists and buttons are not the plain side colour.
    const auto besideThePanel = [] (const juce::Image& window) { return pixelsOffTheSideFill (window, panelArea ({ window.getWidth(), window.getHeight() }, true)); };
    JalvSession::waitFor ([&] {
        const auto now = session.getProbe().capture (session.getPluginWindow());
        return now.isValid() && besideThePanel (now) > now.getWidth() * now.getHeight() / 20;
    });
    const auto open = capture ("browser-open");
    expectInsideTheHostWindow();
    EXPECT_GT (besideThePanel (open), open.getWidth() * open.getHeight() / 20);

    ASSERT_TRUE (session.key ("Escape"));
    EXPECT_TRUE (JalvSession::waitFor ([&] {
        const auto now = session.getProbe().capture (session.getPluginWindow());
        return now.isValid() && pixelsOffTheSideFill (now, panelArea ({ now.getWidth(), now.getHeight() }, false)) == 0;
    })) << "the browser closes";
    waitForWholePanel (reference);
    expectInsideTheHostWindow();
    expectWholePanel (capture ("browser-closed"), reference, "after the browser closed");

    const auto log = session.stopHost();
    EXPECT_FALSE (log.contains ("natural size must be")) << "the sizes the editor reports agree:\n" << log;
}

TEST_F (EditorInJalv, ANameTypedIntoSaveAsSavesThePreset)
{
    ASSERT_NO_FATAL_FAILURE (startHost());
    ASSERT_NO_FATAL_FAILURE (openBrowserInHost());
    const auto size = pluginWindowSize();

    const auto saveAs = placeInOpenBrowser (size, [] (VXBankBrowser& b) -> juce::Component& { return b.saveAsButton; });
    const auto nameField = placeInOpenBrowser (size, [] (VXBankBrowser& b) -> juce::Component& { return b.savePanel.nameEditor; }, true);
    ASSERT_FALSE (saveAs.isEmpty());
    ASSERT_FALSE (nameField.isEmpty());

    auto shown = session.getProbe().capture (session.getPluginWindow());
    ASSERT_TRUE (session.click (saveAs.getCentre()));
    ASSERT_TRUE (waitForChange (shown, nameField)) << "the save panel opens";

    // The user clicks into the field the panel opened with, as one does before typing.
    ASSERT_TRUE (session.click (nameField.getCentre()));
    juce::Thread::sleep (300);
    shown = session.getProbe().capture (session.getPluginWindow());
    ASSERT_TRUE (session.type ("Typed In Jalv"));
    EXPECT_TRUE (waitForChange (shown, nameField)) << "the typed name shows in the field";
    capture ("save-as-typed");
    ASSERT_TRUE (session.key ("Return"));

    const auto saved = storage::getBankRoot().getChildFile ("Typed In Jalv.HalvessaPreset");
    EXPECT_TRUE (JalvSession::waitFor ([&] { return saved.existsAsFile(); }))
        << "typing reaches the name field and Return saves: " << saved.getFullPathName();
    juce::Thread::sleep (300);
    capture ("save-as-saved");
}

TEST_F (EditorInJalv, TabMovesTheKeysRoundTheBrowserInsideTheHostsWindow)
{
    PresetSnapshot kick;
    ASSERT_TRUE (storage::writePresetFile (storage::getBankRoot().getChildFile ("Drums/Kick.HalvessaPreset"), kick, nullptr));
    ASSERT_NO_FATAL_FAILURE (startHost());
    ASSERT_NO_FATAL_FAILURE (openBrowserInHost());
    const auto open = pluginWindowSize();

    const auto folders = placeInOpenBrowser (open, [] (VXBankBrowser& b) -> juce::Component& { return b.folderList; });
    const auto presets = placeInOpenBrowser (open, [] (VXBankBrowser& b) -> juce::Component& { return b.presetList; });
    ASSERT_FALSE (folders.isEmpty());
    const auto accent = ThemePalette::forTheme (storage::getGlobalTheme())[PaletteEntry::accent];
    auto ringed = [&] (juce::Rectangle<int> list)
    {
        const auto shown = session.getProbe().capture (session.getPluginWindow());
        return shown.isValid() && isNear (shown.getPixelAt (list.getX(), list.getCentreY()), accent);
    };

    EXPECT_TRUE (JalvSession::waitFor ([&] { return ringed (presets) && ! ringed (folders); }))
        << "the preset list has the keys as the browser opens";
    ASSERT_TRUE (session.key ("Tab"));
    ASSERT_TRUE (session.key ("Tab"));
    EXPECT_TRUE (JalvSession::waitFor ([&] { return ringed (folders) && ! ringed (presets); }))
        << "two Tabs, through the search box, to the folder list: the host passes Tab on";
    capture ("browser-tab-to-folders");

    ASSERT_TRUE (session.key ("shift+Tab"));
    ASSERT_TRUE (session.key ("shift+Tab"));
    EXPECT_TRUE (JalvSession::waitFor ([&] { return ringed (presets) && ! ringed (folders); })) << "and Shift+Tab back";

    ASSERT_TRUE (session.key ("Escape"));
    EXPECT_TRUE (JalvSession::waitFor ([&] {
        const auto now = session.getProbe().capture (session.getPluginWindow());
        return now.isValid() && pixelsOffTheSideFill (now, panelArea ({ now.getWidth(), now.getHeight() }, false)) == 0;
    })) << "Escape, from where Tab left the keys, closes the browser";
    session.stopHost();
}
