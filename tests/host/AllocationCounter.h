#pragma once

#include <cstddef>
#include <string>
#include <vector>

/** Counts heap allocations made by the calling thread while counting is on, including those made
    inside a loaded plug-in's shared object: the test executable interposes malloc and its
    relatives (a replaced operator new would miss a plug-in that calls malloc or carries its own
    allocator entry points). Allocations on other threads are never counted. */
namespace AllocationCounter
{
    /** Counts this thread's allocations for the lifetime of the object. */
    struct Scope
    {
        Scope();
        ~Scope();
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;
    };

    /** Allocations counted on this thread since the last reset. */
    std::size_t count();
    void reset();

    /** The shared objects that called the allocator for the first few counted allocations
        (resolved after the fact, outside any counting scope). */
    std::vector<std::string> callerModules();
}
