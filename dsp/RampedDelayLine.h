#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

/** A two-channel integer delay that keeps paths aligned to the oversampling latency. The output
    is the input delayed by exactly the integer part of the delay; 0 passes audio through. */
class RampedDelayLine
{
public:
    /** Before prepare the line holds at least maximumDelaySamples + 1 samples. */
    explicit RampedDelayLine (int maximumDelaySamples);

    /** Preparing thread: one second of samples per channel, cleared. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Delay in samples for channel 0, 1 or both (-1); held inside [0, length - 1]. */
    void setDelay (double delaySamples, int channel = -1) noexcept;
    int getDelay (int channel) const noexcept { return targetDelay[channel == 1 ? 1 : 0]; }

    void setRamping (bool shouldRamp) noexcept { ramping = shouldRamp; }

    /** Forgets all stored audio; the delay settings stay. */
    void reset() noexcept;

    /** Audio thread: delays channels 0 and 1 of the buffer in place. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    int getLength() const noexcept { return length; }

    static constexpr int numDelayChannels = 2;
    static constexpr int minimumLength = 4;

private:
    double sampleRate = 44100.0;
    int length;
    juce::AudioBuffer<double> samples;
    std::array<int, numDelayChannels> writeIndex {};
    std::array<double, numDelayChannels> delay {};
    std::array<int, numDelayChannels> targetDelay {};
    bool ramping = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RampedDelayLine)
};
