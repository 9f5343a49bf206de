/*
 * Screens double buffers for bad samples. zeroNonFiniteSamples first checks every sample without
 * branching and, only if some sample's magnitude is out of range, passes over the buffer again and
 * zeroes each such sample. allSamplesFinite and isSaneOutput only judge a buffer; isSaneOutput
 * also rejects any channel whose peak exceeds runawayLevel.
 */
#include "dsp/NonFiniteSamples.h"

#include <cmath>

bool allSamplesFinite (const juce::AudioBuffer<double>& buffer) noexcept
{
    // x * 0 is 0 for every finite x and NaN for NaN or infinity, so one sum tells.
    double sum = 0.0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const auto* s = buffer.getReadPointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            sum += s[i] * 0.0;
    }
    // An empty buffer leaves the sum at 0 and counts as finite.
    return std::isfinite (sum);
}

namespace
{
    // A NaN fails both comparisons, so it needs no test of its own.
    inline bool isInRange (double x) noexcept
    {
        const auto magnitude = std::abs (x);
        // Zero always passes. Any other magnitude below smallestInputSample or above
        // largestInputSample fails, and so do infinities.
        return magnitude <= largestInputSample && (magnitude >= smallestInputSample || magnitude == 0.0);
    }

    bool allSamplesInRange (const juce::AudioBuffer<double>& buffer) noexcept
    {
        bool inRange = true;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            const auto* s = buffer.getReadPointer (ch);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                inRange &= isInRange (s[i]);
        }
        return inRange;
    }
}

void zeroNonFiniteSamples (juce::AudioBuffer<double>& buffer) noexcept
{
    // The common all-good buffer costs one read pass and no writes.
    if (allSamplesInRange (buffer))
        return;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* s = buffer.getWritePointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! isInRange (s[i]))
                s[i] = 0.0;
    }
}

bool isSaneOutput (const juce::AudioBuffer<double>& buffer) noexcept
{
    // The finite test comes first because any comparison with NaN is false, so the peak test alone
    // could not be relied on to reject one.
    if (! allSamplesFinite (buffer))
        return false;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        if (buffer.getMagnitude (ch, 0, buffer.getNumSamples()) > runawayLevel)
            return false;
    return true;
}
