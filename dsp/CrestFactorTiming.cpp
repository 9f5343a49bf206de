#include "dsp/CrestFactorTiming.h"

#include <cmath>

void CrestFactorTiming::prepare (double newSampleRate)
{
    jassert (newSampleRate > 0.0);
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    a1 = std::exp (-1.0 / (followerTimeSeconds * sampleRate));
    b1 = 1.0 - a1;
    rings.setLength ((int) juce::jmax (1L, std::lround (sampleRate * windowSecondsAt48k)));
}

void CrestFactorTiming::reset() noexcept
{
    peakState = 0.0;
    rmsState = 0.0;
    rings.clear();
}

void CrestFactorTiming::process (const double* samples, int numSamples) noexcept
{
    if (samples == nullptr || numSamples < 1)
        return;

    // Both followers track x², so an empty state is seeded with the first sample's power.
    // Seeding with the raw sample would let a negative first sample drive the mean square
    // below zero and collapse both times to 0 for up to a second.
    const auto firstPower = samples[0] * samples[0];
    if (peakState == 0.0)
        peakState = firstPower;
    if (rmsState == 0.0)
        rmsState = firstPower;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto power = samples[i] * samples[i];
        rmsState = a1 * rmsState + b1 * power;
        peakState = juce::jmax (a1 * peakState + b1 * power, power);

        const auto ratio = rmsState > 0.0 ? peakState / rmsState : 0.0;
        squaredCrestFactor = (ratio > 0.0 && std::isfinite (ratio)) ? ratio : 0.0;

        if (squaredCrestFactor > 0.0)
        {
            attackSeconds = 2.0 * maximumAttackSeconds / squaredCrestFactor;
            releaseSeconds = 2.0 * maximumReleaseSeconds / squaredCrestFactor - attackSeconds;
            rings.push (attackSeconds, releaseSeconds);
        }
        else
        {
            rings.push (0.0, 0.0);
        }
    }

    averageAttackSeconds = rings.averageFirst();
    averageReleaseSeconds = rings.averageSecond();
}
