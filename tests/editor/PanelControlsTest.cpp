// Every control of the panel moves its parameter and follows it; the chrome buttons, the step
// labels, the Match fold and the state flags act as one user action each.
#include "core/ParameterIds.h"
#include "editor/CustomMeter.h"
#include "PanelTestSupport.h"
#include "support/GuiHarness.h"

#include <gtest/gtest.h>

namespace
{
    using PanelTestSupport::child;
    using PanelTestSupport::OpenPanel;

    // Reads a parameter's plain (unnormalised) value, the same units the Binding values and
    // setPlain use.
    float parameter (PluginProcessor& p, const juce::String& id) { return TestHelpers::plain (p, id); }

    // Each id names both the panel child and the parameter it drives; isButton chooses whether the
    // test toggles a button or moves a slider.
    struct Binding
    {
        const char* id;
        bool isButton;
        float value; // a plain value away from the default
    };

    std::ostream& operator<< (std::ostream& os, const Binding& b) { return os << b.id; }

    class ControlBinding : public ::testing::TestWithParam<Binding>
    {
    };
}

TEST_P (ControlBinding, ControlMovesItsParameterAndFollowsTheHost)
{
    const auto& b = GetParam();
    OpenPanel open;
    auto& p = *open.processor;
    const auto id = juce::String (b.id);
    const auto defaultValue = parameter (p, id);

    if (b.isButton)
    {
        auto& button = child<juce::Button> (*open.panel, id);
        // The notification is synchronous, so the parameter must already hold the new value on the
        // next line without pumping messages.
        button.setToggleState (b.value > 0.5f, juce::sendNotificationSync);
        EXPECT_EQ (parameter (p, id), b.value);
        // This stands in for host automation putting the default back; the control must follow it
        // with no message pumping in between.
        TestHelpers::setPlain (p, id, defaultValue);
        EXPECT_EQ (button.getToggleState(), defaultValue > 0.5f);
    }
    else
    {
        auto& slider = child<juce::Slider> (*open.panel, id);
        slider.setValue (b.value, juce::sendNotificationSync);
        // Sliders round-trip through the normalised range, so their values are compared with a
        // small tolerance rather than exactly.
        EXPECT_NEAR (parameter (p, id), b.value, 1.0e-4f);
        TestHelpers::setPlain (p, id, defaultValue);
        EXPECT_NEAR (slider.getValue(), defaultValue, 1.0e-4);
    }
}

INSTANTIATE_TEST_SUITE_P (EveryControl, ControlBinding, ::testing::Values (
    Binding { "vx_halvesa_bypass_btn", true, 1 },
    Binding { "vx_halvesa_phaseflip_btn", true, 1 },
    Binding { "vx_halvesa_ostype_sldr", true, 1 },
    Binding { "vx_halvesa_sc_btn", true, 1 },
    Binding { "vx_halvessa_hammer_btn", true, 1 },
    Binding { "vx_halvesa_match_btn", true, 1 },
    Binding { "vx_halvesa_infodump_btn", true, 1 },
    Binding { "vx_halvesa_attack_sldr", false, -42.5f },
    Binding { "vx_halvesa_release_sldr", false, 77.3f },
    Binding { "vx_halvesa_ratio_sldr", false, 5 },
    Binding { "vx_halvesa_in_sldr", false, 6.25f },
    Binding { "vx_halvesa_out_sldr", false, -12.5f },
    Binding { "vx_halvesa_mix_sldr", false, 35.0f },
    Binding { "vx_halvesa_schpf_freq_sldr", false, 7 },
    Binding { "vx_halvesa_link_sldr", false, 0.35f }));

// Each control must report its own parameter's index, which the host uses to highlight the
// parameter under the mouse.
TEST (PanelControls, HostHighlightFindsTheParameterOfEveryControl)
{
    OpenPanel open;
    auto& p = *open.processor;
    for (const auto& id : { ParameterIds::infoDump, ParameterIds::bypass, ParameterIds::phaseFlip, ParameterIds::osMode,
                            ParameterIds::scSwitch, ParameterIds::attack, ParameterIds::release, ParameterIds::ratio,
                            ParameterIds::in, ParameterIds::out, ParameterIds::mix, ParameterIds::stereoLink,
                            ParameterIds::scHpf, ParameterIds::hammer, ParameterIds::match })
        EXPECT_EQ (open.panel->getControlParameterIndex (*PanelTestSupport::findChild (*open.panel, id)),
                   p.parameterState.getParameter (id)->getParameterIndex()) << id;

    const auto indexOf = [&] (const juce::String& id) { return p.parameterState.getParameter (id)->getParameterIndex(); };
    // The step labels report the parameter of the knob they set, while the power button and the
    // panel itself report -1 because neither maps to a parameter.
    EXPECT_EQ (open.panel->getControlParameterIndex (child<juce::Button> (*open.panel, "ratio3btn")), indexOf (ParameterIds::ratio));
    EXPECT_EQ (open.panel->getControlParameterIndex (child<juce::Button> (*open.panel, "schp9btn")), indexOf (ParameterIds::scHpf));
    EXPECT_EQ (open.panel->getControlParameterIndex (child<juce::Button> (*open.panel, "chrome.power")), -1);
    EXPECT_EQ (open.panel->getControlParameterIndex (*open.panel), -1);
}

//==============================================================================
TEST (PowerButton, MirrorsBypassInverselyBothWays)
{
    OpenPanel open;
    auto& p = *open.processor;
    auto& power = child<juce::Button> (*open.panel, "chrome.power");
    auto& bypass = child<juce::Button> (*open.panel, ParameterIds::bypass);
    // Power is the inverse of bypass, so with bypass at its default the power button starts on.
    EXPECT_TRUE (power.getToggleState()) << "not bypassed: power is on";

    power.triggerClick();
    // Messages are pumped before checking, so the click's effect on bypass is given time to land.
    TestHelpers::pumpMessages (20);
    EXPECT_FALSE (power.getToggleState());
    EXPECT_EQ (parameter (p, ParameterIds::bypass), 1.0f);

    // Host automation clears bypass; power must turn back on at once and the Bypass button must
    // follow too.
    TestHelpers::setPlain (p, ParameterIds::bypass, 0.0f); // the host's automation
    EXPECT_TRUE (power.getToggleState());
    EXPECT_FALSE (bypass.getToggleState());

    bypass.triggerClick();
    TestHelpers::pumpMessages (20);
    EXPECT_FALSE (power.getToggleState());
    // Whichever button is clicked, power and bypass always end up opposite.
    EXPECT_NE (power.getToggleState(), bypass.getToggleState());
}

TEST (PowerButton, StartsAsTheInverseOfAStoredBypass)
{
    auto processor = TestHelpers::makeProcessor();
    TestHelpers::setPlain (*processor, ParameterIds::bypass, 1.0f);
    // The panel is built after bypass is stored as on, so power must start off rather than on.
    HLVSGUI panel (*processor);
    EXPECT_FALSE (child<juce::Button> (panel, "chrome.power").getToggleState());
}

//==============================================================================
struct StepClick
{
    const char* label;
    const char* id;
    float expected;
};

std::ostream& operator<< (std::ostream& os, const StepClick& c) { return os << c.label; }

class StepLabel : public ::testing::TestWithParam<StepClick>
{
};

TEST_P (StepLabel, ClickSetsTheStepAsOneGesture)
{
    const auto& c = GetParam();
    OpenPanel open;
    // Counts gesture starts and ends per parameter, so the test can tell one user action from
    // several.
    PanelTestSupport::GestureCounter gestures (*open.processor);

    child<juce::Button> (*open.panel, c.label).triggerClick();
    TestHelpers::pumpMessages (20);
    EXPECT_EQ (parameter (*open.processor, c.id), c.expected);
    EXPECT_EQ (gestures.starts (c.id), 1);
    EXPECT_EQ (gestures.ends (c.id), 1);
    // Exactly one gesture starts in total, so the click touches no parameter besides its own.
    EXPECT_EQ (gestures.totalStarts(), 1);

    child<juce::Button> (*open.panel, c.label).triggerClick();
    TestHelpers::pumpMessages (20);
    // Clicking the label of the step already selected starts no gesture.
    EXPECT_EQ (gestures.totalStarts(), 1) << "the current step's label changes nothing";
}

INSTANTIATE_TEST_SUITE_P (Labels, StepLabel, ::testing::Values (
    StepClick { "ratio3btn", "vx_halvesa_ratio_sldr", 3 },
    StepClick { "ratio6btn", "vx_halvesa_ratio_sldr", 6 },
    StepClick { "schp1btn", "vx_halvesa_schpf_freq_sldr", 1 },
    StepClick { "schp9btn", "vx_halvesa_schpf_freq_sldr", 9 }));

//==============================================================================
TEST (MatchFold, LeftClickOffRequestsOneFoldAndOutTakesThePostedValueAsOneGesture)
{
    OpenPanel open;
    auto& p = *open.processor;
    auto& match = child<juce::Button> (*open.panel, ParameterIds::match);
    TestHelpers::setPlain (p, ParameterIds::match, 1.0f);
    PanelTestSupport::GestureCounter gestures (p);

    // The panel sees a left press before the click and a release after it, which is what lets
    // turning Match off request a fold.
    open.panel->mouseDown (PanelTestSupport::mouseEvent (match, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), { 5, 5 }));
    match.triggerClick();
    TestHelpers::pumpMessages (20);
    open.panel->mouseUp (PanelTestSupport::mouseEvent (match, {}, { 5, 5 }));
    EXPECT_FALSE (match.getToggleState());
    // exchange reads the request and clears it in one step, so the flag is confirmed set and then
    // left clear.
    EXPECT_TRUE (p.matchFoldRequest.exchange (false));

    // The sync timer takes the posted level, writes it to Out inside one gesture, and then resets
    // the slot to -1000 so the same value is never applied twice.
    p.foldedOutDecibels = -4.5f; // what the signal path posts after folding
    open.panel->timerCallback (HLVSGUI::syncTimerId);
    EXPECT_NEAR (parameter (p, ParameterIds::out), -4.5f, 1.0e-4f);
    EXPECT_EQ (gestures.starts (ParameterIds::out), 1);
    EXPECT_EQ (gestures.ends (ParameterIds::out), 1);
    EXPECT_EQ (p.foldedOutDecibels.load(), -1000.0f) << "taken once";

    p.foldedOutDecibels = -999.0f;
    open.panel->timerCallback (HLVSGUI::syncTimerId);
    EXPECT_NEAR (parameter (p, ParameterIds::out), -4.5f, 1.0e-4f) << "-999 and below mean nothing was folded";
}

TEST (MatchFold, AutomationAndRightPressesNeverFold)
{
    OpenPanel open;
    auto& p = *open.processor;
    auto& match = child<juce::Button> (*open.panel, ParameterIds::match);

    // Switching Match on and then off through the parameter alone, with no left press, must not
    // request a fold.
    TestHelpers::setPlain (p, ParameterIds::match, 1.0f);
    TestHelpers::setPlain (p, ParameterIds::match, 0.0f);
    EXPECT_FALSE (p.matchFoldRequest.load());

    TestHelpers::setPlain (p, ParameterIds::match, 1.0f);
    // A right-button press followed by turning Match off is not a fold request either.
    open.panel->mouseDown (PanelTestSupport::mouseEvent (match, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), { 5, 5 }));
    match.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (p.matchFoldRequest.load());
}

//==============================================================================
TEST (AbSlots, CopyFillsTheOtherSlotAndTheDotShowsADifference)
{
    OpenPanel open;
    auto& p = *open.processor;
    auto& copy = child<juce::Button> (*open.panel, "chrome.abcopy");
    // Renders the whole panel and samples the pixel 3 left of the copy button's right edge and 4
    // below its top, where the difference dot is drawn.
    const auto dotPixel = [&]
    {
        const auto picture = PanelTestSupport::render (*open.panel);
        return picture.getPixelAt (copy.getRight() - 3, copy.getY() + 4);
    };
    // A rough orange check: red near full, green near 165 and very little blue.
    const auto isOrange = [] (juce::Colour c) { return c.getRed() > 240 && std::abs (c.getGreen() - 165) < 20 && c.getBlue() < 30; };

    // Both slots start with the same values, so no dot may show.
    p.slotBank.seedSlots ("INIT");
    EXPECT_FALSE (isOrange (dotPixel())) << "equal slots";

    TestHelpers::setPlain (p, ParameterIds::ratio, 5.0f);
    copy.triggerClick();
    TestHelpers::pumpMessages (20);
    // Index 1 is slot B; copying from A with ratio 5 must put 5 there.
    EXPECT_EQ (p.slotBank.slots[1].values.at (ParameterIds::ratio), 5.0f) << "the copy went into B";
    EXPECT_TRUE (isOrange (dotPixel()));

    // With slot B marked empty, the dot stays hidden even though its stored values still differ
    // from A.
    p.slotBank.filled[1] = false;
    EXPECT_FALSE (isOrange (dotPixel())) << "an empty slot never shows the dot";
}

TEST (AbSlots, SwitchCallsTheEditorAndTurnsTheCopyFrames)
{
    OpenPanel open;
    auto& ab = child<juce::Button> (*open.panel, "chrome.ab");
    std::vector<int> calls;
    // The hook records each requested slot and performs the switch, so two clicks ask for B and
    // then A.
    open.panel->onABSwitch = [&] (int slot) { calls.push_back (slot); open.processor->slotBank.switchTo (slot); };

    ab.triggerClick();
    TestHelpers::pumpMessages (20);
    ab.triggerClick();
    TestHelpers::pumpMessages (20);
    EXPECT_EQ (calls, (std::vector<int> { 1, 0 }));

    // With no hook, a click only toggles the button: after two clicks it was off, so the third
    // turns it on.
    open.panel->onABSwitch = nullptr;
    ab.triggerClick();
    TestHelpers::pumpMessages (20);
    EXPECT_TRUE (ab.getToggleState()) << "without an editor the button only toggles";
}

//==============================================================================
TEST (StateFlags, AnyInfoDumpRequestIsTakenAndFlipsTheHiddenParameter)
{
    OpenPanel open;
    auto& p = *open.processor;
    // Both non-zero request values are handled the same way: each is consumed and flips the hidden
    // parameter.
    for (const juce::uint8 request : { (juce::uint8) 1, (juce::uint8) 2 })
    {
        const auto before = parameter (p, ParameterIds::infoDump);
        p.infoDumpRequest = request;
        open.panel->timerCallback (HLVSGUI::stateTimerId);
        TestHelpers::pumpMessages (20);
        EXPECT_EQ (p.infoDumpRequest, 0);
        EXPECT_NE (parameter (p, ParameterIds::infoDump), before) << "the host learns the state changed";
    }
    // The infodump parameter exists only to signal state changes to the host, so its button stays
    // hidden.
    EXPECT_FALSE (child<juce::Button> (*open.panel, ParameterIds::infoDump).isVisible());
}

TEST (SectionSwitch, ReleasingCtrlAltSwitchesTheSectionBackOn)
{
    OpenPanel open;
    auto& p = *open.processor;
    auto& mix = child<juce::Slider> (*open.panel, ParameterIds::mix);
    juce::ModifierKeys held (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    // Replaces the panel's modifier reading, so the test decides which keys count as held on each
    // timer tick.
    open.panel->readModifiers = [&] { return held; };

    open.panel->timerCallback (HLVSGUI::stateTimerId);
    // Holding Ctrl+Alt alone disables nothing, because the mouse never hovered over a section.
    EXPECT_TRUE (p.isSectionEnabled (ParameterIds::mix)) << "the mouse was never over Mix";
    EXPECT_TRUE (p.isSectionEnabled (ParameterIds::scHpf));

    p.setSectionEnabled (ParameterIds::mix, 0); // as after Ctrl+Alt over the knob
    open.panel->timerCallback (HLVSGUI::stateTimerId);
    EXPECT_FALSE (p.isSectionEnabled (ParameterIds::mix)) << "stays off while the keys are held";

    // Releasing the keys brings a disabled section back on, fully enabled and fully opaque.
    held = {};
    open.panel->timerCallback (HLVSGUI::stateTimerId);
    EXPECT_TRUE (p.isSectionEnabled (ParameterIds::mix));
    EXPECT_TRUE (mix.isEnabled());
    EXPECT_EQ (mix.getAlpha(), 1.0f);
}

TEST (LabelOption, WalksTheFiveRoundKnobs)
{
    OpenPanel open;
    // Rendering first makes the panel lay itself out, so the text box positions read below are
    // final.
    PanelTestSupport::render (*open.panel);
    const char* knobs[] { "vx_halvesa_attack_sldr", "vx_halvesa_release_sldr", "vx_halvesa_in_sldr",
                          "vx_halvesa_out_sldr", "vx_halvesa_mix_sldr" };
    for (auto* id : knobs)
        EXPECT_EQ (child<juce::Slider> (*open.panel, id).getTextBoxPosition(), juce::Slider::TextBoxBelow) << id;

    // Hiding labels removes the text box from the five round knobs, while the ratio and sidechain
    // strips never have one in either state.
    open.panel->updateLabelsVisibility (false);
    for (auto* id : knobs)
        EXPECT_EQ (child<juce::Slider> (*open.panel, id).getTextBoxPosition(), juce::Slider::NoTextBox) << id;
    EXPECT_EQ (child<juce::Slider> (*open.panel, ParameterIds::ratio).getTextBoxPosition(), juce::Slider::NoTextBox);

    open.panel->updateLabelsVisibility (true);
    for (auto* id : knobs)
        EXPECT_EQ (child<juce::Slider> (*open.panel, id).getTextBoxPosition(), juce::Slider::TextBoxBelow) << id;
    EXPECT_EQ (child<juce::Slider> (*open.panel, ParameterIds::scHpf).getTextBoxPosition(), juce::Slider::NoTextBox)
        << "the strips never show a box";
}

TEST (GainReductionStrip, MonoBusReadsTheReductionOnce)
{
    OpenPanel open;
    auto& p = *open.processor;
    auto layout = p.getBusesLayout();
    // The bus layout becomes mono before prepareToPlay, so processing runs with a single channel.
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (p.setBusesLayout (layout));
    TestHelpers::setPlain (p, ParameterIds::ratio, 6.0f);
    p.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (p.getTotalNumInputChannels(), 512);
    juce::MidiBuffer midi;
    // A hundred blocks of loud noise at ratio 6 build up enough gain reduction to read on the
    // strip.
    for (int block = 0; block < 100; ++block)
    {
        TestHelpers::fillNoise (buffer, 0.9f, block);
        p.processBlock (buffer, midi);
    }
    const auto channelReduction = p.subProcessor.getGainReductionDb (0);
    ASSERT_GT (channelReduction, 3.0f);

    auto* strip = ComponentSearch::findChildOfType<meters::CustomMeter> (*open.panel);
    ASSERT_NE (strip, nullptr);
    // One poll copies the processor's current reduction into the strip's text.
    strip->timerCallback (meters::CustomMeter::pollTimerId);
    // If the strip added the reduction of each channel, a mono bus would show about twice the
    // value, which the 0.06 tolerance rules out.
    EXPECT_NEAR (strip->getDisplayedText().getFloatValue(), channelReduction, 0.06f) << "not twice the reduction";
}

//==============================================================================
/** What stops the reduction the strip shows: the host bypasses the plug-in (an LV2 host
    switches its own bypass, which leaves the panel's Bypass button off, while the audio still
    arrives), or the host stops sending audio. */
enum class StripStop { hostBypass, audioStops };

class GainReductionStripRests : public ::testing::TestWithParam<StripStop> {};

TEST_P (GainReductionStripRests, LikeTheLevelMeters)
{
    // The fake clock is created before the panel, so time-based checks follow it instead of the
    // real clock.
    TestHelpers::FakeClock clock;
    OpenPanel open;
    auto& p = *open.processor;
    TestHelpers::setPlain (p, ParameterIds::ratio, 6.0f);
    p.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (p.getTotalNumInputChannels(), 512);
    juce::MidiBuffer midi;
    const auto play = [&] (int blocks)
    {
        for (int block = 0; block < blocks; ++block)
        {
            TestHelpers::fillNoise (buffer, 0.9f, block);
            p.processBlock (buffer, midi);
        }
    };
    play (100);

    auto* strip = ComponentSearch::findChildOfType<meters::CustomMeter> (*open.panel);
    ASSERT_NE (strip, nullptr);
    strip->timerCallback (meters::CustomMeter::pollTimerId);
    ASSERT_GT (strip->getDisplayedText().getFloatValue(), 3.0f);
    ASSERT_GT (strip->getDisplayedFrame(), 0);

    if (GetParam() == StripStop::hostBypass)
    {
        // This sets the host's own bypass parameter, not the panel's Bypass parameter, while
        // blocks keep arriving.
        static_cast<juce::AudioParameterBool&> (*p.hostBypass) = true;
        play (10);
        ASSERT_GT (p.subProcessor.getGainReductionDb (0), 3.0f) << "the compressor still measures the input";
    }
    else
    {
        // Moving the clock forward by the audio-arriving window with no further blocks makes the
        // processor treat audio as stopped.
        TestHelpers::FakeClock::advance (PluginProcessor::audioArrivingWindowMs);
    }
    EXPECT_EQ (p.getMeterLevel (0), PluginProcessor::meterRestDb) << "the level meters rest";

    // The number holds its peak for a moment and then falls over the strip's fall steps.
    strip->timerCallback (meters::CustomMeter::holdTimerId);
    // Fifty poll ticks give the number time to pass its hold and fall through all of the strip's
    // steps to rest.
    for (int tick = 0; tick < 50; ++tick)
        strip->timerCallback (meters::CustomMeter::pollTimerId);
    EXPECT_EQ (strip->getDisplayedFrame(), 0) << "no LED lit";
    EXPECT_EQ (strip->getDisplayedText(), "0.0");
    // A screenshot named after the case is saved so the resting strip can be inspected.
    GuiHarness::writeScreenshot (*open.panel, juce::String ("panel-reduction-rests-")
                                                  + (GetParam() == StripStop::hostBypass ? "host-bypass" : "audio-stops"));
}

// Names each instance after its stop cause, so failures read as HostBypass or AudioStops.
INSTANTIATE_TEST_SUITE_P (Stops, GainReductionStripRests,
                          ::testing::Values (StripStop::hostBypass, StripStop::audioStops),
                          [] (const auto& info) { return info.param == StripStop::hostBypass ? "HostBypass" : "AudioStops"; });
