// The panel's reactions: button clicks, the Match press tracking, the two timers and the
// section switches.
#include "editor/HLVSGUI.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "editor/PanelLayout.h"

namespace
{
    // foldedOutDecibels is reset to this value after each read. Any value above foldValidAboveDb
    // is a real Out level to apply: -3.5 passes, -1000 does not.
    constexpr float foldIdleDb = -1000.0f;    // nothing posted
    constexpr float foldValidAboveDb = -999.0f;
    // Alpha of a knob whose section is switched off.
    constexpr float switchedOffAlpha = 0.5f;
    // Pixels added on each side of the copy button's bounds when it is repainted.
    constexpr int abCopyRepaintMargin = 4;
    constexpr float modifiedDotDiameter = 5.0f;
    constexpr float modifiedDotTopInset = 2.0f;
    constexpr juce::uint32 modifiedDotColour = 0xffffa500;
}

// Wraps the change in a drag notification, so the attachment reports a begin and an end gesture to
// the host, as a user drag would. An unchanged value returns first, so no empty gesture is sent.
void HLVSGUI::setSliderValueAsGesture (juce::Slider& slider, double value)
{
    if (slider.getValue() == value)
        return;
    const juce::Slider::ScopedDragNotification gesture (slider);
    slider.setValue (value, juce::sendNotificationSync);
}

void HLVSGUI::buttonClicked (juce::Button* button)
{
    // Power and Bypass mirror each other, inverted. The second setToggleState finds its state
    // already right and sends nothing, so the pair does not loop.
    if (button == &powerButton)
        bypassButton.setToggleState (! powerButton.getToggleState(), juce::sendNotificationSync);
    else if (button == &bypassButton)
        powerButton.setToggleState (! bypassButton.getToggleState(), juce::sendNotificationSync);
    else if (button == &abButton)
    {
        // The callback may change the slot, so the copy button's frames are read from slotBank
        // only after it returns.
        if (onABSwitch)
            onABSwitch (abButton.getToggleState() ? 1 : 0);
        abCopyLook.setABFrames (processor.slotBank.current != 0);
        repaintAbCopy();
    }
    else if (button == &abCopyButton)
    {
        processor.slotBank.copyToOtherSlot();
        // Repainted so that the modified dot shows the slots' new state.
        repaintAbCopy();
    }
    else if (button == &osButton)
        fadeOsModeSwitch();
    else if (button == &matchButton)
    {
        // Only a left click that switched Match off folds its gain into Out; automation and
        // keys change Match without a press.
        if (matchOnAtPress && ! matchButton.getToggleState())
        {
            // Cleared so that one press folds at most once.
            matchOnAtPress = false;
            processor.matchFoldRequest = true;
        }
    }
    else if (button == &themeButton)
    {
        // Toggle on stores light (2); off stores dark (1).
        processor.setStateValue (juce::String (themeButton.getToggleState() ? storedThemeLight : storedThemeDark),
                                 StateKeys::theme, StateKeys::extraChild);
        applyTheme();
        processor.infoDumpRequest = 1;
        repaint();
    }

    // Every button passes through here, but indexOf gives -1 for anything that is not a step
    // label. Only a label moves a strip, to its own index: ratio label 2 sets Ratio to 2.
    onStepLabelClicked (button);
}

void HLVSGUI::onStepLabelClicked (juce::Button* button)
{
    const auto step = [&] (juce::OwnedArray<juce::ToggleButton>& labels, MSlider& strip)
    {
        const auto index = labels.indexOf (dynamic_cast<juce::ToggleButton*> (button));
        if (index >= 0)
            setSliderValueAsGesture (strip, index);
    };
    step (ratioLabels, ratio);
    step (scHpfLabels, scHpf);
}

void HLVSGUI::repaintAbCopy()
{
    repaint (abCopyButton.getBounds().expanded (abCopyRepaintMargin));
}

void HLVSGUI::fadeOsModeSwitch()
{
    // A switch that is not showing is not animated.
    if (! osButton.isShowing())
        return;

    auto& animator = juce::Desktop::getInstance().getAnimator();
    // fadeOut leaves the switch invisible. 150 ms later, past the 110 ms fade, it is made visible
    // at alpha 0 and animated back to full alpha over 110 ms.
    animator.fadeOut (&osButton, osFadeMs);

    // The SafePointer turns null if the switch is gone before the delay ends.
    juce::Component::SafePointer<MToggleButton> safeSwitch (&osButton);
    juce::Timer::callAfterDelay (osReappearDelayMs, [safeSwitch]
    {
        auto* s = safeSwitch.getComponent();
        // A switch already fully shown has nothing to restore.
        if (s == nullptr || (s->isVisible() && s->getAlpha() >= 1.0f))
            return;
        s->setAlpha (0.0f);
        s->setVisible (true);
        juce::Desktop::getInstance().getAnimator().animateComponent (s, s->getBounds(), 1.0f, osFadeMs, false, 1.0, 1.0);
    });
}

//==============================================================================
void HLVSGUI::mouseDown (const juce::MouseEvent& e)
{
    // Through the deep listener this sees presses on Match. Only a left press inside its bounds
    // records whether Match was on.
    if (e.eventComponent != &matchButton || e.mods.isRightButtonDown())
        return;
    if (matchButton.getBounds().contains (e.getEventRelativeTo (this).getPosition()))
        matchOnAtPress = matchButton.getToggleState();
}

void HLVSGUI::mouseUp (const juce::MouseEvent&)
{
    // This runs after Match's own mouseUp has fired its click, so buttonClicked still sees the
    // press state before it is cleared here.
    matchOnAtPress = false;
}

void HLVSGUI::paintOverChildren (juce::Graphics& g)
{
    // The dot marks that slots A and B differ.
    if (! processor.slotBank.slotsDiffer())
        return;
    const auto copy = abCopyButton.getBounds().toFloat();
    g.setColour (juce::Colour (modifiedDotColour));
    // A 5 px circle whose right edge meets the copy button's right edge, 2 px below its top.
    g.fillEllipse (copy.getRight() - modifiedDotDiameter, copy.getY() + modifiedDotTopInset, modifiedDotDiameter, modifiedDotDiameter);
}

//==============================================================================
void HLVSGUI::timerCallback (int timerId)
{
    if (timerId == syncTimerId)
        runSyncTick();
    else if (timerId == stateTimerId)
        runStateTick();
}

void HLVSGUI::runSyncTick()
{
    // The glow shows only while Match is on, audio is playing and Bypass is off; it is set only
    // when it changes.
    const auto glow = matchButton.getToggleState() && processor.isPlayingAudio() && ! bypassButton.getToggleState();
    if (glow != matchLook.isGlowing())
        matchLook.setGlowing (glow);

    // exchange takes the posted value and resets it in one step, so each fold is applied once.
    const auto folded = processor.foldedOutDecibels.exchange (foldIdleDb);
    if (folded > foldValidAboveDb)
        setSliderValueAsGesture (out, folded);
}

void HLVSGUI::runStateTick()
{
    if (processor.infoDumpRequest != 0)
        requestInfoDump();
    runSectionSwitches();
}

void HLVSGUI::runSectionSwitches()
{
    // One reading of the keys serves all four calls, and off runs before on. Ctrl+Alt with the
    // pointer over a knob switches its section off. On the first tick with neither key held, it
    // switches back on, so holding just one of the keys keeps it off.
    const auto mods = readModifiers();
    switchSectionOff (scHpf, mods);
    switchSectionOff (mix, mods);
    switchSectionOn (scHpf, mods);
    switchSectionOn (mix, mods);
}

void HLVSGUI::requestInfoDump()
{
    // Any non-zero request is taken, so a stray value cannot click the hidden button forever.
    processor.infoDumpRequest = 0;
    infoDumpButton.triggerClick();
}

bool HLVSGUI::isMouseOverForSectionSwitch (const juce::Component& knob) const
{
    // A mouse counts whenever it is over the knob; a touch counts only while it drags.
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.getComponentUnderMouse() == &knob && (source.isDragging() || ! source.isTouch()))
            return true;
    return false;
}

void HLVSGUI::switchSectionOff (MSlider& knob, juce::ModifierKeys mods)
{
    if (! (mods.isAltDown() && mods.isCtrlDown()) || ! isMouseOverForSectionSwitch (knob)
        || ! processor.isSectionEnabled (knob.getName()))
        return;

    processor.setSectionEnabled (knob.getName(), 0);
    // Half alpha and disabled: the knob shows its section is off and takes no input.
    knob.setAlpha (switchedOffAlpha);
    knob.setEnabled (false);
    knob.repaint();
}

void HLVSGUI::switchSectionOn (MSlider& knob, juce::ModifierKeys mods)
{
    if (mods.isAltDown() || mods.isCtrlDown() || processor.isSectionEnabled (knob.getName()))
        return;

    processor.setSectionEnabled (knob.getName(), 1);
    knob.setAlpha (1.0f);
    knob.setEnabled (true);
    knob.repaint();
}
