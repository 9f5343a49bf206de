#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The oversampled compressor. Placeholder with the final interface: passes audio through
    unchanged and reports no latency until the oversampled engine is in place. */
class SubProcessor
{
public:
    explicit SubProcessor (juce::String nameToUse = "processor1") : name (std::move (nameToUse)) {}

    /** Message or preparing thread. */
    void setParameter (int id, float value) noexcept { juce::ignoreUnused (id, value); }
    void setNumInputChannels (int channels) noexcept { numInputChannels = channels; }
    void setSidechainHighPassMode (int mode) noexcept { sidechainHighPassMode = mode; }
    void setSidechainHighPassEnabled (int enabled) noexcept { sidechainHighPassEnabled = enabled; }

    void prepare (double sampleRate, int blockSize, int channels) { juce::ignoreUnused (sampleRate, blockSize, channels); }

    /** Audio thread: P is processed in place, S is the detector key (same length). */
    void process (juce::AudioBuffer<double>& P, juce::AudioBuffer<double>& S) noexcept { juce::ignoreUnused (P, S); }

    double getLatencyInSamples() const noexcept { return 0.0; }
    float getGainReductionDb (int channel) const noexcept { juce::ignoreUnused (channel); return 0.0f; }
    float getAverageGainReductionDb() const noexcept { return 0.0f; }

private:
    juce::String name;
    int numInputChannels = 2;
    int sidechainHighPassMode = 0;
    int sidechainHighPassEnabled = 1;
};
