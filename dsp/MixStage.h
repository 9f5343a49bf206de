#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>

/** Blends the processed signal with the latency-aligned dry signal for the Mix control, through
    JUCE's dry/wet mixer with the sin6dB rule (each side at -6 dB in the middle). */
class MixStage
{
public:
    MixStage();

    /** Preparing thread: sizes the wet buffer to two channels of the block size. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Any thread: the wet proportion in [0, 1], taken over at the next process: at once
        before the first process after prepare or reset, else through the mixer's glide. */
    void setMix (double wetProportion) noexcept;

    /** Audio thread: the processed signal of this chunk (at most two channels, at most the
        prepared block size). */
    void setWet (const juce::AudioBuffer<double>& processed) noexcept;

    /** Audio thread: W is the dry signal on entry and the blend on return. */
    void process (juce::AudioBuffer<double>& W) noexcept;

    /** Audio thread: forgets the smoothing (after a non-finite chunk). */
    void reset() noexcept;

    static constexpr int numChannels = 2;
    static constexpr int initialBlockSize = 4096;

private:
    juce::AudioBuffer<double> wetBuffer { numChannels, initialBlockSize };
    int capacitySamples = initialBlockSize; // the wet buffer shrinks to each chunk, within this
    juce::dsp::DryWetMixer<double> mixer;
    std::atomic<double> requestedMix { 1.0 };
    double appliedMix = -1.0;
    bool processedSincePrepare = false; // audio thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixStage)
};

std::unique_ptr<MixStage> makeMixStage();
