#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>

/** A gain that glides linearly over 20 ms whenever it changes. The factor starts at 0, so a
    stage stays silent until the parameter replay of the processor's preparation sets it. */
class GainStage
{
public:
    GainStage() = default;

    /** Any thread: taken over at the next process. */
    void setGain (double factor) noexcept { gainFactor.store (factor); }
    double getGain() const noexcept { return gainFactor.load(); }

    /** Preparing thread: 20 ms glides at this rate (0 or less counts as 48 kHz). */
    void prepare (double sampleRate);

    /** Audio thread: stores a factor and jumps to it without a glide. */
    void snap (double factor) noexcept;

    /** Audio thread. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    double getCurrentGain() const noexcept { return ramp.getCurrentValue(); }
    int getRampLengthSamples() const noexcept { return rampLengthSamples; }

    static constexpr double rampSeconds = 0.02;

private:
    double baseGain = 1.0;
    std::atomic<double> gainFactor { 0.0 };
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> ramp;
    double appliedProduct = 0.0;
    bool prepared = false;
    int rampLengthSamples = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainStage)
};

/** A new stage with base gain 1 and factor 0. */
std::unique_ptr<GainStage> makeGainStage();
