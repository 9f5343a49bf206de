/*
 * Couples two sliders from the mouse listeners on both sliders and on itself. A press with the set
 * modifiers records both sliders' readings and starts the 50 ms sampling timer. Each tick moves
 * the partner by the opposite of the dragged slider's change since the previous tick. A release
 * takes one last sample, stops the timer and closes the partner's gesture.
 */
#include "editor/CrossMovement.h"

namespace
{
    // Floor for gainToDecibels in read, and the level at or below which move writes a gain of
    // exactly 0.
    constexpr double decibelFloor = -100.0;
}

CrossMovement::CrossMovement (juce::Slider& first, juce::Slider& second)
    : firstSlider (first), secondSlider (second)
{
    for (auto* s : { &firstSlider, &secondSlider })
    {
        s->addListener (this);
        // With true, presses on the slider's child components reach mouseDown as well.
        s->addMouseListener (this, true);
    }
    addMouseListener (this, true);
}

CrossMovement::~CrossMovement()
{
    stopTimer (sampleTimerId);
    endGesture();
    for (auto* s : { &firstSlider, &secondSlider })
    {
        s->removeListener (this);
        s->removeMouseListener (this);
    }
}

void CrossMovement::endGesture()
{
    partnerGesture.reset();
}

bool CrossMovement::modifiersMatch (const juce::ModifierKeys& mods) const noexcept
{
    switch (modifierMode)
    {
        // Each single-key mode requires the other key to be up; Alt and Command are never checked.
        case shiftOnly:    return mods.isShiftDown() && ! mods.isCtrlDown();
        case ctrlOnly:     return mods.isCtrlDown() && ! mods.isShiftDown();
        case shiftAndCtrl: return mods.isShiftDown() && mods.isCtrlDown();
        default:           return false;
    }
}

double CrossMovement::read (const juce::Slider& s) const
{
    return decibelMode ? juce::Decibels::gainToDecibels (s.getValue(), decibelFloor) : s.getValue();
}

void CrossMovement::mouseDown (const juce::MouseEvent& e)
{
    if (! modifiersMatch (e.mods))
        return;

    // The recorded name is later compared in move with each slider's name, to tell which one is
    // being dragged.
    draggedName = e.eventComponent != nullptr ? e.eventComponent->getName() : juce::String();
    active = true;
    startTimer (sampleTimerId, sampleIntervalMs);
    reference = read (firstSlider);
    partnerReference = read (secondSlider);
}

void CrossMovement::mouseUp (const juce::MouseEvent&)
{
    // A release within 50 ms of the last drag step would otherwise leave that step unmatched.
    if (active)
        timerCallback (sampleTimerId);

    stopTimer (sampleTimerId);
    draggedName = "empty";
    active = false;
    endGesture();
}

void CrossMovement::timerCallback (int timerId)
{
    if (timerId != sampleTimerId)
        return;
    // The first slider is always tried as the dragged one; the second only when it did not move
    // and bothDirections is set.
    if (! move (firstSlider, secondSlider) && bothDirections)
        move (secondSlider, firstSlider);
}

bool CrossMovement::move (juce::Slider& dragged, juce::Slider& partner)
{
    if (! active || dragged.getName() != draggedName)
        return false;

    const auto now = read (dragged);
    if (now == reference)
        return false;

    // Opposite movement: the dragged slider going from -6 to -4 dB (+2) with the partner at -10
    // gives a partner target of -12.
    auto target = partnerReference - (now - reference);
    if (decibelMode)
        target = target > decibelFloor ? juce::Decibels::decibelsToGain (target) : 0.0;

    if (partnerGesture == nullptr)
        partnerGesture = std::make_unique<juce::Slider::ScopedDragNotification> (partner);
    partner.setValue (target, juce::sendNotificationSync);

    reference = now;
    // Read back rather than taken from target, since the slider may constrain the value it was
    // given to its range and interval.
    partnerReference = read (partner);
    return true;
}
