#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** One peak meter: rises to a new peak at once, then falls linearly to its rest value over a
    fixed ramp length. Only the meter ticks move the fall, so it runs at wall-clock speed no
    matter how often the host calls.

    The ramp is written on the audio thread; the published value may be read from any thread. */
class PeakMeter
{
public:
    PeakMeter() = default;

    /** Fall length in samples (from any level to the rest value) and the rest value in dB;
        the meter snaps to rest. */
    void reset (int rampLengthSamples, float restDb) noexcept;

    /** A chunk's peak level in dB: a higher peak shows at once, otherwise the fall toward rest
        starts (or continues) from where the meter is. */
    void update (double peakDb) noexcept;

    /** Moves the fall on by the given number of samples and publishes the result. */
    void advance (int numSamples) noexcept;

    double getPublishedDb() const noexcept { return published.load(); }

private:
    double current = -60.0, target = -60.0, step = 0.0;
    int remainingSteps = 0, rampLength = 1;
    double restDb = -60.0;
    std::atomic<double> published { -60.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeakMeter)
};
