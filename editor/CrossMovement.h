#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Couples two sliders: dragging the first with the modifier held moves the second by the
    opposite amount (on the panel, Shift-dragging IN moves OUT the other way, so the overall
    level stays). The partner's movement reaches the host as one gesture that lasts until the
    mouse is released. Samples the dragged slider every 50 ms. Message thread. */
class CrossMovement : public juce::Component,      // only as a mouse listener
                      public juce::MultiTimer,
                      public juce::Slider::Listener
{
public:
    CrossMovement (juce::Slider& first, juce::Slider& second);
    ~CrossMovement() override;

    enum ModifierMode { shiftOnly = 1, ctrlOnly = 2, shiftAndCtrl = 6 };

    bool bothDirections = false;
    /** The sliders hold linear gains to be compared in dB. */
    bool decibelMode = false;
    int modifierMode = shiftOnly;

    /** Ends a partner gesture still open (the owner calls it before its attachments go). */
    void endGesture();
    bool isActive() const noexcept { return active; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback (int timerId) override;
    void sliderValueChanged (juce::Slider*) override {}

    static constexpr int sampleTimerId = 3;
    static constexpr int sampleIntervalMs = 50;

private:
    bool modifiersMatch (const juce::ModifierKeys&) const noexcept;
    double read (const juce::Slider&) const;
    bool move (juce::Slider& dragged, juce::Slider& partner);

    bool active = false;
    double reference = 0.0, partnerReference = 0.0;
    juce::String draggedName { "empty" };
    std::unique_ptr<juce::Slider::ScopedDragNotification> partnerGesture;
    juce::Slider& firstSlider;
    juce::Slider& secondSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrossMovement)
};
