#pragma once

#include <juce_core/juce_core.h>

/** A span of time that starts when it is opened and lasts a fixed number of milliseconds, on
    JUCE's 32-bit millisecond counter. Differences are taken unsigned, so the answer stays right
    when the counter passes 2^31 (24.8 days of uptime) or wraps to 0 (49.7 days); a window that
    was never opened is closed, whatever the counter reads. Message thread. */
class MillisecondWindow
{
public:
    explicit MillisecondWindow (juce::uint32 lengthMsToUse) noexcept : lengthMs (lengthMsToUse) {}

    void open (juce::uint32 nowMs) noexcept
    {
        startMs = nowMs;
        isOpen = true;
    }

    void close() noexcept { isOpen = false; }

    /** True while less than the length has passed since open. A window found expired stays
        closed, so a counter that wraps all the way round never reopens it. */
    bool contains (juce::uint32 nowMs) noexcept
    {
        if (isOpen && nowMs - startMs >= lengthMs)
            isOpen = false;
        return isOpen;
    }

private:
    juce::uint32 lengthMs;
    juce::uint32 startMs = 0;
    bool isOpen = false;
};
