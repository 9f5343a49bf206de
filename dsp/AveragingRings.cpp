#include "dsp/AveragingRings.h"

#include <numeric>

void AveragingRings::setLength (int newLength)
{
    jassert (newLength >= 1);
    length = juce::jmax (1, newLength);
    ringFirst.assign ((size_t) length, 0.0);
    ringSecond.assign ((size_t) length, 0.0);
    clear();
}

void AveragingRings::clear() noexcept
{
    std::fill (ringFirst.begin(), ringFirst.end(), 0.0);
    std::fill (ringSecond.begin(), ringSecond.end(), 0.0);
    position = 0;
    filled = 0;
    sumFirst = 0.0;
    sumSecond = 0.0;
}

void AveragingRings::resum() noexcept
{
    sumFirst = std::accumulate (ringFirst.begin(), ringFirst.end(), 0.0);
    sumSecond = std::accumulate (ringSecond.begin(), ringSecond.end(), 0.0);
}
