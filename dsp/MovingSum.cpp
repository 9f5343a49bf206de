/*
 * Keeps a ring of the last length values and their running sum. pushRun writes each run in
 * contiguous pieces that stop at the ring's end, and rebuilds the sum from the whole ring whenever
 * the write position wraps.
 */
#include "dsp/MovingSum.h"

#include <cstring>

namespace
{
    /** Four partial sums side by side, so the additions need not wait for one another. */
    double sumOf (const double* v, int n) noexcept
    {
        // A tail shorter than four goes to lane 0, so the total can differ in its last bits from a
        // plain left-to-right sum.
        double s[4] {};
        int i = 0;
        for (; i + 4 <= n; i += 4)
            for (int lane = 0; lane < 4; ++lane)
                s[lane] += v[i + lane];
        for (; i < n; ++i)
            s[0] += v[i];
        return (s[0] + s[1]) + (s[2] + s[3]);
    }
}

void MovingSum::setLength (int newLength)
{
    jassert (newLength >= 1);
    length = juce::jmax (1, newLength);
    ring.assign ((size_t) length, 0.0);
    clear();
}

void MovingSum::clear() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0);
    position = 0;
    filled = 0;
    sum = 0.0;
}

void MovingSum::pushRun (const double* values, int n) noexcept
{
    if (length < 1)
        return;

    while (n > 0)
    {
        // Splits the run at the ring's end. With length 5, position 3 and 4 values, slots 3–4 take
        // two, the wrap rebuilds the sum, then slots 0–1 take two.
        const auto m = juce::jmin (n, length - position);
        auto* slot = ring.data() + position;
        sum += sumOf (values, m) - sumOf (slot, m);
        std::memcpy (slot, values, sizeof (double) * (size_t) m);
        // The filled count stops at length, so average divides by at most the window.
        filled = juce::jmin (filled + m, length);
        values += m;
        n -= m;

        if ((position += m) >= length)
        {
            position = 0;
            sum = sumOf (ring.data(), length);
        }
    }
}
