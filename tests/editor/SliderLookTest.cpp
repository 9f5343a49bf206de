// Knobs and strips drawn from their filmstrips: the frame for a value, the value box's fade,
// the Link value text and its editor, fine drag and the click-to-step selector.
#include "core/ParameterIds.h"
#include "editor/MSlider.h"
#include "editor/SliderLAF.h"
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using LAFs::SliderLAF;

    /** A slider attached to the real parameter (so it has the parameter's range and skew),
        drawn by its look-and-feel inside a parent the panel's width. */
    struct AttachedSlider
    {
        // The processor is created before the attachment, which needs its parameter state, so the
        // slider takes the parameter's range and skew. The first two setGeometry arguments match
        // the slider's 124 x 150 bounds. The parent is 570 wide because the value box is sized
        // from the parent's width.
        AttachedSlider (int type, const juce::String& id, bool onDemand = false)
            : look (type, false, onDemand), slider (id)
        {
            processor = TestHelpers::makeProcessor();
            attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor->parameterState, id, slider);
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            slider.setLookAndFeel (&look);
            look.setSlider (&slider);
            parent.setSize (570, 1154);
            parent.addAndMakeVisible (slider);
            slider.setBounds (0, 0, 124, 150);
            look.setGeometry (124, 150, 0, 0, 0, 0);
            look.setValueBoxShown (true);
        }
        // The attachment goes first, and the look-and-feel is cleared, so the slider no longer
        // points at look when the members are destroyed.
        ~AttachedSlider()
        {
            attachment.reset();
            slider.setLookAndFeel (nullptr);
        }

        // Setting the value with a synchronous notification reaches the attachment before the
        // render. The result is the frame the look actually drew for that value.
        int frameFor (double value)
        {
            slider.setValue (value, juce::sendNotificationSync);
            PanelTestSupport::render (slider);
            return look.getLastDrawnFrame();
        }

        std::unique_ptr<PluginProcessor> processor;
        SliderLAF look;
        juce::Component parent;
        MSlider slider;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    };

    // frame is the expected filmstrip index and frameCount is the number of frames in the strip.
    // For example, mix at 50 on a 0-to-100 sweep with 121 frames lands on 50/100 × 120 = 60.
    struct FrameCase
    {
        int type;
        const char* id;
        double value;
        int frame;
        int frameCount;
    };

    // Gives each generated case a readable name in the test output, such as "vx_halvesa_mix_sldr
    // at 50".
    std::ostream& operator<< (std::ostream& os, const FrameCase& c) { return os << c.id << " at " << c.value; }

    class SliderFrame : public ::testing::TestWithParam<FrameCase>
    {
    };
}

// The frame count is checked before the position, so a wrong strip fails apart from a wrong frame.
TEST_P (SliderFrame, FrameFollowsTheParametersPosition)
{
    const auto& c = GetParam();
    AttachedSlider s (c.type, juce::String (c.id));
    EXPECT_EQ (s.look.getFrameCount(), c.frameCount);
    EXPECT_EQ (s.frameFor (c.value), c.frame);
}

INSTANTIATE_TEST_SUITE_P (Values, SliderFrame, ::testing::Values (
    FrameCase { SliderLAF::attack, "vx_halvesa_attack_sldr", -100.0, 0, 121 },
    FrameCase { SliderLAF::attack, "vx_halvesa_attack_sldr", 100.0, 120, 121 },
    // The symmetric skew puts 0 at the middle of the sweep.
    FrameCase { SliderLAF::attack, "vx_halvesa_attack_sldr", 0.0, 60, 121 },
    FrameCase { SliderLAF::release, "vx_halvesa_release_sldr", 0.0, 60, 121 },
    FrameCase { SliderLAF::in, "vx_halvesa_in_sldr", 24.0, 120, 121 },
    FrameCase { SliderLAF::mix, "vx_halvesa_mix_sldr", 50.0, 60, 121 },
    FrameCase { SliderLAF::ratio, "vx_halvesa_ratio_sldr", 6.0, 6, 7 },
    FrameCase { SliderLAF::ratio, "vx_halvesa_ratio_sldr", 2.0, 2, 7 },
    FrameCase { SliderLAF::scHpf, "vx_halvesa_schpf_freq_sldr", 9.0, 9, 10 },
    FrameCase { SliderLAF::link, "vx_halvesa_link_sldr", 0.42, 44, 105 }));

// Four switches between themes must keep seven frames each time. That holds only if setTheme
// replaces the strip rather than adding to it.
TEST (SliderLook, ThemeChangeSwapsStripsWithoutGrowingTheFrameList)
{
    SliderLAF ratio (SliderLAF::ratio, false, false);
    for (int theme : { 0, 1, 0, 1 })
    {
        ratio.setTheme (theme);
        EXPECT_EQ (ratio.getFrameCount(), 7);
    }
}

TEST (SliderLook, ValueBoxSitsAtTheKnobsFootSizedFromThePanel)
{
    AttachedSlider s (SliderLAF::attack, ParameterIds::attack);
    PanelTestSupport::render (s.slider);
    // 0.2 and 0.06 of the 570-pixel parent: 114 x 34, centred, half below the knob's bottom.
    EXPECT_EQ (s.look.getValueTextArea(), juce::Rectangle<int> (62 - 57, 150 - 17 - 17, 114, 34));
    // The label must exist and sit exactly in the value text area. Its font is 0.8 of the 34-pixel
    // box height, which is 27.2.
    ASSERT_NE (s.look.getLabel(), nullptr);
    EXPECT_EQ (s.look.getLabel()->getBounds(), s.look.getValueTextArea());
    EXPECT_FLOAT_EQ (s.look.getFont().getHeight(), 0.8f * 34.0f);
}

// With no parent, the box is sized from the slider itself: 0.2 × 100 = 20 wide and 0.06 × 100 = 6
// high.
TEST (SliderLook, LayoutWithoutAParentMeasuresTheSliderItself)
{
    SliderLAF look (SliderLAF::mix, false, false);
    MSlider lonely ("lonely");
    lonely.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    lonely.setLookAndFeel (&look);
    lonely.setSize (100, 120);
    const auto layout = look.getSliderLayout (lonely);
    EXPECT_EQ (layout.textBoxBounds.getWidth(), 20);
    EXPECT_EQ (layout.textBoxBounds.getHeight(), 6);
    lonely.setLookAndFeel (nullptr);
}

// The timers are driven by calling timerCallback directly, so each call is one step. Five 25 ms
// fade-in steps reach full alpha and stop that timer.
TEST (SliderLook, ValueBoxFadesInOnHoverAndOutASecondAfterLeaving)
{
    AttachedSlider s (SliderLAF::out, ParameterIds::out);
    PanelTestSupport::render (s.slider);
    auto* label = s.look.getLabel();
    ASSERT_NE (label, nullptr);
    // Before any hover, the box is invisible.
    EXPECT_EQ (label->getAlpha(), 0.0f);

    s.look.mouseEnter (PanelTestSupport::mouseEvent (s.slider, {}));
    EXPECT_EQ (s.look.getTimerInterval (SliderLAF::fadeInTimerId), 25);
    for (int i = 0; i < 5; ++i)
        s.look.timerCallback (SliderLAF::fadeInTimerId);
    EXPECT_FLOAT_EQ (label->getAlpha(), 1.0f);
    EXPECT_FALSE (s.look.isTimerRunning (SliderLAF::fadeInTimerId));

    // Leaving and coming back within the second keeps the box up.
    s.look.mouseExit (PanelTestSupport::mouseEvent (s.slider, {}));
    // Leaving does not fade at once: it starts a 1000 ms leave timer.
    EXPECT_EQ (s.look.getTimerInterval (SliderLAF::leaveTimerId), 1000);
    s.look.mouseEnter (PanelTestSupport::mouseEvent (s.slider, {}));
    // Coming back within the leave time, one fade-in step still leaves the box at alpha 1.
    s.look.timerCallback (SliderLAF::fadeInTimerId);
    EXPECT_FLOAT_EQ (label->getAlpha(), 1.0f);

    // Away for the second (the mouse is over neither the knob nor its box): ten 50 ms steps.
    s.look.timerCallback (SliderLAF::leaveTimerId);
    // Once the leave timer fires, fading out takes 50 ms steps. After nine steps some alpha
    // remains, and the tenth step reaches zero.
    EXPECT_FALSE (s.look.isTimerRunning (SliderLAF::leaveTimerId));
    EXPECT_EQ (s.look.getTimerInterval (SliderLAF::fadeOutTimerId), 50);
    for (int i = 0; i < 9; ++i)
        s.look.timerCallback (SliderLAF::fadeOutTimerId);
    EXPECT_GT (label->getAlpha(), 0.0f);
    EXPECT_TRUE (label->isEditable()) << "a visible box takes a click to type a value";
    s.look.timerCallback (SliderLAF::fadeOutTimerId);
    EXPECT_LE (label->getAlpha(), 0.0f);
    // One more step after the box reaches zero alpha is what makes it stop taking clicks.
    s.look.timerCallback (SliderLAF::fadeOutTimerId);
    EXPECT_FALSE (label->isEditable()) << "an invisible box does not open an editor";
}

// The Link strip is 108 x 38 with on-demand editing. Its value text area starts at 65 (86 - 21)
// and is 43 wide.
TEST (SliderLook, LinkPrintsItsPercentageAndEditsOnDoubleClick)
{
    AttachedSlider s (SliderLAF::link, ParameterIds::stereoLink, true);
    s.slider.setBounds (0, 0, 108, 38);
    s.look.setGeometry (108, 38, 0, 0, 0, 0);
    s.slider.setValue (0.42, juce::sendNotificationSync);
    const auto picture = PanelTestSupport::render (s.slider);

    EXPECT_EQ (s.look.getValueTextArea(), juce::Rectangle<int> (86 - 21, 0, 43, 38)) << "the right part of the strip";
    auto* label = s.look.getLabel();
    ASSERT_NE (label, nullptr);
    EXPECT_FALSE (label->isVisible());

    // A pixel counts as yellow when its red and green are above 120 and its blue is below half its
    // red. Such pixels must lie only right of x = 65, where the value is printed.
    int yellowRight = 0, yellowLeft = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const auto p = picture.getPixelAt (x, y);
            if (p.getRed() > 120 && p.getGreen() > 120 && p.getBlue() < p.getRed() / 2)
                ++(x >= 65 ? yellowRight : yellowLeft);
        }
    EXPECT_GT (yellowRight, 10) << "42 in yellow in the right part";
    EXPECT_EQ (yellowLeft, 0);
    EXPECT_EQ (s.slider.getTextFromValue (s.slider.getValue()), "42");

    // A double click opens the label's editor. hideEditor (false) keeps the typed "65", which the
    // parameter stores as 0.65, just as 0.42 is printed as "42".
    s.look.mouseDoubleClick (PanelTestSupport::mouseEvent (s.slider, {}));
    EXPECT_TRUE (label->isVisible());
    ASSERT_TRUE (label->isBeingEdited());
    label->getCurrentTextEditor()->setText ("65", juce::dontSendNotification);
    label->hideEditor (false);
    EXPECT_FALSE (label->isVisible()) << "closing the editor hides the box again";
    EXPECT_NEAR (s.processor->parameterState.getRawParameterValue (ParameterIds::stereoLink)->load(), 0.65f, 1.0e-6f);
}

// A plain left press sets up fine drag (sensitivity 0.01, swappable mode) without switching it on.
// The swap, with Ctrl or the right button, is what turns the fine mode on.
TEST (SliderLook, PressArmsFineDragWithCtrlOrTheRightButton)
{
    AttachedSlider s (SliderLAF::in, ParameterIds::in);
    PanelTestSupport::render (s.slider);

    s.look.mouseDown (PanelTestSupport::mouseEvent (s.slider, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_DOUBLE_EQ (s.slider.getVelocitySensitivity(), 0.01);
    EXPECT_TRUE (s.slider.getVelocityModeIsSwappable());
    EXPECT_FALSE (s.slider.getVelocityBasedMode()) << "a plain drag stays a normal drag";
}

// The selector runs from 0 to 2 in steps of 1 and starts at 0. Left presses go 1, 2, then wrap to
// 0.
TEST (ClickToStep, LeftStepsUpRightStepsDownWithWrapAndStaysEnabled)
{
    SliderLAF look (SliderLAF::meterSelector, true, false);
    MSlider selector ("");
    selector.setRange (0.0, 2.0, 1.0);
    selector.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    selector.setLookAndFeel (&look);
    selector.setSize (60, 40);
    PanelTestSupport::render (selector);
    // The reset value is set after the first render; Shift-click returns to it.
    look.setResetValue (1);

    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i)
    {
        look.mouseDown (PanelTestSupport::mouseEvent (selector, left));
        seen.push_back ((int) selector.getValue());
    }
    EXPECT_EQ (seen, (std::vector<int> { 1, 2, 0 }));
    EXPECT_TRUE (selector.isEnabled()) << "the next press must still step";

    // From 0, a right press wraps down to the top value, 2.
    look.mouseDown (PanelTestSupport::mouseEvent (selector, right));
    EXPECT_EQ (selector.getValue(), 2.0);

    look.mouseDown (PanelTestSupport::mouseEvent (selector, left.withFlags (juce::ModifierKeys::shiftModifier)));
    EXPECT_EQ (selector.getValue(), 1.0) << "Shift-click returns to the reset value";
    // The slider's own dragging is switched off, so a press only steps.
    EXPECT_FALSE (selector.ownDraggingEnabled) << "its own drag would fight the steps";
    selector.setLookAndFeel (nullptr);
}
