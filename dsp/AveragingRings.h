#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Two equally long rings of recent values with running sums, sharing one write position: a
    moving average over a fixed window for two quantities at once. The running sums are
    recomputed exactly each time the position wraps, so rounding never accumulates. */
class AveragingRings
{
public:
    AveragingRings() = default;

    /** Sizes both rings (at least one entry) and clears them. Allocates: call from prepare. */
    void setLength (int newLength);

    /** Zeroes both rings, the position, the filled count and the sums. */
    void clear() noexcept;

    /** Audio thread. */
    void push (double first, double second) noexcept
    {
        if (length < 1)
            return;

        sumFirst += first - ringFirst[(size_t) position];
        sumSecond += second - ringSecond[(size_t) position];
        ringFirst[(size_t) position] = first;
        ringSecond[(size_t) position] = second;
        filled = juce::jmin (filled + 1, length);

        if (++position >= length)
        {
            position = 0;
            resum();
        }
    }

    /** Audio thread: push for each of n pairs in turn, with the same sums as a result. */
    void pushRun (const double* first, const double* second, int n) noexcept;

    /** Means over the values pushed so far (at most the window length). */
    double averageFirst() const noexcept  { return sumFirst / (double) juce::jmax (1, filled); }
    double averageSecond() const noexcept { return sumSecond / (double) juce::jmax (1, filled); }

    int getLength() const noexcept { return length; }
    int getFilledCount() const noexcept { return filled; }

private:
    void resum() noexcept;

    std::vector<double> ringFirst, ringSecond;
    int length = 0;
    int position = 0;
    int filled = 0;
    double sumFirst = 0.0, sumSecond = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AveragingRings)
};
