#include "core/PluginProcessor.h"

#include "dsp/NonFiniteSamples.h"

template <typename SampleType>
void PluginProcessor::processInChunks (juce::AudioBuffer<SampleType>& buffer, juce::MidiBuffer&, ChunkRoutine<SampleType> routine)
{
    const auto total = buffer.getNumSamples();
    int done = 0;
    while (done < total)
    {
        buffer.setNotClear();
        const auto n = juce::jmin (total - done, chunkSize - chunkGridPosition);
        juce::AudioBuffer<SampleType> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), done, n);
        routine (*this, view);
        chunkGridPosition = (chunkGridPosition + n) % chunkSize;
        done += n;
    }
}

template void PluginProcessor::processInChunks<float> (juce::AudioBuffer<float>&, juce::MidiBuffer&, ChunkRoutine<float>);
template void PluginProcessor::processInChunks<double> (juce::AudioBuffer<double>&, juce::MidiBuffer&, ChunkRoutine<double>);

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    processInChunks<float> (buffer, midi, &PluginProcessor::processFloatChunk);
}

void PluginProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    processInChunks<double> (buffer, midi, &PluginProcessor::processDoubleChunk);
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processInChunks<float> (buffer, midi, &PluginProcessor::processBypassedFloatChunk);
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    processInChunks<double> (buffer, midi, &PluginProcessor::processBypassedDoubleChunk);
}

namespace
{
    /** A view of the first chunk.getNumSamples() samples of the double scratch holding the float
        chunk. The scratch keeps its prepared size: shrinking it to one short chunk would leave
        every longer chunk after it without room. Empty when the scratch was never sized for the
        chunk (a block before preparation); the caller then leaves the audio as it is. */
    juce::AudioBuffer<double> copyIntoScratch (juce::AudioBuffer<double>& scratch, const juce::AudioBuffer<float>& chunk)
    {
        const auto channels = chunk.getNumChannels();
        const auto samples = chunk.getNumSamples();
        if (channels > scratch.getNumChannels() || samples > scratch.getNumSamples())
            return {};

        juce::AudioBuffer<double> view (scratch.getArrayOfWritePointers(), channels, samples);
        for (int ch = 0; ch < channels; ++ch)
        {
            auto* dst = view.getWritePointer (ch);
            const auto* src = chunk.getReadPointer (ch);
            for (int i = 0; i < samples; ++i)
                dst[i] = (double) src[i];
        }
        return view;
    }

    void copyFromScratch (juce::AudioBuffer<float>& chunk, const juce::AudioBuffer<double>& view)
    {
        for (int ch = 0; ch < chunk.getNumChannels(); ++ch)
        {
            auto* dst = chunk.getWritePointer (ch);
            const auto* src = view.getReadPointer (ch);
            for (int i = 0; i < chunk.getNumSamples(); ++i)
                dst[i] = (float) src[i];
        }
    }

    /** Runs a double-precision chunk routine on a float chunk through the double scratch. */
    void runInDoubleScratch (PluginProcessor& p, juce::AudioBuffer<float>& chunk, PluginProcessor::ChunkRoutine<double> routine)
    {
        if (chunk.getNumSamples() == 0 || p.maximumBlockSize == 0)
            return;
        auto view = copyIntoScratch (p.doubleScratch, chunk);
        if (view.getNumSamples() == 0)
            return;
        routine (p, view);
        copyFromScratch (chunk, view);
    }
}

void PluginProcessor::processDoubleChunk (PluginProcessor& p, juce::AudioBuffer<double>& chunk)
{
    if (chunk.getNumSamples() > 0 && p.maximumBlockSize > 0)
        p.processCore (chunk);
}

void PluginProcessor::processFloatChunk (PluginProcessor& p, juce::AudioBuffer<float>& chunk)
{
    runInDoubleScratch (p, chunk, &processDoubleChunk);
}

void PluginProcessor::processBypassedDoubleChunk (PluginProcessor& p, juce::AudioBuffer<double>& chunk)
{
    if (chunk.getNumSamples() == 0 || p.maximumBlockSize == 0)
        return;
    // Only the latency delay, so the host's compensation holds whether or not it bypasses.
    const juce::ScopedLock sl (p.stateLock);
    zeroNonFiniteSamples (chunk);
    p.subProcessor.getOversamplingManager().getDelayLine (0).process (chunk);
}

void PluginProcessor::processBypassedFloatChunk (PluginProcessor& p, juce::AudioBuffer<float>& chunk)
{
    runInDoubleScratch (p, chunk, &processBypassedDoubleChunk);
}
