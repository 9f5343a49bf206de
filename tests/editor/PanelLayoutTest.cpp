// Where the panel puts every control at the two sizes the window opens at, and which control
// a press at a point reaches.
#include "core/ParameterIds.h"
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using PanelTestSupport::OpenPanel;

    struct Placement
    {
        const char* name;
        float x, y, w, h; // canvas units, 570 x 1154
    };

    // The placement table, written out here apart from the code that lays the panel out.
    const Placement placements[] {
        { "vx_halvesa_bypass_btn", 2, 6, 49, 38 },
        { "chrome.theme", 520, 53, 50, 50 },
        { "vx_halvesa_phaseflip_btn", 2, 1060, 45, 38 },
        { "vx_halvesa_sc_btn", 55, 1060, 48, 38 },
        { "vx_halvesa_ostype_sldr", 59, 6, 62, 38 },
        { "vx_halvesa_link_sldr", 111, 1060, 108, 38 },
        { "vx_halvesa_match_btn", 227, 1060, 84, 38 },
        { "vx_halvessa_hammer_btn", 319, 1060, 45, 38 },
        { "chrome.ab", 415, 1060, 77, 38 },
        { "chrome.abcopy", 495, 1060, 53, 38 },
        { "vx_halvesa_attack_sldr", 47, 594, 124, 150 },
        { "vx_halvesa_release_sldr", 399, 594, 124, 150 },
        { "vx_halvesa_out_sldr", 399, 787, 124, 150 },
        { "vx_halvesa_in_sldr", 47, 787, 124, 150 },
        { "vx_halvesa_ratio_sldr", 106, 453, 423, 87 },
        { "vx_halvesa_schpf_freq_sldr", 106, 959, 423, 87 },
        { "vx_halvesa_mix_sldr", 223, 697, 124, 150 },
        { "chrome.meter", 45, 145, 482, 256 },
    };

    // Scales a canvas rectangle to a panel of width x height. Each axis has its own factor, and
    // each of x, y, w and h is truncated toward zero on its own. At 285 x 577 both factors are
    // 0.5, so the bypass entry (2, 6, 49, 38) becomes (1, 3, 24, 19).
    juce::Rectangle<int> expectedBounds (float x, float y, float w, float h, int width, int height)
    {
        const auto sx = (double) width / 570.0, sy = (double) height / 1154.0;
        return { (int) (x * sx), (int) (y * sy), (int) (w * sx), (int) (h * sy) };
    }

    // The parameter is the panel size as (width, height). It is instantiated at 570 x 1154 and at
    // 285 x 577.
    class PanelAtSize : public ::testing::TestWithParam<juce::Point<int>>
    {
    };
}

// Every table entry must exist under its component name. ASSERT_NE stops the test at the first
// missing control; a wrong rectangle only fails that one entry and the loop goes on.
TEST_P (PanelAtSize, EveryControlSitsOnItsPlacement)
{
    const auto size = GetParam();
    // Global theme option 2.
    OpenPanel open (size.x, size.y, 2);
    for (const auto& p : placements)
    {
        auto* c = PanelTestSupport::findChild (*open.panel, p.name);
        ASSERT_NE (c, nullptr) << p.name;
        EXPECT_EQ (c->getBounds(), expectedBounds (p.x, p.y, p.w, p.h, size.x, size.y)) << p.name;
    }
}

// The power button is not in the placement table because its rectangle depends on the theme:
// option 0 gives the dark geometry and option 1 the light one.
TEST_P (PanelAtSize, PowerButtonTakesItsThemesGeometry)
{
    const auto size = GetParam();
    OpenPanel dark (size.x, size.y, 0);
    EXPECT_EQ (PanelTestSupport::child<juce::Button> (*dark.panel, "chrome.power").getBounds(),
               expectedBounds (239, 853, 99, 84, size.x, size.y));

    // A second processor and panel are built while the first still exists. The light panel is
    // destroyed first, and its destructor resets the global theme to 0.
    OpenPanel light (size.x, size.y, 1);
    EXPECT_EQ (PanelTestSupport::child<juce::Button> (*light.panel, "chrome.power").getBounds(),
               expectedBounds (214, 865, 144, 64, size.x, size.y));
}

// Each step label is placed relative to its strip's actual bounds. Its size comes from the 285 x
// 577 half-size units, so at 570 x 1154 a ratio label is 570 * 20 / 285 = 40 by 1154 * 15 / 577 =
// 30.
TEST_P (PanelAtSize, StepLabelsSitUnderTheirStepsAndTakeThePress)
{
    const auto size = GetParam();
    OpenPanel open (size.x, size.y);
    const auto w = (double) size.x, h = (double) size.y;

    // Left edge of each of the seven ratio labels, as a fraction of the strip width.
    const double ratioLeft[] { 0.08, 0.2, 0.33, 0.46, 0.58, 0.71, 0.835 };
    const auto ratio = PanelTestSupport::child<juce::Slider> (*open.panel, ParameterIds::ratio).getBounds().toDouble();
    for (int i = 0; i < 7; ++i)
    {
        auto& label = PanelTestSupport::child<juce::Button> (*open.panel, "ratio" + juce::String (i) + "btn");
        // Worked at 285 x 577: the ratio strip is (53, 226, 211, 43). Label 0 is then at x = 53 +
        // 211 * 0.08 = 69.88, truncated to 69, and y = 226 + 43 * 0.6 = 251.8, truncated to 251,
        // with size 20 x 15.
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> ((int) (ratio.getX() + ratio.getWidth() * ratioLeft[i]),
                                                            (int) (ratio.getY() + ratio.getHeight() * 0.6),
                                                            (int) (w * 20.0 / 285.0), (int) (h * 15.0 / 577.0)))
            << label.getName();
        // A hit test at the label's centre must return the label and not the slider underneath.
        // This holds only if the strip's hit area excludes its label row.
        EXPECT_EQ (open.panel->getComponentAt (label.getBounds().getCentre()), &label) << "the strip leaves its label row free";
    }

    const double scLeft[] { 0.07, 0.17, 0.25, 0.335, 0.425, 0.51, 0.595, 0.677, 0.765, 0.852 };
    // Widths are in half-size units; the first and last of the ten labels are wider than the rest.
    const double scWidth[] { 20, 15, 17.5, 17.5, 17.5, 17.5, 17.5, 17.5, 17.5, 20 };
    const auto sc = PanelTestSupport::child<juce::Slider> (*open.panel, ParameterIds::scHpf).getBounds().toDouble();
    for (int i = 0; i < 10; ++i)
    {
        auto& label = PanelTestSupport::child<juce::Button> (*open.panel, "schp" + juce::String (i) + "btn");
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> ((int) (sc.getX() + sc.getWidth() * scLeft[i]),
                                                            (int) (sc.getY() + sc.getHeight() * 0.55),
                                                            (int) (w * scWidth[i] / 285.0), (int) (h * 17.5 / 577.0)))
            << label.getName();
        EXPECT_EQ (open.panel->getComponentAt (label.getBounds().getCentre()), &label);
    }

    auto& ratioStrip = PanelTestSupport::child<juce::Slider> (*open.panel, ParameterIds::ratio);
    const auto& first = PanelTestSupport::child<juce::Button> (*open.panel, "ratio0btn").getBounds();
    const auto& second = PanelTestSupport::child<juce::Button> (*open.panel, "ratio1btn").getBounds();
    // This is the integer midpoint of the gap between label 0's right edge and label 1's left
    // edge, on label 0's centre row.
    const auto between = juce::Point<int> ((first.getRight() + second.getX()) / 2, first.getCentreY());
    // The point between two labels falls through to the panel itself, so the strip ignores presses
    // anywhere on its label row, not only on a label.
    EXPECT_EQ (open.panel->getComponentAt (between), open.panel.get()) << "between two labels the strip does not answer";
    // A quarter of the way down the strip, above the label row, the strip itself receives the
    // press.
    EXPECT_EQ (open.panel->getComponentAt (ratioStrip.getBounds().getCentre().withY (ratioStrip.getY() + ratioStrip.getHeight() / 4)),
               &ratioStrip) << "above the labels the strip takes the press";
}

// Names each instance after its height, giving Height1154 and Height577.
static std::string heightName (const ::testing::TestParamInfo<juce::Point<int>>& size)
{
    return "Height" + std::to_string (size.param.y);
}

INSTANTIATE_TEST_SUITE_P (Heights, PanelAtSize, ::testing::Values (juce::Point<int> (570, 1154), juce::Point<int> (285, 577)), heightName);

// With global option 2 the stored state entry picks the theme: "1" selects the dark power geometry
// and "2" the light one. At 570 x 1154 the canvas units are the pixel bounds.
TEST (PanelLayout, ThemeChangeMovesThePowerButton)
{
    OpenPanel open (570, 1154, 2);
    open.processor->setStateValue ("1", StateKeys::theme, StateKeys::extraChild);
    // The panel re-reads the stored theme when applyTheme is called after each change.
    open.panel->applyTheme();
    auto& power = PanelTestSupport::child<juce::Button> (*open.panel, "chrome.power");
    EXPECT_EQ (power.getBounds(), juce::Rectangle<int> (239, 853, 99, 84));

    open.processor->setStateValue ("2", StateKeys::theme, StateKeys::extraChild);
    open.panel->applyTheme();
    EXPECT_EQ (power.getBounds(), juce::Rectangle<int> (214, 865, 144, 64));
}

// A zero-width resize must leave the children where the last layout put them, instead of
// collapsing them.
TEST (PanelLayout, TinyPanelKeepsItsLastLayout)
{
    OpenPanel open (285, 577);
    auto& mix = PanelTestSupport::child<juce::Slider> (*open.panel, ParameterIds::mix);
    const auto before = mix.getBounds();
    open.panel->setSize (0, 577);
    EXPECT_EQ (mix.getBounds(), before);
}
