#include "dsp/VectorMath.h"
#include "dsp/VectorMathWide.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#if defined (__x86_64__) && defined (__GLIBC__)
 #include <dlfcn.h>
 #include <immintrin.h>
 #define HALVESSA_LIBMVEC 1
#else
 #define HALVESSA_LIBMVEC 0
#endif

namespace VectorMath
{
namespace
{
    std::atomic<Kind> chosen { Kind::scalar };

   #if HALVESSA_LIBMVEC
    // Entry points of glibc's vector library by their vector-ABI names (glibc 2.35 and later):
    // 'b' takes two doubles in an SSE register, 'd' four in an AVX2 register. The four-lane
    // ones are called from VectorMathWide.cpp, which alone is compiled for AVX2.
    using Pair = __m128d (*) (__m128d);
    using Quad = void*; // called through VectorMathWide.cpp only

    struct Library
    {
        Pair tanh2 = nullptr, log2_2 = nullptr, exp10_2 = nullptr;
        Quad tanh4 = nullptr, log2_4 = nullptr, exp10_4 = nullptr;
        bool avx2 = false;
    };

    Library open() noexcept
    {
        Library library;
        // Opened once for the life of the process and never closed: the functions must stay
        // wherever a plug-in instance may still call them.
        auto* handle = dlopen ("libmvec.so.1", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return library;

        const auto find = [handle] (const char* name) { return dlsym (handle, name); };
        library.tanh2 = reinterpret_cast<Pair> (find ("_ZGVbN2v_tanh"));
        library.log2_2 = reinterpret_cast<Pair> (find ("_ZGVbN2v_log2"));
        library.tanh4 = find ("_ZGVdN4v_tanh");
        library.log2_4 = find ("_ZGVdN4v_log2");
        library.exp10_2 = reinterpret_cast<Pair> (find ("_ZGVbN2v_exp10"));
        library.exp10_4 = find ("_ZGVdN4v_exp10");

        __builtin_cpu_init();
        // The CPU test covers the system's saving of the wide registers as well.
        library.avx2 = Wide::isBuilt() && __builtin_cpu_supports ("avx2") != 0 && library.tanh4 != nullptr && library.log2_4 != nullptr
                    && library.exp10_4 != nullptr;
        if (library.tanh2 == nullptr || library.log2_2 == nullptr || library.exp10_2 == nullptr)
            library = {};
        return library;
    }

    const Library& library() noexcept
    {
        static const Library opened = open();
        return opened;
    }

    /** Lanes past the end of an array are filled with 1, which every function takes quietly. */
    constexpr double padding = 1.0;

    void mapPairs (Pair f, const double* in, double* out, int n) noexcept
    {
        int i = 0;
        for (; i + 2 <= n; i += 2)
            _mm_storeu_pd (out + i, f (_mm_loadu_pd (in + i)));
        if (i < n)
        {
            alignas (16) double last[2] { in[i], padding };
            _mm_store_pd (last, f (_mm_load_pd (last)));
            out[i] = last[0];
        }
    }

   #endif

    Kind fastestOf (Kind wanted) noexcept
    {
       #if HALVESSA_LIBMVEC
        const auto& l = library();
        if (wanted == Kind::avx2 && ! l.avx2)
            wanted = Kind::sse2;
        if (wanted == Kind::sse2 && l.tanh2 == nullptr)
            wanted = Kind::scalar;
        return wanted;
       #else
        (void) wanted;
        return Kind::scalar;
       #endif
    }

    struct Chooser
    {
        Chooser() noexcept { chosen.store (fastestOf (Kind::avx2)); }
    };

    void chooseOnce() noexcept
    {
        static const Chooser once;
    }
}

void prepare() noexcept
{
    chooseOnce();
}

Kind fastestAvailable() noexcept
{
    return fastestOf (Kind::avx2);
}

Kind active() noexcept
{
    chooseOnce();
    return chosen.load (std::memory_order_relaxed);
}

Kind use (Kind kind) noexcept
{
    chooseOnce();
    chosen.store (fastestOf (kind));
    return chosen.load();
}

void tanh (const double* in, double* out, int n) noexcept
{
   #if HALVESSA_LIBMVEC
    const auto kind = active();
    if (kind == Kind::avx2)
        return Wide::map (library().tanh4, in, out, n);
    if (kind == Kind::sse2)
        return mapPairs (library().tanh2, in, out, n);
   #endif
    for (int i = 0; i < n; ++i)
        out[i] = std::tanh (in[i]);
}

void log2 (const double* in, double* out, int n) noexcept
{
   #if HALVESSA_LIBMVEC
    const auto kind = active();
    if (kind == Kind::avx2)
        return Wide::map (library().log2_4, in, out, n);
    if (kind == Kind::sse2)
        return mapPairs (library().log2_2, in, out, n);
   #endif
    for (int i = 0; i < n; ++i)
        out[i] = std::log2 (in[i]);
}

void tenToThe (const double* in, double* out, int n) noexcept
{
   #if HALVESSA_LIBMVEC
    const auto kind = active();
    // exp10 rather than pow with a base of 10: one argument and less work, to the same accuracy.
    if (kind == Kind::avx2)
        return Wide::map (library().exp10_4, in, out, n);
    if (kind == Kind::sse2)
        return mapPairs (library().exp10_2, in, out, n);
   #endif
    for (int i = 0; i < n; ++i)
        out[i] = std::pow (10.0, in[i]);
}

void decibelsToGains (const float* decibels, float* gains, int n) noexcept
{
    constexpr float decibelsPerDecade = 20.0f;
    if (active() == Kind::scalar)
    {
        for (int i = 0; i < n; ++i)
            gains[i] = std::pow (10.0f, decibels[i] / decibelsPerDecade);
        return;
    }

    constexpr int batch = 64;
    double powers[batch];
    for (int start = 0; start < n; start += batch)
    {
        const auto count = std::min (batch, n - start);
        for (int i = 0; i < count; ++i)
            powers[i] = (double) (decibels[start + i] / decibelsPerDecade);
        tenToThe (powers, powers, count);
        for (int i = 0; i < count; ++i)
            gains[start + i] = (float) powers[i];
    }
}
}
