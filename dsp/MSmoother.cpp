/*
 * Keeps the requested glide rate and derives the rate the glide actually uses, clamped to
 * [minimumRate, maximumRate].
 */
#include "dsp/MSmoother.h"

void MSmoother::setRate (double newRate) noexcept
{
    jassert (newRate > 0.0);
    if (newRate > 0.0)
    {
        requestedRate = newRate;
        updateEffectiveRate();
    }
}

void MSmoother::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    sampleRate = spec.sampleRate;
    blockSize = spec.maximumBlockSize;
    numChannels = spec.numChannels;
    updateEffectiveRate();
}

void MSmoother::updateEffectiveRate() noexcept
{
    // For example, a request of 2.0 runs at 0.9.
    effectiveRate = (float) juce::jlimit (minimumRate, (double) maximumRate, requestedRate);
}
