#pragma once

#include <cstddef>

/** The inner loop of HalfBandStage: the symmetric sums of a half-band FIR for a run of
    consecutive outputs. Each output adds (older + newer) * tap from the outermost tap inwards,
    starting from zero, the order JUCE's equiripple stage uses, so the results match JUCE's to the
    bit. Several outputs are summed side by side in vector registers; every lane does exactly what
    a lone double would, so the width changes no rounding (and no fused multiply-add is used). */
namespace HalfBandSums
{
    /** True when the processor and the system allow the 4-wide registers. */
    bool wideRegistersAvailable() noexcept;

    /** Writes to out[i * outStride], for i < numOutputs, the sum over t < numTaps of
        (line[i + t] + line[i + span - t]) * taps[t]. `wide` chooses 4-wide registers, which
        only a processor with wideRegistersAvailable() may run. */
    void compute (const double* line, const double* taps, size_t numTaps, size_t span,
                  double* out, size_t outStride, size_t numOutputs, bool wide) noexcept;
}
