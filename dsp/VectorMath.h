#pragma once

/** tanh, log2 and powers of ten over arrays of doubles, several at a time with the C library's own vector
    functions (glibc's libmvec, found at run time), one at a time with the ordinary ones where
    libmvec or the instruction set is missing.

    The vector functions are accurate to 4 units in the last place rather than to about 1, so a
    result may differ from the ordinary function's in the last bits of a double; by the time it
    reaches the output that is at most the last bit of a float. Each lane is worked out on its
    own: a value gives the same result wherever it sits in an array. No fused multiply-add is
    compiled here, whatever the processor.

    The implementation is chosen once, at the first call or at prepare(); tests and benchmarks
    may choose another. Every function may run on the audio thread and never allocates. */
namespace VectorMath
{
    enum class Kind
    {
        scalar, // std::tanh, std::log2, std::pow one value at a time
        sse2,   // libmvec, two values at a time (every x86-64)
        avx2    // libmvec, four values at a time, where the processor and the system have AVX2
    };

    /** Looks the vector library up (opens it, so not on the audio thread); later calls return
        at once. Call from any prepare that will lead to the functions below. */
    void prepare() noexcept;

    /** The fastest kind this machine offers. */
    Kind fastestAvailable() noexcept;
    /** The kind in use: the fastest available unless chosen otherwise. */
    Kind active() noexcept;
    /** For tests and benchmarks: use a kind from now on (one that is not available falls back to
        the next slower one). Returns the kind actually in use. */
    Kind use (Kind kind) noexcept;

    /** out[i] = tanh (in[i]) for i < n; in and out may be the same array. */
    void tanh (const double* in, double* out, int n) noexcept;
    /** out[i] = log2 (in[i]) for i < n; in and out may be the same array. */
    void log2 (const double* in, double* out, int n) noexcept;
    /** out[i] = pow (10, in[i]) for i < n; in and out may be the same array. */
    void tenToThe (const double* in, double* out, int n) noexcept;
    /** gains[i] = 10^(decibels[i] / 20) in single precision: the plain kind with the float
        power, the vector kinds with the double one rounded to float (the two differ by at most
        one unit of a float). */
    void decibelsToGains (const float* decibels, float* gains, int n) noexcept;
}
