#pragma once

#include <juce_core/juce_core.h>

/** Carries the compressor curve from one ratio and knee to another over a fixed number of
    samples, so that a new setting bends the gain over a few milliseconds instead of within one
    sample (a click). It steps the inverse ratio, which sets the curve's slope, so the gain in
    dB moves at an even pace whatever the ratios; the knee width steps alongside. Audio thread
    only; no allocation. */
class CurveGlide
{
public:
    CurveGlide() = default;

    /** Preparing thread: glides take this many samples (at least 1); a glide under way ends. */
    void setLengthSamples (int samples) noexcept
    {
        jassert (samples > 0);
        length = juce::jmax (1, samples);
        left = 0;
    }

    /** Starts a full-length glide to a new setting: from the one in use while a glide is under
        way (so a second move never jumps either), else from the given one. */
    void start (double fromRatio, double fromKneeDb, double toRatio, double toKneeDb) noexcept
    {
        if (left == 0)
        {
            inverseRatio = 1.0 / fromRatio;
            kneeDb = fromKneeDb;
        }
        left = length;
        aimAt (toRatio, toKneeDb);
    }

    /** A new target for a glide under way, reached in its remaining samples (the ratio's slow
        drift lands here). Nothing happens when no glide is under way. */
    void retarget (double toRatio, double toKneeDb) noexcept
    {
        if (left > 0)
            aimAt (toRatio, toKneeDb);
    }

    /** Ends a glide under way: the target applies from the next sample. */
    void stop() noexcept { left = 0; }

    bool isGliding() const noexcept { return left > 0; }

    /** The widest knee the rest of the glide passes through, in dB. */
    double widestKneeDb() const noexcept { return juce::jmax (kneeDb, targetKneeDb); }

    /** The settings of the next n samples; samples past the glide's end take the target exactly. */
    void advance (int n, double* ratios, double* kneesDb) noexcept
    {
        for (int i = 0; i < n; ++i)
        {
            if (left > 1)
            {
                inverseRatio += inverseRatioStep;
                kneeDb += kneeStep;
                --left;
                ratios[i] = 1.0 / inverseRatio;
                kneesDb[i] = kneeDb;
            }
            else
            {
                left = 0;
                ratios[i] = targetRatio;
                kneesDb[i] = targetKneeDb;
            }
        }
    }

private:
    void aimAt (double toRatio, double toKneeDb) noexcept
    {
        targetRatio = toRatio;
        targetKneeDb = toKneeDb;
        inverseRatioStep = (1.0 / toRatio - inverseRatio) / (double) left;
        kneeStep = (toKneeDb - kneeDb) / (double) left;
    }

    double inverseRatio = 1.0, kneeDb = 0.0;          // the setting of the last sample glided
    double inverseRatioStep = 0.0, kneeStep = 0.0;
    double targetRatio = 1.0, targetKneeDb = 0.0;
    int length = 1, left = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveGlide)
};
