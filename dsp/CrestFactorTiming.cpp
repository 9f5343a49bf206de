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
    inverseCrestFactors.setLength ((int) juce::jmax (1L, std::lround (sampleRate * windowSecondsAt48k)));
}

void CrestFactorTiming::reset() noexcept
{
    peakState = 0.0;
    rmsState = 0.0;
    inverseCrestFactors.clear();
}

void CrestFactorTiming::seed (const double* samples) noexcept
{
    // Both followers track x², so an empty state is seeded with the first sample's power.
    // Seeding with the raw sample would let a negative first sample drive the mean square
    // below zero and collapse both times to 0 for up to a second.
    const auto firstPower = samples[0] * samples[0];
    if (peakState == 0.0)
        peakState = firstPower;
    if (rmsState == 0.0)
        rmsState = firstPower;
}

void CrestFactorTiming::takeAverages() noexcept
{
    const auto meanInverse = inverseCrestFactors.average();
    averageAttackSeconds = 2.0 * maximumAttackSeconds * meanInverse;
    averageReleaseSeconds = (2.0 * maximumReleaseSeconds - 2.0 * maximumAttackSeconds) * meanInverse;
}

void CrestFactorTiming::process (const double* samples, int numSamples) noexcept
{
    if (samples == nullptr || numSamples < 1)
        return;

    seed (samples);
    alignas (16) double peaks[runLength + 1], means[runLength + 1];
    for (int start = 0; start < numSamples; start += runLength)
    {
        const auto n = juce::jmin (runLength, numSamples - start);
        auto peak = peakState, rms = rmsState;
        for (int i = 0; i < n; ++i)
        {
            const auto power = samples[start + i] * samples[start + i];
            rms = a1 * rms + b1 * power;
            peak = juce::jmax (a1 * peak + b1 * power, power);
            peaks[i] = peak;
            means[i] = rms;
        }
        peakState = peak;
        rmsState = rms;
        finishRun (peaks, means, n);
    }
    takeAverages();
}

void CrestFactorTiming::processPair (CrestFactorTiming& a, const double* xa, CrestFactorTiming& b, const double* xb, int numSamples) noexcept
{
    if (xa == nullptr || xb == nullptr || numSamples < 1)
        return;

    a.seed (xa);
    b.seed (xb);

    // The two timings' followers in one register pair, each lane as its own loop would run.
    using Pair = double __attribute__ ((vector_size (16)));
    const Pair a1 { a.a1, b.a1 }, b1 { a.b1, b.b1 };
    alignas (16) double peaksA[runLength + 1], meansA[runLength + 1], peaksB[runLength + 1], meansB[runLength + 1];
    for (int start = 0; start < numSamples; start += runLength)
    {
        const auto n = juce::jmin (runLength, numSamples - start);
        Pair peak { a.peakState, b.peakState }, rms { a.rmsState, b.rmsState };
        for (int i = 0; i < n; ++i)
        {
            const Pair power { xa[start + i] * xa[start + i], xb[start + i] * xb[start + i] };
            rms = a1 * rms + b1 * power;
            const Pair followed = a1 * peak + b1 * power;
            peak = followed < power ? power : followed;
            peaksA[i] = peak[0];
            meansA[i] = rms[0];
            peaksB[i] = peak[1];
            meansB[i] = rms[1];
        }
        a.peakState = peak[0];
        a.rmsState = rms[0];
        b.peakState = peak[1];
        b.rmsState = rms[1];
        a.finishRun (peaksA, meansA, n);
        b.finishRun (peaksB, meansB, n);
    }
    a.takeAverages();
    b.takeAverages();
}

void CrestFactorTiming::finishRun (double* peaks, double* means, int n) noexcept
{
    // After the followers' recursions: one division per sample, which no sample waits for, two
    // at a time; then the window.
    alignas (16) double inverses[runLength + 1];
    if (n % 2 != 0)
    {
        peaks[n] = 1.0; // the unused lane of the last pair
        means[n] = 0.0;
    }

    // The peak follower never falls below the mean one, so a positive mean gives an inverse in
    // (0, 1]; anything else (no mean, or a NaN from an absurd sample) has no crest factor.
    using Pair = double __attribute__ ((vector_size (16)));
    using Mask = long long __attribute__ ((vector_size (16)));
    const Pair zero {}, one { 1.0, 1.0 };
    for (int i = 0; i < n; i += 2)
    {
        Pair p, r;
        std::memcpy (&p, peaks + i, sizeof (p));
        std::memcpy (&r, means + i, sizeof (r));
        const Pair inverse = r / p;
        const Mask valid = (r > zero) & (inverse > zero) & (inverse <= one);
        const Pair kept = valid ? inverse : zero;
        std::memcpy (inverses + i, &kept, sizeof (kept));
    }
    inverseCrestFactors.pushRun (inverses, n);

    takeLastTimes (peaks, means, n);
}
void CrestFactorTiming::takeLastTimes (const double* peaks, const double* means, int n) noexcept
{
    for (int i = n; --i >= 0;)
    {
        const auto ratio = means[i] > 0.0 ? peaks[i] / means[i] : 0.0;
        const auto crest = (ratio > 0.0 && std::isfinite (ratio)) ? ratio : 0.0;
        if (i == n - 1)
            squaredCrestFactor = crest;
        if (crest > 0.0)
        {
            attackSeconds = 2.0 * maximumAttackSeconds / crest;
            releaseSeconds = 2.0 * maximumReleaseSeconds / crest - attackSeconds;
            return;
        }
    }
}
