// Renders the open in-panel menu and the about window over the panel, in both themes at the
// smallest and the design window size, into the build tree's screenshot folder for a look by eye. The
// checks make sure each picture shows what it claims: the menu at its design place times the
// editor scale, in the theme's colours, and the about text and link inside their window.
#include "BinaryData.h"
#include "core/PluginProcessor.h"
#include "editor/HLVSFontLookAndFeel.h"
#include "editor/InlineMenu.h"
#include "editor/ThemePalette.h"
#include "editor/VersionWindowGui.h"
#include "PaletteGuard.h"
#include "support/GuiHarness.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int designWidth = 285, designHeight = 577;    // the window at scale 1
    constexpr int canvasWidth = 570, canvasHeight = 1154;   // the panel art
    constexpr int helpBarTop = 550;                         // the menu stays above the help bar

    struct ShotCase
    {
        int theme;   // 0 "Black Sand", 1 "Sand Dune"
        int width;
        int height() const { return width * designHeight / designWidth; }
        float scale() const { return (float) width / (float) designWidth; }
        juce::String suffix() const { return (theme == 0 ? "dark-" : "light-") + juce::String (width) + "x" + juce::String (height()); }
    };

    /** The panel's background art, as the editor shows it behind its controls. */
    struct PanelStandIn : juce::Component
    {
        explicit PanelStandIn (int theme)
            : background (theme == 0 ? juce::ImageCache::getFromMemory (BinaryData::_Halv_background_BLK_png, BinaryData::_Halv_background_BLK_pngSize)
                                     : juce::ImageCache::getFromMemory (BinaryData::_Halv_background_png, BinaryData::_Halv_background_pngSize)) {}
        void paint (juce::Graphics& g) override { g.drawImage (background, getLocalBounds().toFloat()); }
        juce::Image background;
    };

    /** Writes the component's picture for review and reads it back, so the checks look at
        exactly what was written. */
    juce::Image shoot (juce::Component& component, const juce::String& name)
    {
        const auto file = GuiHarness::writeScreenshot (component, name);
        return file == juce::File() ? juce::Image() : juce::ImageFileFormat::loadFrom (file);
    }

    std::vector<InlineMenu::Page> editorMenuPages()
    {
        using Item = InlineMenu::Item;
        const juce::String back (juce::CharPointer_UTF8 ("\xe2\x80\xb9  Back"));
        return { { Item (1, "About"), Item (-101, "Manuals"), Item (27, "Show Labels: ON", true, true), Item (-102, "Theme"),
                   Item (3, "Show Tooltips: ON", true, true), Item (21, "Open Preset Folder"), Item (22, "Set Default Size") },
                 { Item (-100, back), Item::header ("Manuals"), Item (4, "Quick Guides"), Item::separator(),
                   Item (13, "EN - Dark"), Item (6, "EN - Print"), Item (15, "DE - Dark"), Item (8, "DE - Print"),
                   Item (17, "JA - Dark"), Item (10, "JA - Print") } };
    }

    int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                if (std::abs (p.getRed() - colour.getRed()) + std::abs (p.getGreen() - colour.getGreen())
                    + std::abs (p.getBlue() - colour.getBlue()) < 30)
                    ++count;
            }
        return count;
    }
}

class ShellScreenshot : public ::testing::TestWithParam<ShotCase>
{
protected:
    void SetUp() override
    {
        fonts->installAsDesktopDefault();
        ThemePalette::current().copyFrom (ThemePalette::forTheme (GetParam().theme));
    }

    PaletteGuard guard;
    std::shared_ptr<HLVSFontLookAndFeel> fonts = HLVSFontLookAndFeel::getSharedInstance();
};

TEST_P (ShellScreenshot, OpenMenu)
{
    const auto& shot = GetParam();
    const auto s = shot.scale();
    for (int page = 0; page < 2; ++page)
    {
        PanelStandIn panel (shot.theme);
        panel.setSize (shot.width, shot.height());
        InlineMenu menu;
        menu.setScaleTransform (juce::AffineTransform::scale (s));
        // Opened from the menu button's bottom-left corner, as the editor opens it.
        const juce::Point<int> anchor { juce::roundToInt (520.0f * designWidth / canvasWidth), juce::roundToInt (44.0f * designHeight / canvasHeight) };
        menu.show (panel, anchor, { 0, 0, designWidth, helpBarTop }, editorMenuPages(), nullptr);
        menu.showPage (page);
        menu.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu.keyPressed (juce::KeyPress (juce::KeyPress::downKey));

        const auto image = shoot (panel, "menu-page" + juce::String (page) + "-" + shot.suffix());
        ASSERT_TRUE (image.isValid());

        const auto design = menu.getBounds();
        EXPECT_EQ (design.getRight(), designWidth - InlineMenu::areaMargin) << "pulled in from the right edge";
        // A point in the background of the last row, at its design place times the scale.
        const juce::Point<float> lastRowBackground { (float) design.getRight() - 12.0f, (float) design.getBottom() - 4.0f - 4.0f };
        EXPECT_EQ (image.getPixelAt (juce::roundToInt (lastRowBackground.x * s), juce::roundToInt (lastRowBackground.y * s)),
                   ThemePalette::forTheme (shot.theme)[6]);
    }
}

TEST_P (ShellScreenshot, AboutWindow)
{
    const auto& shot = GetParam();
    auto processor = TestHelpers::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    PanelStandIn panel (shot.theme);
    panel.setSize (shot.width, shot.height());
    VersionWindowGui about (*processor);
    panel.addAndMakeVisible (about);
    // Where the editor puts it: canvas (10, 252, 550, 600) scaled to the window.
    const auto k = (float) shot.height() / (float) canvasHeight;
    const juce::Rectangle<int> placed { juce::roundToInt (10 * k), juce::roundToInt (252 * k), juce::roundToInt (550 * k), juce::roundToInt (600 * k) };
    about.setBounds (placed);

    const auto image = shoot (panel, "about-" + shot.suffix());
    ASSERT_TRUE (image.isValid());

    const auto textColour = ThemePalette::forTheme (shot.theme)[32];
    const auto textArea = placed.withTrimmedTop (placed.getHeight() * 3 / 10).withTrimmedBottom (placed.getHeight() / 10);
    EXPECT_GT (countNear (image, textArea, textColour), 100) << "the about text is drawn";
    const auto linkArea = placed.withTrimmedTop (placed.getHeight() * 9 / 10);
    EXPECT_GT (countNear (image, linkArea, ThemePalette::forTheme (shot.theme)[44]), 20) << "the link at the foot";
}

INSTANTIATE_TEST_SUITE_P (Themes, ShellScreenshot,
                          ::testing::Values (ShotCase { 0, designWidth }, ShotCase { 1, designWidth },
                                             ShotCase { 0, canvasWidth }, ShotCase { 1, canvasWidth }),
                          [] (const auto& testInfo) { return testInfo.param.suffix().replaceCharacter ('-', '_').toStdString(); });
