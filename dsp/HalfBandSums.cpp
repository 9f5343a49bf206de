#include "dsp/HalfBandSums.h"

#include <cstring>

namespace
{
    /** Eight independent sums keep the adder busy instead of waiting on one chain of additions,
        while their accumulators still fit in registers (more spilled and ran slower). */
    constexpr size_t outputsPerGroup = 8;

    /** One output alone, for the end of a run that does not fill a group. */
    inline double sumOne (const double* window, const double* taps, size_t numTaps, size_t span) noexcept
    {
        auto sum = 0.0;
        for (size_t t = 0; t < numTaps; ++t)
            sum += (window[t] + window[span - t]) * taps[t];
        return sum;
    }

    constexpr size_t baselineLanes = 2; // SSE2, which every x86-64 has
    constexpr size_t wideLanes = 4;     // AVX; FMA stays off so nothing is fused
    using BaselineVector = double __attribute__ ((vector_size (baselineLanes * sizeof (double))));
    using WideVector = double __attribute__ ((vector_size (wideLanes * sizeof (double))));

    /** The sums of one group of outputs, lanesPerVector outputs to a register. Inlined into
        each caller so it compiles for the caller's instruction set. */
    template <typename Vector, size_t lanesPerVector>
    __attribute__ ((always_inline)) inline void sumGroup (const double* window, const double* taps, size_t numTaps,
                                                          size_t span, double* out, size_t outStride) noexcept
    {
        constexpr size_t vectorsPerGroup = outputsPerGroup / lanesPerVector;
        Vector sums[vectorsPerGroup] = {};

        for (size_t t = 0; t < numTaps; ++t)
        {
            Vector tap;
            for (size_t lane = 0; lane < lanesPerVector; ++lane)
                tap[lane] = taps[t];
            const auto* older = window + t;
            const auto* newer = window + span - t;

            for (size_t v = 0; v < vectorsPerGroup; ++v)
            {
                Vector a, b;
                std::memcpy (&a, older + v * lanesPerVector, sizeof (a));
                std::memcpy (&b, newer + v * lanesPerVector, sizeof (b));
                sums[v] += (a + b) * tap;
            }
        }

        for (size_t v = 0; v < vectorsPerGroup; ++v)
            for (size_t lane = 0; lane < lanesPerVector; ++lane)
                out[(v * lanesPerVector + lane) * outStride] = sums[v][lane];
    }

    template <typename Vector, size_t lanesPerVector>
    __attribute__ ((always_inline)) inline void computeWith (const double* line, const double* taps, size_t numTaps, size_t span,
                                                             double* out, size_t outStride, size_t numOutputs) noexcept
    {
        size_t i = 0;
        for (; i + outputsPerGroup <= numOutputs; i += outputsPerGroup)
            sumGroup<Vector, lanesPerVector> (line + i, taps, numTaps, span, out + i * outStride, outStride);
        for (; i < numOutputs; ++i)
            out[i * outStride] = sumOne (line + i, taps, numTaps, span);
    }

    void computeBaseline (const double* line, const double* taps, size_t numTaps, size_t span,
                          double* out, size_t outStride, size_t numOutputs) noexcept
    {
        computeWith<BaselineVector, baselineLanes> (line, taps, numTaps, span, out, outStride, numOutputs);
    }

   #if defined (__x86_64__) || defined (__i386__)
    __attribute__ ((target ("avx")))
   #endif
    void computeWide (const double* line, const double* taps, size_t numTaps, size_t span,
                      double* out, size_t outStride, size_t numOutputs) noexcept
    {
        computeWith<WideVector, wideLanes> (line, taps, numTaps, span, out, outStride, numOutputs);
    }
}

bool HalfBandSums::wideRegistersAvailable() noexcept
{
   #if defined (__x86_64__) || defined (__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx") != 0; // checks that the system saves the registers too
   #else
    return false;
   #endif
}

void HalfBandSums::compute (const double* line, const double* taps, size_t numTaps, size_t span,
                            double* out, size_t outStride, size_t numOutputs, bool wide) noexcept
{
    if (wide)
        computeWide (line, taps, numTaps, span, out, outStride, numOutputs);
    else
        computeBaseline (line, taps, numTaps, span, out, outStride, numOutputs);
}
