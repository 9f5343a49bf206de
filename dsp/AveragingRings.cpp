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

void AveragingRings::pushRun (const double* first, const double* second, int n) noexcept
{
    if (length < 1)
        return;

    // The sums and the position stay in registers for the run; the rings are not read back
    // except at a wrap, where the sums are worked out afresh from them.
    auto sum1 = sumFirst, sum2 = sumSecond;
    auto at = position;
    auto* ring1 = ringFirst.data();
    auto* ring2 = ringSecond.data();
    for (int i = 0; i < n; ++i)
    {
        sum1 += first[i] - ring1[at];
        sum2 += second[i] - ring2[at];
        ring1[at] = first[i];
        ring2[at] = second[i];
        if (++at >= length)
        {
            at = 0;
            sum1 = std::accumulate (ringFirst.begin(), ringFirst.end(), 0.0);
            sum2 = std::accumulate (ringSecond.begin(), ringSecond.end(), 0.0);
        }
    }
    sumFirst = sum1;
    sumSecond = sum2;
    position = at;
    filled = juce::jmin (filled + n, length);
}
