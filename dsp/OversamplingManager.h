#pragma once

#include "dsp/HalfBandOversampler.h"
#include "dsp/RampedDelayLine.h"

#include <array>
#include <memory>

/** The oversamplers of the compressor engine and the delay lines that hold every path at one
    fixed latency. The factor follows the sample rate and the OS Mode, but the latency is always
    that of the largest factor the rate allows: a smaller factor's output is padded up to it, so
    switching modes never changes what the host compensates. */
class OversamplingManager
{
public:
    static constexpr int numFactors = 4;           // 1x, 2x, 4x, 8x
    static constexpr int numDelayLines = 3;
    static constexpr int maximumDelaySamples = 500; // before prepare; prepare allows one second
    static constexpr int initialMaximumBlock = 512;
    static constexpr int hdMode = 1;

    OversamplingManager();

    /** Factor index (0..3 = 1x..8x) for a rate and mode (1 = HD, anything else ECO). */
    static int chooseFactor (double sampleRate, int mode) noexcept;

    /** Preparing thread: sizes and clears everything, then chooses the factor. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Preparing or message thread (under the processor lock): each re-chooses the factor. */
    void setEnabled (bool shouldBeEnabled);
    void setMode (int newMode);
    void updateFactor();

    /** Audio thread: upsamples main and key with the current factor, runs the callback on the
        two upsampled blocks (void (dsp::AudioBlock<double>& main, dsp::AudioBlock<double>& key)),
        downsamples the main block and pads it to the fixed latency. Both buffers have the same
        length. Nothing listens to the key after the detector has, so it is not brought back
        down: the key buffer keeps what it held on the way in. */
    template <typename Callback>
    void process (juce::AudioBuffer<double>& main, juce::AudioBuffer<double>& key, Callback&& callback) noexcept
    {
        const auto n = main.getNumSamples();
        if (n <= 0)
            return;
        if (n > maximumBlock)
            growMaximumBlock (n);

        auto& mainOs = *mainOversamplers[(size_t) factorIndex];
        auto& keyOs = *sidechainOversamplers[(size_t) factorIndex];
        const auto mainChannels = juce::jmin (main.getNumChannels(), oversamplerChannels);
        const auto keyChannels = juce::jmin (key.getNumChannels(), oversamplerChannels);

        juce::dsp::AudioBlock<double> mainBlock (main.getArrayOfWritePointers(), (size_t) mainChannels, (size_t) n);
        juce::dsp::AudioBlock<double> keyBlock (key.getArrayOfWritePointers(), (size_t) keyChannels,
                                                (size_t) juce::jmin (n, key.getNumSamples()));

        // Each upsampled block has the channels that went in.
        auto mainUp = mainOs.processSamplesUp (mainBlock);
        auto keyUp = keyOs.processSamplesUp (keyBlock);
        callback (mainUp, keyUp);
        mainOs.processSamplesDown (mainBlock);

        paddingLine.process (main);
    }

    /** Forgets all stored audio in the oversamplers and the delay lines (after a non-finite
        chunk); factor and latency stay. */
    void reset() noexcept;

    int getLatency() const noexcept { return latency; }
    int getFactorIndex() const noexcept { return factorIndex; }
    int getOversamplingFactor() const noexcept { return 1 << factorIndex; }
    int getPadding() const noexcept { return padding; }
    int getMode() const noexcept { return mode; }
    bool isEnabled() const noexcept { return enabled; }
    double getSampleRate() const noexcept { return spec.sampleRate; }

    /** 0: dry copy for the bypass crossfade and bypassed chunks; 1: dry signal before the mix;
        2: kept in step with the others, unused. */
    RampedDelayLine& getDelayLine (int index) noexcept { return *delayLines[(size_t) juce::jlimit (0, numDelayLines - 1, index)]; }

    /** The whole latency in samples of one main oversampler (fractional with integer latency off). */
    double getOversamplerLatency (int index) const noexcept { return mainOversamplers[(size_t) index]->getLatencyInSamples(); }

private:
    void growMaximumBlock (int numSamples);

    std::array<std::unique_ptr<RampedDelayLine>, numDelayLines> delayLines;
    RampedDelayLine paddingLine { maximumDelaySamples };
    int padding = 0;
    int factorIndex = 0;
    bool enabled = false;
    int mode = 0;
    int latency = 0;
    std::array<std::unique_ptr<HalfBandOversampler>, numFactors> mainOversamplers, sidechainOversamplers;
    juce::dsp::ProcessSpec spec { 44100.0, (juce::uint32) initialMaximumBlock, 2 };
    int maximumBlock = initialMaximumBlock;
    int oversamplerChannels = 2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OversamplingManager)
};
