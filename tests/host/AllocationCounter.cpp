/*
 * Counts and records heap calls on the current thread by defining malloc, calloc, realloc,
 * memalign, aligned_alloc, posix_memalign and free in the executable, each of which passes its
 * return address to note and then forwards to glibc's own __libc_ function. All state is
 * thread-local, so each thread has its own flag, count and caller list. Scope switches recording
 * on and off, count and reset read and clear it, and callerModules turns the recorded addresses
 * into shared-object and symbol names afterwards. A Scope's destructor sets counting to false even
 * while an outer Scope is still alive.
 */
#include "host/AllocationCounter.h"

#include <dlfcn.h>
#include <malloc.h>

#include <array>
#include <cerrno>
#include <cstring>

// glibc's own entry points, which the interposed functions forward to.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
    constexpr std::size_t maxCallers = 16; // enough to tell who allocated, without allocating

    // Initial-exec TLS in the executable: reading it never allocates, even on a fresh thread.
    __thread bool counting = false;
    __thread std::size_t counted = 0;
    __thread std::array<void*, maxCallers> callers {};

    // The count keeps rising past maxCallers, but only the first maxCallers callers are kept:
    // after 20 counted calls, count() is 20 and callers holds the first 16.
    inline void note (void* caller) noexcept
    {
        if (! counting)
            return;
        if (counted < maxCallers)
            callers[counted] = caller;
        ++counted;
    }
}

extern "C"
{
    void* malloc (size_t size)
    {
        // The builtin gives the address in the code that called malloc, so dladdr can later name
        // the module that allocated rather than this file.
        note (__builtin_return_address (0));
        return __libc_malloc (size);
    }

    void* calloc (size_t n, size_t size)
    {
        note (__builtin_return_address (0));
        return __libc_calloc (n, size);
    }

    void* realloc (void* p, size_t size)
    {
        note (__builtin_return_address (0));
        return __libc_realloc (p, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        note (__builtin_return_address (0));
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        note (__builtin_return_address (0));
        // aligned_alloc is forwarded to memalign as well.
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** out, size_t alignment, size_t size)
    {
        note (__builtin_return_address (0));
        // The call is counted before the alignment is checked, so a rejected request still counts.
        // With 8-byte pointers, 24 passes the multiple test but 24 & 23 is 16, so it returns
        // EINVAL.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        *out = __libc_memalign (alignment, size);
        // A null result is success only when size is zero; any other null is ENOMEM.
        return *out != nullptr || size == 0 ? 0 : ENOMEM;
    }

    void free (void* p)
    {
        // A free in the audio path is as bad as an allocation: count it too.
        if (p != nullptr)
            note (__builtin_return_address (0));
        __libc_free (p);
    }
}

namespace AllocationCounter
{
Scope::Scope()  { counting = true; }
Scope::~Scope() { counting = false; }

std::size_t count() { return counted; }

void reset()
{
    counted = 0;
    callers.fill (nullptr);
}

std::vector<std::string> callerModules()
{
    // dladdr and building the strings may call malloc here, which would change counted and callers
    // while they are being read, so recording is paused and the earlier flag restored afterwards.
    const auto wasCounting = counting;
    counting = false;
    std::vector<std::string> modules;
    // counted can exceed maxCallers, so only the stored entries are read.
    for (std::size_t i = 0; i < std::min (counted, maxCallers); ++i)
    {
        Dl_info info {};
        // The symbol name is appended after a space when dladdr finds one; an unresolved address
        // becomes "?".
        if (dladdr (callers[i], &info) != 0 && info.dli_fname != nullptr)
            modules.emplace_back (std::string (info.dli_fname) + (info.dli_sname != nullptr ? std::string (" ") + info.dli_sname : std::string()));
        else
            modules.emplace_back ("?");
    }
    counting = wasCounting;
    return modules;
}
}
