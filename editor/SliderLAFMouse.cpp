// The slider look-and-feel's mouse side: the value box's fade, the Link editor on double-click,
// fine drag and the click-to-step selector.
#include "editor/SliderLAF.h"

namespace LAFs
{
namespace
{
    // Alpha below this counts as hidden. The label is editable only from here up, and the fade-in
    // snaps to 1 once it comes within this much of it.
    constexpr float visibleAlpha = 0.01f;

    // Fine adjustment: a slow velocity drag, entered with Ctrl (left button) or the right button.
    constexpr double fineSensitivity = 0.01, fineThreshold = 0.0, fineOffset = 0.1;
}

bool SliderLAF::canRunValueBox() const
{
    return slider != nullptr && type != none && label != nullptr && showValueBox && ! labelOnDemand;
}

void SliderLAF::timerCallback (int timerId)
{
    if (! canRunValueBox())
    {
        stopTimer (timerId);
        return;
    }

    // Uses the alpha from before this tick's step, so a label that is still invisible cannot be
    // clicked into editing.
    label->setEditable (labelAlpha >= visibleAlpha, false, false);

    if (timerId == fadeInTimerId)
    {
        // 0.2 every 25 ms reaches 1 in five ticks, about 125 ms. The fade-out, at 0.1 every 50 ms,
        // takes about half a second and then closes any open editor.
        labelAlpha += fadeInStep;
        if (labelAlpha >= 1.0f - visibleAlpha)
        {
            labelAlpha = 1.0f;
            stopTimer (fadeInTimerId);
        }
        label->setAlpha (labelAlpha);
    }
    else if (timerId == fadeOutTimerId)
    {
        labelAlpha -= fadeOutStep;
        if (labelAlpha < visibleAlpha)
        {
            labelAlpha = 0.0f;
            stopTimer (fadeOutTimerId);
            label->hideEditor (true);
        }
        label->setAlpha (labelAlpha);
    }
    else if (timerId == leaveTimerId)
    {
        // Checked once a second: the fade-out starts only after the mouse has left both slider and
        // label and no edit is open.
        if (slider->isMouseOver (true) || label->isMouseOver (true) || label->isBeingEdited())
            return;
        stopTimer (leaveTimerId);
        startTimer (fadeOutTimerId, fadeOutIntervalMs);
    }
}

void SliderLAF::mouseEnter (const juce::MouseEvent&)
{
    // A fade-in already running is left alone, so mouseMove does not restart it. Otherwise any
    // fade-out is cancelled and the box fades back in.
    if (labelOnDemand || isTimerRunning (fadeInTimerId))
        return;
    stopTimer (fadeOutTimerId);
    startTimer (fadeInTimerId, fadeInIntervalMs);
}

void SliderLAF::mouseMove (const juce::MouseEvent& e)
{
    mouseEnter (e);
}

void SliderLAF::mouseExit (const juce::MouseEvent&)
{
    if (! labelOnDemand)
        startTimer (leaveTimerId, leaveDelayMs);
}

void SliderLAF::mouseDown (const juce::MouseEvent& e)
{
    if (slider == nullptr || type == none)
        return;

    const auto swapModifier = e.mods.isRightButtonDown() ? juce::ModifierKeys::rightButtonModifier
                                                         : juce::ModifierKeys::ctrlModifier;
    // Re-armed on each press. Ctrl-drag, or right-drag when the right button is down, then becomes
    // a slow velocity drag.
    slider->setVelocityModeParameters (fineSensitivity, (int) fineThreshold, fineOffset, true, swapModifier);

    if (clickToStep && slider->isEnabled())
        stepValue (e);
}

void SliderLAF::stepValue (const juce::MouseEvent& e)
{
    // Example with 3 steps: a left click at 2 gives 3, which wraps to 0, and a right click at 0
    // gives -1, which wraps to 2. With Shift and a resetValue of 0 or more, the value then jumps
    // to resetValue.
    auto value = (int) slider->getValue() + (e.mods.isRightButtonDown() ? -1 : 1);
    if (value >= steps)
        value = 0;
    else if (value < 0)
        value = steps - 1;
    slider->setValue (value, juce::sendNotificationSync);

    if (e.mods.isShiftDown() && resetValue >= 0)
        slider->setValue (resetValue, juce::sendNotificationSync);
}

void SliderLAF::mouseDoubleClick (const juce::MouseEvent&)
{
    // Only on-demand labels open here; editorHidden hides them again.
    if (! labelOnDemand || label == nullptr || ! showValueBox)
        return;
    label->setVisible (true);
    label->showEditor();
}

void SliderLAF::editorHidden (juce::Label* l, juce::TextEditor&)
{
    if (labelOnDemand && showValueBox && l != nullptr)
        l->setVisible (false);
}
}
