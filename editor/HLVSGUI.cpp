/*
 * Builds the processor's control panel. Each button is named after its parameter ID and bound to
 * that parameter when the state has it; every control gets its own look-and-feel, is added as a
 * child and reports to this panel as listener. The meters read the processor through lambdas that
 * run later, on the meters' own schedule. The constructor's order matters: the attachments first
 * set each control from its parameter, then the stored theme is shown, then the controls are
 * built, which starts the two timers and runs one sync tick at once, and applyTheme lays
 * everything out last.
 */
#include "editor/HLVSGUI.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "editor/ArtSpec.h"
#include "editor/EmbeddedImages.h"
#include "editor/MeterArt.h"
#include "editor/PanelLayout.h"

namespace
{
    // Wraps the processor's readings as callbacks for the large meter. held takes 0 for the input
    // meter and 1 for the output. With more than one main input channel it averages the two
    // channels' held levels, e.g. 0.4 and 0.6 give 0.5; on mono it returns channel 0 alone.
    IOMeter::Sources makeMeterSources (PluginProcessor& p)
    {
        IOMeter::Sources s;
        const auto held = [&p] (int which)
        {
            const auto left = p.getHeldLevel (which, 0);
            return p.getMainInputChannelCount() > 1 ? (left + p.getHeldLevel (which, 1)) * 0.5f : left;
        };
        s.heldInput = [held] { return held (0); };
        s.inputLevel = [&p] { return p.getMeterLevel (0); };
        s.heldOutput = [held] { return held (1); };
        s.outputLevel = [&p] { return p.getMeterLevel (1); };
        s.inputGainDb = [&p] { return p.mirrors.in.load(); };
        // Bypass is mirrored as a float; anything above 0.5 counts as on.
        s.bypassed = [&p] { return p.mirrors.bypass.load() > 0.5f; };
        s.inputChannelCount = [&p] { return p.getMainInputChannelCount(); };
        return s;
    }

    /** The reduction the strip shows. With a mono main bus the signal path mirrors the one
        channel into the second meter, so the reduction is read once, not summed. The compressor
        keeps measuring while bypassed; the strip rests then, as the level meters do, whichever
        bypass it is: the panel's, or the host's (an LV2 host switches its own, which the
        panel's button does not show). */
    float stripReduction (const PluginProcessor& p)
    {
        if (! p.isProcessingAudio() || p.mirrors.bypass.load() > 0.5f)
            return 0.0f;
        // On stereo the larger of the two channels' values is shown, e.g. 3 and 5 give 5.
        const auto first = p.subProcessor.getGainReductionDb (0);
        return p.getMainInputChannelCount() > 1 ? juce::jmax (first, p.subProcessor.getGainReductionDb (1)) : first;
    }
}

// The strip's last callback reads the bypass button's toggle each time it is called, not now;
// bypassButton is declared before gainReductionStrip, so it already exists when the strip is
// built.
HLVSGUI::HLVSGUI (PluginProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse),
      processor (processorToUse),
      attack (ParameterIds::attack), release (ParameterIds::release), ratio (ParameterIds::ratio),
      in (ParameterIds::in), out (ParameterIds::out), mix (ParameterIds::mix), scHpf (ParameterIds::scHpf),
      link (ParameterIds::stereoLink),
      largeMeter (makeMeterSources (processorToUse)),
      gainReductionStrip ([this] { return stripReduction (processor); }, MeterArt::gainReductionSkew,
                          [this] { return bypassButton.getToggleState(); })
{
    // getControlParameterIndex matches these names against parameter IDs, so a button with another
    // name is no longer found as a parameter control.
    infoDumpButton.setName (ParameterIds::infoDump);
    bypassButton.setName (ParameterIds::bypass);
    phaseButton.setName (ParameterIds::phaseFlip);
    scButton.setName (ParameterIds::scSwitch);
    osButton.setName (ParameterIds::osMode);
    hammerButton.setName (ParameterIds::hammer);
    matchButton.setName (ParameterIds::match);

    // Attachments come before buildControls because each one sets its control from the parameter,
    // so the Bypass sync in buildControls reads the stored value.
    createAttachments();

    showStoredTheme();

    buildControls();
    // applyTheme runs last, once every control exists, because it lays them all out and repaints.
    applyTheme();
}

HLVSGUI::~HLVSGUI()
{
    // The OUT gesture of a linked drag must close while the attachment that opened it exists.
    linkedMovement.endGesture();
    // Timers stop first so that no tick touches controls that are being torn down.
    stopTimer (stateTimerId);
    stopTimer (syncTimerId);
    // Removes the deep listener added in buildControls.
    removeMouseListener (this);
    // Attachments are released while the controls they drive still exist, and the step labels go
    // before the rest of the panel.
    buttonAttachments.clear();
    sliderAttachments.clear();
    ratioLabels.clear();
    scHpfLabels.clear();
}

void HLVSGUI::createAttachments()
{
    auto& tree = processor.parameterState;
    // A control whose ID the state lacks stays unattached, with no error; it then keeps only its
    // own local state.
    const auto attachButton = [&] (juce::Button& b, const juce::String& id)
    {
        if (tree.getParameter (id) != nullptr)
            buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, id, b));
    };
    const auto attachSlider = [&] (juce::Slider& s, const juce::String& id)
    {
        if (tree.getParameter (id) != nullptr)
            sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, id, s));
    };

    attachButton (infoDumpButton, ParameterIds::infoDump);
    attachButton (bypassButton, ParameterIds::bypass);
    attachButton (phaseButton, ParameterIds::phaseFlip);
    attachButton (osButton, ParameterIds::osMode);
    attachButton (scButton, ParameterIds::scSwitch);
    attachSlider (attack, ParameterIds::attack);
    attachSlider (ratio, ParameterIds::ratio);
    attachSlider (release, ParameterIds::release);
    attachSlider (in, ParameterIds::in);
    attachSlider (out, ParameterIds::out);
    attachSlider (mix, ParameterIds::mix);
    attachSlider (scHpf, ParameterIds::scHpf);
    attachButton (hammerButton, ParameterIds::hammer);
    attachButton (matchButton, ParameterIds::match);
    attachSlider (link, ParameterIds::stereoLink);
}

void HLVSGUI::buildControls()
{
    setupButton (themeButton, themeLook, false);
    setupButton (powerButton, powerLook, false);
    // syncNow runs buttonClicked for Bypass at once, so Power shows the inverse of the attached
    // Bypass state before any click.
    setupButton (bypassButton, bypassLook, true); // power starts as Bypass's inverse
    setupButton (phaseButton, phaseLook, false);
    setupButton (abButton, abLook, false);
    setupButton (abCopyButton, abCopyLook, false);
    setupButton (infoDumpButton, labelLook, false);
    // Never shown; it is clicked only through requestInfoDump.
    infoDumpButton.setVisible (false);
    themeButton.setName ("chrome.theme");
    powerButton.setName ("chrome.power");
    abButton.setName ("chrome.ab");
    abCopyButton.setName ("chrome.abcopy");

    // Slot index 0 is A; any other index shows B.
    abButton.setToggleState (processor.slotBank.current != 0, juce::dontSendNotification);
    abCopyLook.setABFrames (processor.slotBank.current != 0);

    setupButton (scButton, scLook, false);
    setupButton (osButton, osLook, false);
    setupSlider (attack, attackLook, juce::Slider::RotaryHorizontalVerticalDrag);
    setupSlider (release, releaseLook, juce::Slider::RotaryHorizontalVerticalDrag);
    ratioLook.setValueBoxShown (false);
    setupSlider (ratio, ratioLook, juce::Slider::RotaryHorizontalDrag);
    // One label for each entry of the layout's fraction table, named from the prefix: ratio0btn,
    // ratio1btn and so on.
    createStepLabels (ratioLabels, "ratio", (int) PanelLayout::ratioLabelLeftFractions.size());
    setupSlider (mix, mixLook, juce::Slider::RotaryHorizontalVerticalDrag);
    scHpfLook.setValueBoxShown (false);
    setupSlider (scHpf, scHpfLook, juce::Slider::RotaryHorizontalDrag);
    createStepLabels (scHpfLabels, "schp", (int) PanelLayout::scHpfLabelLeftFractions.size());
    setupSlider (in, inLook, juce::Slider::RotaryHorizontalVerticalDrag);
    setupSlider (out, outLook, juce::Slider::RotaryHorizontalVerticalDrag);

    // The strips answer only above their row of step labels, which stays clickable.
    ratio.hitMode = MSlider::fractionalRectangle;
    // The rectangle is in fractions of the strip's bounds: full width, from the top down to the
    // label row.
    ratio.hitRectangle = { 0.0f, 0.0f, 1.0f, PanelLayout::ratioLabelRowFraction };
    scHpf.hitMode = MSlider::fractionalRectangle;
    scHpf.hitRectangle = { 0.0f, 0.0f, 1.0f, PanelLayout::scHpfLabelRowFraction };

    // Deep listener: presses on any child, such as Match, also reach this panel's mouseDown and
    // mouseUp.
    addMouseListener (this, true);

    startTimer (stateTimerId, stateIntervalMs);
    startTimer (syncTimerId, syncIntervalMs);
    // One sync tick now, so the Match glow and any pending Out fold show before the first 30 ms
    // tick.
    runSyncTick();

    // A dump requested before the panel existed is served now, and the section switches take the
    // held keys at once.
    if (processor.infoDumpRequest != 0)
        requestInfoDump();
    runSectionSwitches();

    largeMeter.setName ("chrome.meter");
    addAndMakeVisible (largeMeter);
    setupButton (hammerButton, hammerLook, false);
    setupButton (matchButton, matchLook, false);
    matchButton.refuseRightPress = true;
    setupSlider (link, linkLook, juce::Slider::RotaryHorizontalVerticalDrag);
    // Added last, the meter and the strip sit in front of the children added before them.
    addAndMakeVisible (gainReductionStrip);
}

void HLVSGUI::setupButton (juce::Button& button, LAFs::ButtonLAF& look, bool syncNow)
{
    // Every button toggles on click, and the look keeps a pointer back to the button it draws.
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&look);
    look.setButton (&button);
    addAndMakeVisible (button);
    button.addListener (this);
    // syncNow runs the button's reaction for its current state, as if it had been clicked.
    if (syncNow)
        buttonClicked (&button);
}

void HLVSGUI::setupSlider (MSlider& slider, LAFs::SliderLAF& look, juce::Slider::SliderStyle style)
{
    slider.setSliderStyle (style);
    slider.setLookAndFeel (&look);
    look.setSlider (&slider);
    // Applies the look's current value-box setting again, now that the look has its slider.
    look.setValueBoxShown (look.isValueBoxShown());
    slider.addListener (this);
    slider.setWantsKeyboardFocus (true);
    addAndMakeVisible (slider);
}

void HLVSGUI::createStepLabels (juce::OwnedArray<juce::ToggleButton>& labels, const char* prefix, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const auto name = juce::String (prefix) + juce::String (i) + "btn";
        auto* label = labels.add (std::make_unique<juce::ToggleButton> (name));
        label->setName (name);
        // Each label's index in the array is the strip value it selects (see onStepLabelClicked).
        label->setAlpha (0.5f);
        label->addListener (this);
        label->setLookAndFeel (&labelLook);
        addAndMakeVisible (label);
    }
}

void HLVSGUI::refreshTimeKnobText()
{
    for (auto* knob : { &attack, &release })
    {
        // The values have not moved, so no change notification would redraw the text; it is
        // refreshed here directly.
        knob->updateText();
        knob->repaint();
    }
}

void HLVSGUI::storeEditorWidth()
{
    {
        // processor.stateLock is held only while the EXTRA entry is written.
        const juce::ScopedLock lock (processor.stateLock);
        processor.setStateValue (juce::String (getWidth()), StateKeys::width, StateKeys::extraChild);
    }
    // The 100 ms state tick picks this up and clicks the hidden info dump button.
    processor.infoDumpRequest = 1;
}

const juce::Image& HLVSGUI::getBackgroundImage() const
{
    return backgroundImage;
}

void HLVSGUI::updateLabelsVisibility (bool labelsOn)
{
    // The five looks are set together here, so Attack's setting stands for all of them; an
    // unchanged option does nothing.
    if (attackLook.isValueBoxShown() == labelsOn)
        return;
    for (auto* look : { &attackLook, &releaseLook, &inLook, &outLook, &mixLook })
        look->setValueBoxShown (labelsOn);
}

int HLVSGUI::getControlParameterIndex (juce::Component& component)
{
    // A press can land on a knob's value box or on a step label: both belong to a parameter.
    for (auto* c = &component; c != nullptr && c != this; c = c->getParentComponent())
    {
        auto name = c->getName();
        // Step labels carry names like ratio0btn, so they are mapped to their strip's parameter
        // ID. The first ancestor whose name is a parameter wins.
        if (ratioLabels.contains (dynamic_cast<juce::ToggleButton*> (c)))
            name = ParameterIds::ratio;
        else if (scHpfLabels.contains (dynamic_cast<juce::ToggleButton*> (c)))
            name = ParameterIds::scHpf;

        if (auto* parameter = processor.parameterState.getParameter (name))
            return parameter->getParameterIndex();
    }
    // -1: the press landed on no parameter control.
    return -1;
}
