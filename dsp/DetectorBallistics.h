#pragma once

#include "dsp/CrestFactorTiming.h"

/** The attack and release side shared by the level detectors: times in ms, the one-pole
    coefficients derived from them, and the optional program-dependent times taken from a
    CrestFactorTiming.

    A time t (ms) with time scale T at rate f gives the coefficient exp(-2*pi*T / (f*t)), a time
    constant of t / (2*pi*T) seconds; times below 0.001 ms give 0, so the follower jumps. */
class DetectorBallistics
{
public:
    explicit DetectorBallistics (float initialTimeScale) : timeScale (initialTimeScale) { updateCoefficients(); }

    void setAttackMs (double ms) noexcept      { attackMs = ms; }
    void setReleaseMs (double ms) noexcept     { releaseMs = ms; }
    void setTimeScale (float scale) noexcept   { jassert (scale > 0.0f); timeScale = scale; }
    void setAutoAttack (bool on) noexcept      { autoAttack = on; }
    void setAutoRelease (bool on) noexcept     { autoRelease = on; }
    void setAutoAttackScale (float s) noexcept { autoAttackScale = s; }
    void setAutoReleaseScale (float s) noexcept { autoReleaseScale = s; }

    /** Stores the rate and prepares the timing for it (allocates), then updateCoefficients. */
    void prepare (double sampleRate);

    /** Recomputes the exponent factor and both coefficients from the current times. */
    void updateCoefficients() noexcept;

    /** Clears the timing's followers and window and re-arms the average followers. */
    void reset() noexcept;

    /** Audio thread, once per block before the detector runs: derives the attack and release
        from the block's crest factor when auto attack or auto release is on. */
    void updateProgramDependentTimes (const double* samples, int numSamples) noexcept;
    /** The same for two detectors' ballistics, each on its own samples, side by side. */
    static void updateProgramDependentTimes (DetectorBallistics& a, const double* samplesA,
                                             DetectorBallistics& b, const double* samplesB, int numSamples) noexcept;

    /** The follower step with the coefficients of the moment, for a run of samples. */
    struct Follower
    {
        /** One step toward v: attack coefficient while rising, release otherwise. */
        double operator() (double state, double v) const noexcept
        {
            return (state - v) * (v > state ? attack : release) + v;
        }
        double attack, release;
    };

    Follower getFollower() const noexcept { return { attackCoefficient, releaseCoefficient }; }
    double follow (double state, double v) const noexcept { return getFollower() (state, v); }

    double getAttackMs() const noexcept             { return attackMs; }
    double getReleaseMs() const noexcept            { return releaseMs; }
    double getAttackCoefficient() const noexcept    { return attackCoefficient; }
    double getReleaseCoefficient() const noexcept   { return releaseCoefficient; }
    float getTimeScale() const noexcept             { return timeScale; }
    double getSampleRate() const noexcept           { return sampleRate; }
    const CrestFactorTiming& getTiming() const noexcept { return timing; }

    static constexpr double shortestTimeMs = 0.001;

private:
    /** The times and coefficients from the timing's averages, after it has run. */
    void takeProgramDependentTimes() noexcept;
    double coefficientFor (double timeMs) const noexcept;

    /** y = a*y + b*x, seeded by its first input; with a = 0, b = 1 it passes values through. */
    struct AverageFollower
    {
        double process (double x) noexcept
        {
            y = first ? x : a * y + b * x;
            first = false;
            return y;
        }
        double a = 0.0, b = 1.0, y = 0.0;
        bool first = true;
    };

    bool autoAttack = false, autoRelease = false;
    CrestFactorTiming timing;
    AverageFollower attackAverage, releaseAverage;
    float autoAttackScale = 0.9f, autoReleaseScale = 0.9f;
    float timeScale;
    double sampleRate = 44100.0;
    double exponentFactor = 0.0;
    double attackMs = 1.0, releaseMs = 100.0;
    double attackCoefficient = 0.0, releaseCoefficient = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetectorBallistics)
};
