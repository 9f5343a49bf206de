/*
 * Bypass checks for a hosted instance: engageBypass switches the given bypass parameter on and
 * plays silence until it takes effect, and bypassedOutputIsDelayedInput, which should be called
 * after it, plays noise in blocks and compares the outputs with the input shifted by the latency.
 */
#include "host/BypassAlignment.h"

#include "host/HostFixture.h"
#include "support/TestHelpers.h"

namespace BypassAlignment
{
void engageBypass (juce::AudioPluginInstance& p, juce::AudioProcessorParameter& bypass, double sampleRate, int blockSize)
{
    bypass.setValueNotifyingHost (1.0f);

    constexpr double settleSeconds = 0.05; // longer than the 20 ms crossfade
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (HostFixture::bufferChannels (p), blockSize);
    // Number of blocks covers the settle time plus two: at 48 kHz and 256 samples, 2400 / 256 = 9,
    // so 11 blocks run.
    for (int i = 0; i < (int) (settleSeconds * sampleRate) / blockSize + 2; ++i)
    {
        buffer.clear();
        p.processBlock (buffer, midi);
    }
}

::testing::AssertionResult bypassedOutputIsDelayedInput (juce::AudioPluginInstance& p, int blockSize, int latency)
{
    constexpr int noiseBlocks = 4;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> input (HostFixture::bufferChannels (p), noiseBlocks * blockSize);
    TestHelpers::fillNoise (input, 0.5f, 3);
    // The output starts as a copy of the input and is processed in place, so the input stays
    // unchanged for the comparison.
    auto output = input;
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        // The view points into output's own channel data from start onward, so each processBlock
        // writes straight into output.
        juce::AudioBuffer<float> view (output.getArrayOfWritePointers(), output.getNumChannels(), start, blockSize);
        p.processBlock (view, midi);
    }

    // Only main output channels are checked; any sidechain channels in the buffer are ignored.
    for (int ch = 0; ch < p.getMainBusNumOutputChannels(); ++ch)
    {
        // Both checks use exact float equality, so any gain or smoothing in the bypassed path
        // fails.
        for (int i = 0; i < latency; ++i)
            if (output.getSample (ch, i) != 0.0f)
                return ::testing::AssertionFailure() << "channel " << ch << " sample " << i << " is "
                                                     << output.getSample (ch, i) << " inside the latency";
        for (int i = latency; i < output.getNumSamples(); ++i)
            if (output.getSample (ch, i) != input.getSample (ch, i - latency))
                return ::testing::AssertionFailure() << "channel " << ch << " sample " << i << " is "
                                                     << output.getSample (ch, i) << ", the delayed input "
                                                     << input.getSample (ch, i - latency);
    }
    return ::testing::AssertionSuccess();
}
}
