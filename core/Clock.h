#pragma once

#include <juce_core/juce_core.h>

/** The millisecond clock the processor and the signal path read (block times, idle tests, drift
    timing). Production reads JUCE's millisecond counter; tests install a source of their own so
    that time-dependent behaviour is repeatable. */
namespace Clock
{
    using Source = juce::uint32 (*)();

    /** Current time in milliseconds from the installed source. Callable from any thread. */
    juce::uint32 getMillisecondCounter() noexcept;

    /** Installs a source (nullptr restores JUCE's counter). For tests and tools only. */
    void setSource (Source source) noexcept;
}
