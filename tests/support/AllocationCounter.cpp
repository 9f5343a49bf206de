/*
 * Sends every allocation and free made on a thread with a live Scope through note(), which walks
 * the stack and adds the call to that thread's plug-in, excused or host count. The interposed C
 * allocator does this in a normal build, and replaced global operator new and delete do it under
 * AddressSanitizer. watchModule has to run before counting, and excuseFunctions after it, because
 * watchModule clears the excused ranges. The ranges are shared by all threads and written only
 * while nothing counts. The counts and kept stacks belong to each thread.
 */
#include "support/AllocationCounter.h"

#include "support/AddressSanitizer.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// glibc's own entry points, which the interposed functions forward to.
extern "C"
{
    // Forwarding to these internal glibc names rather than to malloc itself keeps the interposed
    // functions from calling themselves.
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
    // Up to 32 frames of only the first four plug-in stacks are kept, and excuseFunctions stops
    // adding ranges at sixteen.
    constexpr int maxFrames = 32;
    constexpr int maxKeptStacks = 4;
    constexpr int maxExcusedRanges = 16;

    // The range is half-open, and the default {0, 0} contains no address, so until watchModule
    // finds a module every call counts as host.
    struct Range { std::uintptr_t start = 0, end = 0; bool contains (std::uintptr_t a) const { return a >= start && a < end; } };

    // Set up before counting starts, read-only while counting.
    Range watched;
    std::string watchedPath;
    Range excused[maxExcusedRanges];
    int numExcused = 0;

    // Initial-exec TLS in the executable: touching it never allocates, even on a fresh thread.
    __thread bool counting = false;
    // These are thread-local, so counts(), reset() and describePluginStacks see only the calling
    // thread.
    __thread std::size_t pluginCount = 0, excusedCount = 0, hostCount = 0;
    __thread void* keptStacks[maxKeptStacks][maxFrames];
    __thread int keptDepths[maxKeptStacks];

    void note() noexcept
    {
        if (! counting)
            return;
        // With counting off, any allocation made by backtrace or by this function returns at once
        // from the nested note() instead of recursing.
        counting = false; // backtrace was warmed up by Scope, but never count ourselves
        void* frames[maxFrames];
        const auto depth = backtrace (frames, maxFrames);
        // Scanning from frames[0] outward finds the innermost frame that lies inside the watched
        // module.
        int innermost = -1;
        for (int i = 0; i < depth && innermost < 0; ++i)
            if (watched.contains ((std::uintptr_t) frames[i]))
                innermost = i;

        if (innermost < 0)
            ++hostCount;
        else
        {
            bool isExcused = false;
            for (int r = 0; r < numExcused; ++r)
                isExcused = isExcused || excused[r].contains ((std::uintptr_t) frames[innermost]);
            if (isExcused)
                ++excusedCount;
            else
            {
                // A fifth or later plug-in allocation is still counted, but its stack is not kept.
                if (pluginCount < (std::size_t) maxKeptStacks)
                {
                    std::memcpy (keptStacks[pluginCount], frames, sizeof (void*) * (size_t) depth);
                    keptDepths[pluginCount] = depth;
                }
                ++pluginCount;
            }
        }
        counting = true;
    }
}

#if ! HALVESSA_ADDRESS_SANITIZER
extern "C"
{
    void* malloc (size_t size)                     { note(); return __libc_malloc (size); }
    void* calloc (size_t n, size_t size)           { note(); return __libc_calloc (n, size); }
    void* realloc (void* p, size_t size)           { note(); return __libc_realloc (p, size); }
    void* memalign (size_t alignment, size_t size) { note(); return __libc_memalign (alignment, size); }
    void* aligned_alloc (size_t alignment, size_t size) { note(); return __libc_memalign (alignment, size); }

    int posix_memalign (void** out, size_t alignment, size_t size)
    {
        note();
        // The alignment must be a power of two and a multiple of the pointer size. With 8-byte
        // pointers, 24 passes 24 % 8 == 0 but fails 24 & 23 == 16, so the result is EINVAL.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        *out = __libc_memalign (alignment, size);
        // A null result for a size of zero counts as success.
        return *out != nullptr || size == 0 ? 0 : ENOMEM;
    }

    void free (void* p)
    {
        // A free in the audio path is as bad as an allocation: count it too.
        if (p != nullptr)
            note();
        __libc_free (p);
    }
}
#else
namespace
{
    void* counted (std::size_t size)
    {
        note();
        // A request for zero bytes asks for one, so a zero-size new still gets its own non-null
        // pointer.
        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }

    void countedFree (void* p) noexcept
    {
        if (p != nullptr)
            note();
        std::free (p);
    }
}

void* operator new (std::size_t size) { return counted (size); }
void* operator new[] (std::size_t size) { return counted (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms turn a failed allocation into nullptr instead of letting bad_alloc escape.
    try { return counted (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return counted (size); } catch (...) { return nullptr; }
}
void operator delete (void* p) noexcept { countedFree (p); }
void operator delete[] (void* p) noexcept { countedFree (p); }
void operator delete (void* p, std::size_t) noexcept { countedFree (p); }
void operator delete[] (void* p, std::size_t) noexcept { countedFree (p); }
#endif

namespace AllocationCounter
{
Scope::Scope()
{
    // The first backtrace call on a thread can allocate while glibc loads its unwinder. This runs
    // it once per thread before counting turns on.
    static thread_local const bool warmedUp = [] { void* frame[1]; return backtrace (frame, 1) >= 0; }();
    (void) warmedUp;
    counting = true;
}

Scope::~Scope() { counting = false; }

bool watchModule (const std::string& fileNameSuffix)
{
    // The lambda captures nothing, so it can convert to the C callback. The suffix goes in, and
    // the range and path come out, through the void* data argument.
    struct Search { const std::string* suffix; Range range; std::string path; } search { &fileNameSuffix, {}, {} };
    dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* data) {
        auto& s = *static_cast<Search*> (data);
        const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        // The name must end with the suffix. Shorter names are skipped, and returning 0 keeps the
        // search going.
        if (name.size() < s.suffix->size() || name.compare (name.size() - s.suffix->size(), s.suffix->size(), *s.suffix) != 0)
            return 0;
        for (int i = 0; i < info->dlpi_phnum; ++i)
            if (info->dlpi_phdr[i].p_type == PT_LOAD)
            {
                // Each loaded segment lies at the load base plus its p_vaddr, and the watched
                // range spans all of them.
                const auto start = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
                const auto end = start + info->dlpi_phdr[i].p_memsz;
                s.range.start = s.range.start == 0 ? start : std::min (s.range.start, (std::uintptr_t) start);
                s.range.end = std::max (s.range.end, (std::uintptr_t) end);
            }
        s.path = name;
        // Returning 1 stops the search at the first module that matches.
        return 1;
    }, &search);
    watched = search.range;
    watchedPath = search.path;
    // Ranges excused for an earlier module no longer apply.
    numExcused = 0;
    return watched.end > watched.start;
}

bool excuseFunctions (const std::string& nameContains)
{
    if (watchedPath.empty())
        return false;
    Dl_info info {};
    // dladdr on the module's first address gives its load base. nm prints addresses relative to
    // the file, so the base is added to them.
    if (dladdr ((void*) watched.start, &info) == 0)
        return false;
    const auto base = (std::uintptr_t) info.dli_fbase;

    const auto command = "nm -C -S --defined-only '" + watchedPath + "' 2>/dev/null";
    auto* pipe = popen (command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    const auto before = numExcused;
    char line[4096];
    // Matches beyond the sixteenth range are dropped without notice.
    while (fgets (line, sizeof (line), pipe) != nullptr && numExcused < maxExcusedRanges)
    {
        unsigned long address = 0, size = 0;
        char type = 0;
        int consumed = 0;
        // A line such as "0000000000001a40 0000000000000020 T foo::bar()" gives address 0x1a40,
        // size 0x20 and type T, and %n marks where the name starts. Only text symbols whose
        // demangled name contains the text are excused, here the range [base+0x1a40, base+0x1a60).
        if (std::sscanf (line, "%lx %lx %c %n", &address, &size, &type, &consumed) == 3
            && (type == 't' || type == 'T') && std::strstr (line + consumed, nameContains.c_str()) != nullptr)
            excused[numExcused++] = { base + address, base + address + size };
    }
    pclose (pipe);
    // This is true only if this call added at least one range.
    return numExcused > before;
}

Counts counts() { return { pluginCount, excusedCount, hostCount }; }

void reset()
{
    pluginCount = excusedCount = hostCount = 0;
}

std::string describePluginStacks()
{
    // Building the text allocates, so counting is paused and then put back as it was. That lets
    // this be called inside a Scope.
    const auto wasCounting = counting;
    counting = false;
    std::string text;
    // pluginCount can exceed the four stacks that were kept.
    for (std::size_t s = 0; s < std::min (pluginCount, (std::size_t) maxKeptStacks); ++s)
    {
        text += "\nallocation " + std::to_string (s + 1) + ":";
        for (int i = 0; i < keptDepths[s]; ++i)
        {
            Dl_info info {};
            char line[600];
            // An offset from the module base, rather than the raw address, is what addr2line
            // takes.
            if (dladdr (keptStacks[s][i], &info) != 0 && info.dli_fname != nullptr)
                std::snprintf (line, sizeof (line), "\n  %s+0x%lx %s", info.dli_fname,
                               (unsigned long) ((const char*) keptStacks[s][i] - (const char*) info.dli_fbase),
                               info.dli_sname != nullptr ? info.dli_sname : "");
            else
                std::snprintf (line, sizeof (line), "\n  ?");
            text += line;
        }
    }
    counting = wasCounting;
    return text;
}
}
