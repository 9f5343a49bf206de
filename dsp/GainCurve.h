#pragma once

#include <cmath>

/** The static downward-compression curve shared by the compressor core and the gain computer,
    evaluated in single precision: 0 dB below the knee, a quadratic bend across it, and a slope
    of 1/ratio - 1 above it. All levels and results in dB; the result is <= 0 for ratio >= 1. */
namespace GainCurve
{
    /** Gain in dB for a level levelDb against the threshold, knee width and ratio. */
    inline float gainDb (double levelDb, double thresholdDb, double kneeDb, double ratio) noexcept
    {
        const float d = (float) levelDb - (float) thresholdDb;
        const float halfKnee = (float) kneeDb / 2.0f;
        const float slope = 1.0f / (float) ratio - 1.0f;

        if (d <= -halfKnee)
            return 0.0f;
        if (d <= halfKnee)
            return slope * (d + halfKnee) * (d + halfKnee) / (2.0f * (float) kneeDb);
        return slope * d;
    }

    constexpr double silenceDb = -100.0;

    /** dB floored at the silence floor: fmax's answer (NaN too gives the floor) without its call. */
    inline double floored (double dB) noexcept
    {
        return dB > silenceDb ? dB : silenceDb;
    }

    /** 20*log10 of a linear level, floored at -100 dB (also for levels <= 0). */
    inline double toDecibels (double level) noexcept
    {
        return level > 0.0 ? floored (20.0 * std::log10 (level)) : silenceDb;
    }

    /** toDecibels for a level that only the curve reads: the curve takes it in single
        precision, where 20*log10 and this base-2 form (a third cheaper) agree; they differ only
        far below a float's resolution. */
    inline double toDecibelsForCurve (double level) noexcept
    {
        constexpr double decibelsPerOctave = 6.020599913279624; // 20 * log10 (2)
        return level > 0.0 ? floored (decibelsPerOctave * std::log2 (level)) : silenceDb;
    }

    /** toDecibelsForCurve for a caller that has the level's base-2 logarithm already (read only
        where the level is positive). */
    inline double toDecibelsForCurve (double level, double log2OfLevel) noexcept
    {
        constexpr double decibelsPerOctave = 6.020599913279624; // 20 * log10 (2)
        return level > 0.0 ? floored (decibelsPerOctave * log2OfLevel) : silenceDb;
    }

    /** A linear level under which the curve certainly gives 0 dB, so a caller may skip the
        logarithm; 0 where no level qualifies. The margin dwarfs the single-precision rounding
        of the curve; near the silence floor the test is left to the curve itself. */
    inline double noReductionBelow (double thresholdDb, double kneeDb) noexcept
    {
        constexpr double marginDb = 0.01;
        const auto belowDb = thresholdDb - kneeDb / 2.0 - marginDb;
        return belowDb <= silenceDb + marginDb ? 0.0 : std::pow (10.0, belowDb / 20.0);
    }
}
