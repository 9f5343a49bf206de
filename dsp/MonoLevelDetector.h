#pragma once

#include "dsp/DetectorBallistics.h"

#include <cmath>

/** A one-channel level follower, RMS by default, with its state in single precision: the
    dynamic-EQ band's gain computers and the level meters use it. Time scale 1000, so a time
    of t ms is a time constant of t / (2*pi*1000) s. */
class MonoLevelDetector
{
public:
    MonoLevelDetector() = default;

    /** Configuration; call updateCoefficients after changing times or the time scale. */
    DetectorBallistics& getBallistics() noexcept             { return ballistics; }
    const DetectorBallistics& getBallistics() const noexcept { return ballistics; }
    void setRmsMode (bool on) noexcept                       { rmsMode = on; }

    /** Stores the rate, prepares the timing (allocates), recomputes and zeroes the state. */
    void prepare (double sampleRate);
    void updateCoefficients() noexcept { ballistics.updateCoefficients(); }

    /** State to 0, timing and average followers re-armed. */
    void reset() noexcept;

    /** Audio thread, once per block: see DetectorBallistics::updateProgramDependentTimes. */
    void updateProgramDependentTimes (const double* samples, int numSamples) noexcept
    {
        ballistics.updateProgramDependentTimes (samples, numSamples);
    }

    /** Audio thread: the level after x (linear, >= 0). */
    double processSample (double x) noexcept
    {
        state = (float) ballistics.follow ((double) state, rmsMode ? x * x : std::abs (x));
        return rmsMode ? std::sqrt ((double) state) : (double) state;
    }

    /** Audio thread: processSample over n samples, returning only the last level (the level
        before the block when n < 1). */
    double processBlock (const double* x, int n) noexcept
    {
        const auto follow = ballistics.getFollower();
        auto y = state;
        for (int i = 0; i < n; ++i)
            y = (float) follow ((double) y, rmsMode ? x[i] * x[i] : std::abs (x[i]));
        state = y;
        return rmsMode ? std::sqrt ((double) state) : (double) state;
    }

    static constexpr float defaultTimeScale = 1000.0f;

private:
    DetectorBallistics ballistics { defaultTimeScale };
    float state = 0.0f;
    bool rmsMode = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonoLevelDetector)
};
