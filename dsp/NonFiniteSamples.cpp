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
    return std::isfinite (sum);
}

namespace
{
    bool allSamplesInRange (const juce::AudioBuffer<double>& buffer) noexcept
    {
        // A NaN fails the comparison, so it needs no test of its own.
        bool inRange = true;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            const auto* s = buffer.getReadPointer (ch);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                inRange &= std::abs (s[i]) <= largestInputSample;
        }
        return inRange;
    }
}

void zeroNonFiniteSamples (juce::AudioBuffer<double>& buffer) noexcept
{
    if (allSamplesInRange (buffer))
        return;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* s = buffer.getWritePointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! (std::abs (s[i]) <= largestInputSample))
                s[i] = 0.0;
    }
}

bool isSaneOutput (const juce::AudioBuffer<double>& buffer) noexcept
{
    if (! allSamplesFinite (buffer))
        return false;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        if (buffer.getMagnitude (ch, 0, buffer.getNumSamples()) > runawayLevel)
            return false;
    return true;
}
