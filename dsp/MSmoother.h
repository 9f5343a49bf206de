#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** A one-pole glide of one value toward a target: each step closes the given fraction of the
    gap, and the value lands exactly on the target once it is closer than the snap distance.
    It is a component only by heritage; it is never shown. */
class MSmoother : public juce::Component
{
public:
    MSmoother() = default;

    /** Fraction of the gap closed per step; values of 0 or less are ignored, the rest are held
        inside [minimumRate, maximumRate]. Preparing thread. */
    void setRate (double newRate) noexcept;

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;

    /** Audio thread: one glide step toward target; returns the new value. */
    double process (double target) noexcept
    {
        value += (target - value) * (double) effectiveRate;
        if (std::abs (target - value) < (double) snapDistance)
            value = target;
        return value;
    }

    void setCurrentValue (double newValue) noexcept { value = newValue; }
    double getCurrentValue() const noexcept { return value; }
    float getEffectiveRate() const noexcept { return effectiveRate; }

    static constexpr double defaultRate = 0.001; // 63 % of a step in about 1000 samples
    static constexpr double minimumRate = 1.0e-6;

private:
    void updateEffectiveRate() noexcept;

    double sampleRate = 44100.0;
    juce::uint32 blockSize = 256;
    juce::uint32 numChannels = 1;
    double value = 0.0;
    double requestedRate = defaultRate;
    float effectiveRate = (float) defaultRate;
    float snapDistance = 1.0e-6f;
    float maximumRate = 0.9f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MSmoother)
};
