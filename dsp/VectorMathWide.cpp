// Compiled with -mavx2 (cmake/Product.cmake): see VectorMathWide.h. Nothing here but the calls
// and the moves, and no header that brings in functions shared with other files, so no AVX2
// code can stand in for code the rest of the library runs everywhere.
#include "dsp/VectorMathWide.h"

#if defined (__x86_64__) && defined (__AVX2__)
 #include <immintrin.h>
 #include <cstring>

namespace VectorMath::Wide
{
namespace
{
    using Quad = __m256d (*) (__m256d);

    /** Lanes past the end of an array are filled with 1, which every function takes quietly. */
    constexpr double padding = 1.0;
    constexpr int lanes = 4;
}

bool isBuilt() noexcept { return true; }

void map (void* function, const double* in, double* out, int n) noexcept
{
    const auto f = reinterpret_cast<Quad> (function);
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        _mm256_storeu_pd (out + i, f (_mm256_loadu_pd (in + i)));
    if (i < n)
    {
        alignas (32) double last[lanes] { padding, padding, padding, padding };
        std::memcpy (last, in + i, sizeof (double) * (size_t) (n - i));
        _mm256_store_pd (last, f (_mm256_load_pd (last)));
        std::memcpy (out + i, last, sizeof (double) * (size_t) (n - i));
    }
    _mm256_zeroupper(); // the caller's SSE code runs on at full speed
}
}
#else
namespace VectorMath::Wide
{
bool isBuilt() noexcept { return false; }
void map (void*, const double*, double*, int) noexcept {}
}
#endif
