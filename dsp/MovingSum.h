#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The sum and mean of the last values pushed, over a fixed window: a ring of the values and a
    running sum. A run of values moves the sum once, by the run's own sum less the sum of the
    values it overwrites; each time the ring wraps the sum is worked out afresh from the ring, so
    rounding never builds up. The mean is the run-wise sum's to about 1e-15 of its size. */
class MovingSum
{
public:
    MovingSum() = default;

    /** Sizes the ring (at least one entry) and clears it. Allocates: call from prepare. */
    void setLength (int newLength);

    /** Zeroes the ring, the position, the filled count and the sum. */
    void clear() noexcept;

    /** Audio thread. */
    void push (double value) noexcept { pushRun (&value, 1); }
    void pushRun (const double* values, int n) noexcept;

    /** Mean over the values pushed so far (at most the window length). */
    double average() const noexcept { return sum / (double) juce::jmax (1, filled); }

    int getLength() const noexcept { return length; }
    int getFilledCount() const noexcept { return filled; }

private:
    std::vector<double> ring;
    int length = 0;
    int position = 0;
    int filled = 0;
    double sum = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovingSum)
};
