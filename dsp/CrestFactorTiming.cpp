#include "dsp/CrestFactorTiming.h"

#include <cmath>
#include <cstring>
#include <limits>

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

    for (int start = 0; start < numSamples; start += runLength)
        processRun (samples + start, juce::jmin (runLength, numSamples - start));

    averageAttackSeconds = rings.averageFirst();
    averageReleaseSeconds = rings.averageSecond();
}

void CrestFactorTiming::processRun (const double* samples, int n) noexcept
{
    // Three passes: the followers' recursions alone, then the divisions (which no sample
    // waits for) two samples at a time, then the window. Each value is worked out by the
    // same operations as one sample at a time would.
    alignas (16) double peaks[runLength], means[runLength];
    alignas (16) double attacks[runLength], releases[runLength];

    auto peak = peakState, rms = rmsState;
    for (int i = 0; i < n; ++i)
    {
        const auto power = samples[i] * samples[i];
        rms = a1 * rms + b1 * power;
        peak = juce::jmax (a1 * peak + b1 * power, power);
        peaks[i] = peak;
        means[i] = rms;
    }
    peakState = peak;
    rmsState = rms;
    if (n % 2 != 0)
    {
        peaks[n] = 0.0; // the unused lane of the last pair
        means[n] = 1.0;
    }

    using Pair = double __attribute__ ((vector_size (16)));
    using Mask = long long __attribute__ ((vector_size (16)));
    const Pair zero {}, largest { std::numeric_limits<double>::max(), std::numeric_limits<double>::max() };
    const Pair attackScale { 2.0 * maximumAttackSeconds, 2.0 * maximumAttackSeconds };
    const Pair releaseScale { 2.0 * maximumReleaseSeconds, 2.0 * maximumReleaseSeconds };
    for (int i = 0; i < n; i += 2)
    {
        Pair p, r;
        std::memcpy (&p, peaks + i, sizeof (p));
        std::memcpy (&r, means + i, sizeof (r));
        const Pair quotient = p / r;
        // A crest factor counts only where the mean is positive and the quotient positive and
        // finite (a NaN fails every comparison).
        const Mask valid = (r > zero) & (quotient > zero) & (quotient <= largest);
        const Pair crest = valid ? quotient : zero;
        const Pair attack = attackScale / crest;
        const Pair release = releaseScale / crest - attack;
        const Pair a = valid ? attack : zero, b = valid ? release : zero;
        std::memcpy (attacks + i, &a, sizeof (a));
        std::memcpy (releases + i, &b, sizeof (b));
    }

    // The last sample's crest factor, and the times of the last sample that had one.
    for (int i = n; --i >= 0;)
    {
        const auto quotient = means[i] > 0.0 ? peaks[i] / means[i] : 0.0;
        const auto crest = (quotient > 0.0 && std::isfinite (quotient)) ? quotient : 0.0;
        if (i == n - 1)
            squaredCrestFactor = crest;
        if (crest > 0.0)
        {
            attackSeconds = attacks[i];
            releaseSeconds = releases[i];
            break;
        }
    }

    rings.pushRun (attacks, releases, n);
}
