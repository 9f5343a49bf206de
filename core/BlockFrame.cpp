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
    /** Copies a float chunk into the double scratch without reallocating; false when the scratch
        was never sized for it (a block before preparation), in which case audio passes untouched. */
    bool copyIntoScratch (juce::AudioBuffer<double>& scratch, const juce::AudioBuffer<float>& chunk)
    {
        if (chunk.getNumChannels() > scratch.getNumChannels() || chunk.getNumSamples() > scratch.getNumSamples()
            || scratch.getNumSamples() == 0)
            return false;

        scratch.setSize (chunk.getNumChannels(), chunk.getNumSamples(), false, false, true);
        for (int ch = 0; ch < chunk.getNumChannels(); ++ch)
        {
            auto* dst = scratch.getWritePointer (ch);
            const auto* src = chunk.getReadPointer (ch);
            for (int i = 0; i < chunk.getNumSamples(); ++i)
                dst[i] = (double) src[i];
        }
        return true;
    }

    void copyFromScratch (juce::AudioBuffer<float>& chunk, const juce::AudioBuffer<double>& scratch)
    {
        for (int ch = 0; ch < chunk.getNumChannels(); ++ch)
        {
            auto* dst = chunk.getWritePointer (ch);
            const auto* src = scratch.getReadPointer (ch);
            for (int i = 0; i < chunk.getNumSamples(); ++i)
                dst[i] = (float) src[i];
        }
    }
}

void PluginProcessor::processDoubleChunk (PluginProcessor& p, juce::AudioBuffer<double>& chunk)
{
    if (chunk.getNumSamples() > 0 && p.maximumBlockSize > 0)
        p.processCore (chunk);
}

void PluginProcessor::processFloatChunk (PluginProcessor& p, juce::AudioBuffer<float>& chunk)
{
    if (chunk.getNumSamples() > 0 && p.maximumBlockSize > 0 && copyIntoScratch (p.doubleScratch, chunk))
    {
        p.processCore (p.doubleScratch);
        copyFromScratch (chunk, p.doubleScratch);
    }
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
    if (chunk.getNumSamples() == 0 || p.maximumBlockSize == 0 || ! copyIntoScratch (p.doubleScratch, chunk))
        return;
    processBypassedDoubleChunk (p, p.doubleScratch);
    copyFromScratch (chunk, p.doubleScratch);
}

