/*
 * Test helpers that build a processor in a chosen bus layout with plain parameter values, prepare
 * it, and run whole buffers through it block by block. They also supply noise and sine signals and
 * a step measure for detecting clicks.
 */
#include "ChainTestSupport.h"

#include "core/ParameterIds.h"
#include "support/TestHelpers.h"

#include <cmath>

namespace ChainTest
{
juce::AudioProcessor::BusesLayout makeLayout (Layout layout)
{
    using Set = juce::AudioChannelSet;
    juce::AudioProcessor::BusesLayout l;
    // Main is mono for both mono layouts and stereo otherwise; the sidechain is stereo, mono or
    // disabled; the output bus always mirrors the main bus.
    const auto main = (layout == Layout::mono || layout == Layout::monoWithStereoSidechain) ? Set::mono() : Set::stereo();
    const auto sidechain = (layout == Layout::stereoWithSidechain || layout == Layout::monoWithStereoSidechain) ? Set::stereo()
                         : layout == Layout::stereoWithMonoSidechain                                       ? Set::mono()
                                                                                                              : Set::disabled();
    l.inputBuses.add (main);
    l.inputBuses.add (sidechain);
    l.outputBuses.add (main);
    return l;
}

std::unique_ptr<PluginProcessor> makePrepared (double rate, int maxBlock, Layout layout,
                                               std::initializer_list<std::pair<juce::String, float>> parameters)
{
    auto p = TestHelpers::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    const bool accepted = p->setBusesLayout (makeLayout (layout));
    // jassert only fires in debug builds; ignoreUnused keeps release builds free of the
    // unused-variable warning.
    jassert (accepted);
    juce::ignoreUnused (accepted);
    // Parameters are set before prepareToPlay, so the first processed block already sees them.
    for (const auto& [id, value] : parameters)
        TestHelpers::setPlain (*p, id, value);
    p->setRateAndBufferSizeDetails (rate, maxBlock);
    p->prepareToPlay (rate, maxBlock);
    return p;
}

int bufferChannels (const PluginProcessor& p)
{
    // The larger of the two counts: stereoWithSidechain has 4 inputs and 2 outputs, so its buffers
    // get 4 channels.
    return juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels());
}

template <typename T>
static juce::AudioBuffer<T> renderAny (PluginProcessor& p, const juce::AudioBuffer<T>& input, int blockSize, bool hostBypassed)
{
    juce::AudioBuffer<T> out (input);
    juce::MidiBuffer midi;
    for (int start = 0; start < out.getNumSamples(); start += blockSize)
    {
        // The last block may be shorter; for example, 12000 samples in blocks of 64 give 187 full
        // blocks and one of 32.
        const auto n = juce::jmin (blockSize, out.getNumSamples() - start);
        // The block refers to out's memory at offset start without copying, so each call processes
        // out in place.
        juce::AudioBuffer<T> block (out.getArrayOfWritePointers(), out.getNumChannels(), start, n);
        if (hostBypassed)
            p.processBlockBypassed (block, midi);
        else
            p.processBlock (block, midi);
    }
    return out;
}

juce::AudioBuffer<double> render (PluginProcessor& p, const juce::AudioBuffer<double>& input, int blockSize, bool hostBypassed)
{
    return renderAny (p, input, blockSize, hostBypassed);
}

juce::AudioBuffer<float> renderFloat (PluginProcessor& p, const juce::AudioBuffer<float>& input, int blockSize, bool hostBypassed)
{
    return renderAny (p, input, blockSize, hostBypassed);
}

template <typename T>
juce::AudioBuffer<T> renderInBlocks (PluginProcessor& p, const juce::AudioBuffer<T>& input, const std::vector<int>& blockSizes)
{
    juce::AudioBuffer<T> out (input);
    TestHelpers::processInBlocks (p, out, blockSizes);
    return out;
}

// Explicit instantiations are needed because the template is defined in this file.
template juce::AudioBuffer<float> renderInBlocks (PluginProcessor&, const juce::AudioBuffer<float>&, const std::vector<int>&);
template juce::AudioBuffer<double> renderInBlocks (PluginProcessor&, const juce::AudioBuffer<double>&, const std::vector<int>&);

juce::AudioBuffer<double> noise (const PluginProcessor& p, int numSamples, float level, juce::int64 seed)
{
    juce::AudioBuffer<double> b (bufferChannels (p), numSamples);
    TestHelpers::fillNoise (b, level, seed);
    return b;
}

juce::AudioBuffer<double> sine (int channels, int numSamples, double hz, double rate, double amplitude)
{
    juce::AudioBuffer<double> b (channels, numSamples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            b.setSample (ch, i, amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate));
    return b;
}

double largestStep (const juce::AudioBuffer<double>& b, int start, int end)
{
    double largest = 0.0;
    // Starting at max(1, start) keeps i - 1 valid; an empty range returns 0.
    for (int i = juce::jmax (1, start); i < end; ++i)
        largest = juce::jmax (largest, std::abs (b.getSample (0, i) - b.getSample (0, i - 1)));
    return largest;
}
}
