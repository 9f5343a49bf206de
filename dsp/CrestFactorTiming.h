#pragma once

#include "dsp/MovingSum.h"

/** Program-dependent attack and release times from the squared crest factor of the signal:
    transients (high crest factor) get short times, dense material long ones. The results are
    averaged over a window of about 2.7 ms so that they do not jump from sample to sample.

    Double precision throughout. Times are in seconds. */
class CrestFactorTiming
{
public:
    CrestFactorTiming() = default;

    /** Sets the 200 ms followers and the averaging window for the rate and clears the window;
        the followers' states are kept. Allocates. */
    void prepare (double sampleRate);

    /** Followers to 0 and the window cleared; the last times and averages are kept. */
    void reset() noexcept;

    /** Audio thread: runs the followers over n samples; then the averages are the results. */
    void process (const double* samples, int numSamples) noexcept;

    /** Audio thread: process of two timings, each on its own samples, side by side, with the
        same results as one after the other. */
    static void processPair (CrestFactorTiming& a, const double* samplesA,
                             CrestFactorTiming& b, const double* samplesB, int numSamples) noexcept;

    double getAttackSeconds() const noexcept          { return attackSeconds; }
    double getReleaseSeconds() const noexcept         { return releaseSeconds; }
    double getAverageAttackSeconds() const noexcept   { return averageAttackSeconds; }
    double getAverageReleaseSeconds() const noexcept  { return averageReleaseSeconds; }
    double getSquaredCrestFactor() const noexcept     { return squaredCrestFactor; }

    static constexpr double followerTimeSeconds = 0.2;
    static constexpr double windowSecondsAt48k = 128.0 / 48000.0; // 128 values at 48 kHz
    static constexpr double initialReleaseSeconds = 0.14;

private:
    /** Samples the passes of process work through at a time (their scratch lives on the stack). */
    static constexpr int runLength = 64;
    void seed (const double* samples) noexcept;
    /** The run's divisions and window after its followers (peaks and means hold runLength + 1). */
    void finishRun (double* peaks, double* means, int n) noexcept;
    void takeAverages() noexcept;
    /** The last sample's crest factor, and the times of the last sample of a run that had one. */
    void takeLastTimes (const double* peaks, const double* means, int n) noexcept;

    double attackSeconds = 0.0;
    double releaseSeconds = initialReleaseSeconds;
    double averageAttackSeconds = 0.0;
    double averageReleaseSeconds = initialReleaseSeconds;
    double peakState = 0.0;
    double rmsState = 0.0;
    double a1 = 0.0, b1 = 1.0;
    double sampleRate = 44100.0;
    double maximumAttackSeconds = 0.001;
    double maximumReleaseSeconds = 1.0;
    double squaredCrestFactor = 0.0;
    // Every time is a multiple of the inverse crest factor (the attack 2 x maximum attack times
    // it, the release 2 x maximum release less the attack), so one window of inverse crest
    // factors (0 where there is none) gives both averages.
    MovingSum inverseCrestFactors;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrestFactorTiming)
};
