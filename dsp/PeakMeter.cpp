/*
 * Moves one meter's level: reset snaps it to rest, update jumps it to a louder peak or starts a
 * linear fall, and advance walks that fall on by a number of samples, storing each position where
 * readers see it.
 */
#include "dsp/PeakMeter.h"

void PeakMeter::reset (int rampLengthSamples, float newRestDb) noexcept
{
    jassert (rampLengthSamples > 0);
    rampLength = juce::jmax (1, rampLengthSamples);
    restDb = newRestDb;
    current = target = restDb;
    remainingSteps = 0;
    step = 0.0;
    published.store (restDb);
}

void PeakMeter::update (double peakDb) noexcept
{
    if (published.load() < peakDb)
    {
        current = target = peakDb;
        remainingSteps = 0;
        published.store (peakDb);
        return;
    }

    // A target that is already set does not restart the fall.
    if (target != restDb)
    {
        target = restDb;
        remainingSteps = rampLength;
        // Example: falling from 0 dB to a rest of -60 dB over 176400 samples, each sample lowers
        // the level by about 0.00034 dB.
        step = (target - current) / rampLength;
    }
}

void PeakMeter::advance (int numSamples) noexcept
{
    if (remainingSteps <= 0 || numSamples <= 0)
        return;

    if (numSamples >= remainingSteps)
    {
        current = target;
        remainingSteps = 0;
    }
    else
    {
        current += step * numSamples;
        remainingSteps -= numSamples;
    }

    published.store (current);
}
