#pragma once

#include <atomic>

/** Counts heap allocations of this test executable (its global operator new is replaced) while
    a ScopedCount is alive. */
namespace AllocationCounter
{
    long count() noexcept;

    struct ScopedCount
    {
        ScopedCount() noexcept;
        ~ScopedCount() noexcept;
    };
}
