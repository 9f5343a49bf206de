/*
 * Prepares the ballistics for the rate, then zeroes the state and re-arms them.
 */
#include "dsp/MonoLevelDetector.h"

void MonoLevelDetector::prepare (double sampleRate)
{
    ballistics.prepare (sampleRate);
    reset();
}

void MonoLevelDetector::reset() noexcept
{
    state = 0.0f;
    ballistics.reset();
}
