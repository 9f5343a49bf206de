#pragma once

#include "core/RandomSource.h"

/** A random amount for the analogue-style drifts: 0 <= u < percent / 100, in steps of
    percent / 1 000 000. */
inline double nextRandomFraction (double percent) noexcept
{
    constexpr int steps = 10000;
    return (double) RandomSource::nextInt (steps) / (double) steps / 100.0 * percent;
}
