#pragma once

#include <juce_core/juce_core.h>

/** The random numbers the signal path draws its slow drifts from. Production keeps one
    juce::Random per thread, seeded randomly on its first use there; tests install a source of
    their own so that drifting output can be frozen and compared bit for bit. */
namespace RandomSource
{
    /** Returns a value in [0, range). range must be positive. */
    using Source = int (*) (int range);

    /** Next value in [0, range) from the installed source. Callable from any thread, lock-free. */
    int nextInt (int range) noexcept;

    /** Installs a source (nullptr restores the per-thread generators). For tests and tools only. */
    void setSource (Source source) noexcept;
}
