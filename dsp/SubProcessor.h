#pragma once

#include "dsp/OversamplingManager.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cmath>

/** The oversampled compressor. Placeholder with the final interface: runs audio up and down
    through its oversampling manager unchanged, so latency, padding and OS Mode behave as they
    will with the engine in place, and reports no gain reduction. */
class SubProcessor
{
public:
    explicit SubProcessor (juce::String nameToUse = "processor1") : name (std::move (nameToUse)) {}

    static constexpr int osModeId = 13;

    /** Message or preparing thread (OS Mode under the processor lock). */
    void setParameter (int id, float value) noexcept
    {
        if (id == osModeId)
        {
            osMode = value;
            oversampling.setMode ((int) std::lround (value));
        }
    }
    void setNumInputChannels (int channels) noexcept { numInputChannels = channels; }
    void setSidechainHighPassMode (int mode) noexcept { sidechainHighPassMode = mode; }
    void setSidechainHighPassEnabled (int enabled) noexcept { sidechainHighPassEnabled = enabled; }

    /** Preparing thread: host rate, max (32, host block) and the main input channel count. */
    void prepare (double sampleRate, int blockSize, int channels)
    {
        oversampling.prepare ({ sampleRate, (juce::uint32) juce::jmax (1, blockSize), (juce::uint32) juce::jmax (0, channels) });
        oversampling.setEnabled (true);
    }

    /** Audio thread: P is processed in place, S is the detector key (same length). */
    void process (juce::AudioBuffer<double>& P, juce::AudioBuffer<double>& S) noexcept
    {
        oversampling.process (P, S, [] (juce::dsp::AudioBlock<double>&, juce::dsp::AudioBlock<double>&) {});
    }

    /** Audio thread: forgets all stored audio (after a chunk whose output was not finite). */
    void reset() noexcept { oversampling.reset(); }

    double getLatencyInSamples() const noexcept { return (double) oversampling.getLatency(); }
    float getGainReductionDb (int channel) const noexcept { juce::ignoreUnused (channel); return 0.0f; }
    float getAverageGainReductionDb() const noexcept { return 0.0f; }

    /** The chain aligns its dry paths with the manager's delay lines 0 and 1. */
    OversamplingManager& getOversamplingManager() noexcept { return oversampling; }

private:
    juce::String name;
    int numInputChannels = 2;
    int sidechainHighPassMode = 0;
    int sidechainHighPassEnabled = 1;
    float osMode = 0.0f;
    OversamplingManager oversampling;
};
