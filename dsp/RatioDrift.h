#pragma once

#include "dsp/RandomFraction.h"

#include <juce_core/juce_core.h>

/** The slow wander of the compressor ratio: about every 39 ms the ratio is redrawn as the
    table's ratio times (1 + u), u below 0.001. Audio thread only. */
class RatioDrift
{
public:
    RatioDrift() = default;

    /** Makes the next update apply at once, so a freshly prepared core never runs at a stale
        ratio until the first period has passed. */
    void arm() noexcept { due = true; }

    /** Draws the period and amount for this chunk; when a drift is due, writes the drifted
        ratio, stamps the time and returns true. Times are millisecond-counter values. */
    bool update (juce::uint32 nowMs, double tableRatio, double& driftedRatio) noexcept
    {
        const auto periodJitter = nextRandomFraction (periodJitterPercent);
        const auto amount = nextRandomFraction (amountPercent);
        const auto elapsedMs = (double) (juce::uint32) (nowMs - lastDriftMs);

        if (! due && elapsedMs < (1.0 + periodJitter) * periodMs)
            return false;

        due = false;
        lastDriftMs = nowMs;
        driftedRatio = tableRatio * (1.0 + amount);
        return true;
    }

    static constexpr double periodMs = 39.0;
    static constexpr double periodJitterPercent = 0.15;
    static constexpr double amountPercent = 0.1;

private:
    juce::uint32 lastDriftMs = 0;
    bool due = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RatioDrift)
};
