// Shift-dragging IN moves OUT by the opposite amount, as one OUT gesture per drag.
#include "core/ParameterIds.h"
#include "editor/CrossMovement.h"
#include "editor/MSlider.h"
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using PanelTestSupport::mouseEvent;

    struct LinkedKnobs
    {
        // The processor is made first because both attachments bind the sliders to its parameter
        // state. The CrossMovement and the gesture counter are made only after the sliders are
        // attached.
        LinkedKnobs()
        {
            processor = TestHelpers::makeProcessor();
            inAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor->parameterState, ParameterIds::in, in);
            outAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor->parameterState, ParameterIds::out, out);
            cross = std::make_unique<CrossMovement> (in, out);
            gestures = std::make_unique<PanelTestSupport::GestureCounter> (*processor);
        }
        // The gesture counter, the CrossMovement and the attachments are torn down explicitly
        // while the sliders and the processor still exist.
        ~LinkedKnobs()
        {
            gestures.reset();
            cross.reset();
            inAttachment.reset();
            outAttachment.reset();
        }

        // Adds the left-button flag, so the press reads as a left click with the given modifiers.
        void press (juce::Slider& s, juce::ModifierKeys mods) { cross->mouseDown (mouseEvent (s, mods.withFlags (juce::ModifierKeys::leftButtonModifier))); }
        // Sets the value synchronously, so the attachment pushes it to the parameter. Then the
        // sampling tick runs directly instead of after 50 ms.
        void dragTo (juce::Slider& s, double value)
        {
            s.setValue (value, juce::sendNotificationSync);
            cross->timerCallback (CrossMovement::sampleTimerId);
        }
        void release (juce::Slider& s) { cross->mouseUp (mouseEvent (s, {})); }
        // Reads the raw OUT parameter value, to check that OUT's move reaches the parameter and
        // not just the slider.
        float outParameter() const { return processor->parameterState.getRawParameterValue (ParameterIds::out)->load(); }

        std::unique_ptr<PluginProcessor> processor;
        MSlider in { ParameterIds::in }, out { ParameterIds::out };
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> inAttachment, outAttachment;
        std::unique_ptr<CrossMovement> cross;
        std::unique_ptr<PanelTestSupport::GestureCounter> gestures;
    };

    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
}

TEST (LinkedMovement, ShiftDragOnInMovesOutTheOtherWayInOneGesture)
{
    LinkedKnobs k;
    k.press (k.in, shift);
    // Shift on IN starts the 50 ms sampling timer.
    EXPECT_TRUE (k.cross->isTimerRunning (CrossMovement::sampleTimerId));
    EXPECT_EQ (k.cross->getTimerInterval (CrossMovement::sampleTimerId), 50);

    // IN moves 0 → 1.5 → 3.0, and OUT must end at -3, opposite to IN's total. This happens inside
    // a single OUT gesture that stays open until release.
    k.dragTo (k.in, 1.5);
    k.dragTo (k.in, 3.0);
    EXPECT_NEAR (k.out.getValue(), -3.0, 1.0e-9);
    EXPECT_NEAR (k.outParameter(), -3.0f, 1.0e-4f);
    EXPECT_EQ (k.gestures->starts (ParameterIds::out), 1);
    EXPECT_EQ (k.gestures->ends (ParameterIds::out), 0) << "the gesture lasts until the mouse is released";

    k.release (k.in);
    EXPECT_EQ (k.gestures->ends (ParameterIds::out), 1);
    EXPECT_FALSE (k.cross->isActive());
}

TEST (LinkedMovement, OutStopsAtItsLimitAndContinuesFromThere)
{
    LinkedKnobs k;
    k.press (k.in, shift);
    // IN 20 puts OUT at -20. IN 24 puts OUT at -24, its limit. Moving IN back to 22 is a step of
    // -2, so OUT moves +2 from -24 to -22.
    k.dragTo (k.in, 20.0);
    EXPECT_NEAR (k.out.getValue(), -20.0, 1.0e-9);
    k.dragTo (k.in, 24.0);
    k.dragTo (k.in, 22.0); // IN met its own limit too; OUT is at -24
    EXPECT_NEAR (k.out.getValue(), -22.0, 1.0e-9) << "moving back, OUT follows at once from -24";
    k.release (k.in);

    LinkedKnobs fromOffset;
    // OUT starts at -20. IN 0 → 10 would put OUT at -30, so it stops at -24. IN 10 → 8 then moves
    // OUT from -24 to -22.
    fromOffset.out.setValue (-20.0, juce::sendNotificationSync);
    fromOffset.press (fromOffset.in, shift);
    fromOffset.dragTo (fromOffset.in, 10.0);
    EXPECT_NEAR (fromOffset.out.getValue(), -24.0, 1.0e-9);
    fromOffset.dragTo (fromOffset.in, 8.0);
    EXPECT_NEAR (fromOffset.out.getValue(), -22.0, 1.0e-9) << "continues from the limited value, not from -30";
    fromOffset.release (fromOffset.in);
}

TEST (LinkedMovement, ReleaseRightAfterTheLastStepStillMatchesIt)
{
    LinkedKnobs k;
    k.press (k.in, shift);
    // The value changes with no sampling tick. Release alone must apply this last step and open
    // and close the OUT gesture.
    k.in.setValue (4.0, juce::sendNotificationSync); // no 50 ms sample before the release
    k.release (k.in);
    EXPECT_NEAR (k.out.getValue(), -4.0, 1.0e-9);
    EXPECT_EQ (k.gestures->starts (ParameterIds::out), 1);
    EXPECT_EQ (k.gestures->ends (ParameterIds::out), 1);
}

// One press that must not link the knobs. what names the case in gtest output.
struct UnlinkedPress
{
    const char* what;
    bool pressOut;
    juce::ModifierKeys mods;
};

std::ostream& operator<< (std::ostream& os, const UnlinkedPress& c) { return os << c.what; }

class NoLinkedMovement : public ::testing::TestWithParam<UnlinkedPress>
{
};

TEST_P (NoLinkedMovement, PartnerStaysWhere)
{
    LinkedKnobs k;
    // pressOut picks which knob is dragged; the other one must stay put.
    auto& dragged = GetParam().pressOut ? k.out : k.in;
    auto& partner = GetParam().pressOut ? k.in : k.out;
    k.press (dragged, GetParam().mods);
    k.dragTo (dragged, 6.0);
    k.release (dragged);
    // Exact equality holds here because the partner is never moved from 0.
    EXPECT_EQ (partner.getValue(), 0.0);
    EXPECT_EQ (k.gestures->starts (partner.getName()), 0);
}

// Only plain Shift on IN links the knobs. These cases cover no modifier, an extra Ctrl, and Shift
// on OUT.
INSTANTIATE_TEST_SUITE_P (Presses, NoLinkedMovement, ::testing::Values (
    UnlinkedPress { "IN without a modifier", false, juce::ModifierKeys() },
    UnlinkedPress { "IN with Ctrl and Shift", false, juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier) },
    UnlinkedPress { "OUT with Shift: one direction only", true, juce::ModifierKeys (juce::ModifierKeys::shiftModifier) }));
