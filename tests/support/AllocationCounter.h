#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/** Counts heap allocations (and frees) made by the calling thread while counting is on, including
    those made inside a loaded plug-in's shared object: the test executable interposes malloc and
    its relatives, which a plug-in reaches whichever allocator entry point it calls (a replaced
    operator new would miss plug-ins that call malloc). Other threads are never counted.
    Under AddressSanitizer, which owns malloc, the executable replaces operator new and delete
    instead: C++ allocations of the test's own code and the product library count there.
    Link tests/support/AllocationCounter.cpp only into the test executables that use it.

    Each counted call is sorted by its stack: "plug-in" when a frame lies in the watched shared
    object (the built bundle) outside the excused address ranges, "excused" when the innermost such
    frame lies in an excused range, else "host" (the hosting code of the test itself). */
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

    struct Counts
    {
        std::size_t plugin = 0, excused = 0, host = 0;
        std::size_t total() const noexcept { return plugin + excused + host; }
    };

    /** The loaded shared object whose file name ends with the given text; false when none is loaded. */
    bool watchModule (const std::string& fileNameSuffix);

    /** Excuses the functions of the watched module whose demangled names contain the given text
        (read from its symbol table with nm); false when none was found. */
    bool excuseFunctions (const std::string& nameContains);

    /** This thread's counts since the last reset. */
    Counts counts();
    void reset();

    /** The stacks of the first few plug-in allocations, one module+offset line per frame
        (addr2line -f -C -e module offset names them). */
    std::string describePluginStacks();
}
