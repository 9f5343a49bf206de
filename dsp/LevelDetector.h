#pragma once

#include "dsp/DetectorBallistics.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <vector>

/** The multi-channel level follower of the compressor core: a peak (or RMS) follower per
    channel with attack and release coefficients, optionally program-dependent. Double
    precision; time scale 100 unless set. */
class LevelDetector
{
public:
    LevelDetector() = default;

    /** Configuration; call updateCoefficients after changing times or the time scale. */
    DetectorBallistics& getBallistics() noexcept             { return ballistics; }
    const DetectorBallistics& getBallistics() const noexcept { return ballistics; }
    void setRmsMode (bool on) noexcept                       { rmsMode = on; }

    /** Stores the rate, sizes the states to the processing spec's channels (allocates) and resets. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    void updateCoefficients() noexcept { ballistics.updateCoefficients(); }

    /** States to 0, timing and average followers re-armed. */
    void reset() noexcept;

    /** Audio thread, once per block: see DetectorBallistics::updateProgramDependentTimes. */
    void updateProgramDependentTimes (const double* samples, int numSamples) noexcept
    {
        ballistics.updateProgramDependentTimes (samples, numSamples);
    }

    /** Audio thread: the level of one channel after x (linear, >= 0). */
    double processSample (int channel, double x) noexcept
    {
        jassert (juce::isPositiveAndBelow (channel, (int) states.size()));
        if (! juce::isPositiveAndBelow (channel, (int) states.size()))
            return 0.0;

        auto& y = states[(size_t) channel];
        y = ballistics.follow (y, rmsMode ? x * x : std::abs (x));
        return rmsMode ? std::sqrt (y) : y;
    }

    /** Audio thread: processSample for n samples of one channel, the levels into levels. */
    void processBlock (int channel, const double* x, double* levels, int n) noexcept
    {
        jassert (juce::isPositiveAndBelow (channel, (int) states.size()));
        if (! juce::isPositiveAndBelow (channel, (int) states.size()))
        {
            std::fill (levels, levels + n, 0.0);
            return;
        }

        // The state stays in a register: only the follower's recursion runs here.
        const auto follow = ballistics.getFollower();
        auto y = states[(size_t) channel];
        if (rmsMode)
            for (int i = 0; i < n; ++i)
                levels[i] = std::sqrt (y = follow (y, x[i] * x[i]));
        else
            for (int i = 0; i < n; ++i)
                levels[i] = y = follow (y, std::abs (x[i]));
        states[(size_t) channel] = y;
    }

    /** Audio thread: processBlock of two detectors side by side, the first on its channel 0,
        the second on its channel 1 (as the compressor core pairs them), with the same levels as
        one after the other. */
    static void processBlocks (LevelDetector& first, const double* x0, double* levels0,
                               LevelDetector& second, const double* x1, double* levels1, int n) noexcept;

    static constexpr float defaultTimeScale = 100.0f;

private:
    DetectorBallistics ballistics { defaultTimeScale };
    std::vector<double> states;
    bool rmsMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelDetector)
};
