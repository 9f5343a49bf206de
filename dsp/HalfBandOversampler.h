#pragma once

#include "dsp/HalfBandStage.h"

#include <memory>
#include <vector>

/** 1x to 8x oversampling through a chain of HalfBandStages, built as JUCE's
    dsp::Oversampling<double> builds its maximum-quality equiripple FIR chain and giving the same
    output bit for bit (and the same fractional latency, never rounded to whole samples), in a
    fraction of the time. The upsampled block has the channels that went in. */
class HalfBandOversampler
{
public:
    static constexpr size_t maximumFactorIndex = 3;

    /** factorIndex 0..3 (1x..8x); up to maximumChannels channels. allowWideRegisters lets the
        sums run 4-wide where the processor allows (same results; off only to test the other
        path). Allocates. */
    HalfBandOversampler (size_t maximumChannels, size_t factorIndex, bool allowWideRegisters = true);

    /** True when the stages run 4-wide. */
    bool isUsingWideRegisters() const noexcept;

    size_t getOversamplingFactor() const noexcept { return (size_t) 1 << stages.size(); }

    /** The whole latency in samples at the base rate: each stage's own, divided by its rate. */
    double getLatencyInSamples() const noexcept;

    /** Preparing thread: sizes every stage for blocks of up to maximumInputSamples base-rate
        samples and clears them. Allocates. */
    void initProcessing (size_t maximumInputSamples);

    /** Forgets all stored audio. */
    void reset() noexcept;

    /** Audio thread: the input upsampled, valid until the next call; the caller may change it in
        place before processSamplesDown. Empty before initProcessing. */
    juce::dsp::AudioBlock<double> processSamplesUp (const juce::dsp::AudioBlock<const double>& input) noexcept;

    /** Audio thread: brings the last upsampled block back down into output (same channels and
        length as the block that went up). */
    void processSamplesDown (juce::dsp::AudioBlock<double>& output) noexcept;

private:
    size_t maximumChannels;
    std::vector<std::unique_ptr<HalfBandStage>> stages;
    juce::AudioBuffer<double> unityCopy; // 1x: the block passes through a copy, as with JUCE
    size_t maximumInputSamples = 0;
    bool ready = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalfBandOversampler)
};
