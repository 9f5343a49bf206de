#pragma once

#include "core/PluginProcessor.h"

#include <memory>
#include <vector>

/** Set-up shared by the process-chain tests: a processor in a given layout, parameters set by
    their plain values (TestHelpers::setPlain), and whole signals rendered through it in host
    blocks of a given size. */
namespace ChainTest
{
    enum class Layout { mono, stereo, stereoWithSidechain, monoWithStereoSidechain, stereoWithMonoSidechain };

    juce::AudioProcessor::BusesLayout makeLayout (Layout layout);

    /** A VST3-type processor in the layout, prepared at the rate for blocks of maxBlock. */
    std::unique_ptr<PluginProcessor> makePrepared (double rate, int maxBlock, Layout layout = Layout::stereo,
                                                   std::initializer_list<std::pair<juce::String, float>> parameters = {});

    /** Input channels of the processor's buffer: main first, then sidechain. */
    int bufferChannels (const PluginProcessor& p);

    /** Runs the signal through processBlock (or processBlockBypassed) in blocks of blockSize. */
    juce::AudioBuffer<double> render (PluginProcessor& p, const juce::AudioBuffer<double>& input, int blockSize, bool hostBypassed = false);
    juce::AudioBuffer<float> renderFloat (PluginProcessor& p, const juce::AudioBuffer<float>& input, int blockSize, bool hostBypassed = false);

    /** Runs the signal through processBlock in blocks of the given sizes in turn; the last size
        repeats until the signal ends. */
    template <typename T>
    juce::AudioBuffer<T> renderInBlocks (PluginProcessor& p, const juce::AudioBuffer<T>& input, const std::vector<int>& blockSizes);

    /** A noise signal with the processor's buffer channel count. */
    juce::AudioBuffer<double> noise (const PluginProcessor& p, int numSamples, float level, juce::int64 seed = 1);

    /** Sine of the given frequency on every channel. */
    juce::AudioBuffer<double> sine (int channels, int numSamples, double hz, double rate, double amplitude);

    /** Largest sample-to-sample step of channel 0 in [start, end). */
    double largestStep (const juce::AudioBuffer<double>& b, int start, int end);
}
