// Built by tests/tools/vector_math_compilers.sh with each C++ compiler the machine has, from the
// product's own dsp/VectorMath*.cpp and the flags the build gives them: every kind this machine
// runs must give what the plain functions give. The product is built with one compiler; how a
// vector is handed to glibc's vector library is up to the compiler, and clang once handed the
// four-lane ones over on the stack, so that every power of ten came out as 10^10.
#include "dsp/VectorMath.h"

#include <cmath>
#include <cstdio>
#include <vector>

int main()
{
    using Kind = VectorMath::Kind;
    std::vector<double> arguments;
    for (int i = -400; i <= 400; ++i)
        arguments.push_back (i / 37.0); // odd in count: each kind's last, partly filled vector too

    // Within a relative 1e-12: the vector functions promise 4 units in the last place (about
    // 1e-15); a value handed over wrongly is off by far more.
    constexpr double tolerance = 1.0e-12;
    const auto near = [] (double a, double b) { return std::abs (a - b) <= tolerance * std::abs (b); };

    int failures = 0;
    for (auto wanted : { Kind::scalar, Kind::sse2, Kind::avx2 })
    {
        const auto kind = VectorMath::use (wanted);
        if (kind != wanted)
            continue; // not on this machine
        std::vector<double> tanhs (arguments.size()), logs (arguments.size()), powers (arguments.size()), magnitudes;
        for (auto x : arguments)
            magnitudes.push_back (std::abs (x) + 1.0e-3);
        VectorMath::tanh (arguments.data(), tanhs.data(), (int) arguments.size());
        VectorMath::log2 (magnitudes.data(), logs.data(), (int) magnitudes.size());
        VectorMath::tenToThe (arguments.data(), powers.data(), (int) arguments.size());
        for (size_t i = 0; i < arguments.size(); ++i)
        {
            const auto x = arguments[i];
            if (! near (tanhs[i], std::tanh (x)) || ! near (logs[i], std::log2 (magnitudes[i]))
                || ! near (powers[i], std::pow (10.0, x)))
            {
                if (++failures <= 5)
                    std::printf ("kind %d, argument %g: tanh %.17g (%.17g), log2 %.17g (%.17g), 10^x %.17g (%.17g)\n",
                                 (int) kind, x, tanhs[i], std::tanh (x), logs[i], std::log2 (magnitudes[i]),
                                 powers[i], std::pow (10.0, x));
            }
        }
        std::printf ("kind %d checked\n", (int) kind);
    }
    std::printf ("%d mismatches\n", failures);
    return failures == 0 ? 0 : 1;
}
