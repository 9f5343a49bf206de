/*
 * Turns parameter values into text that does not depend on the locale. countDecimalPlaces finds
 * how many decimals a value needs. formatWithDecimals rounds the value and prints it in fixed
 * notation with std::to_chars. formatParameterValue prints six decimals and then strips trailing
 * zeros.
 */
#include "core/storage/PresetValueText.h"

#include <charconv>
#include <cmath>

namespace storage
{
namespace
{
    constexpr int maxDecimals = 6;
    constexpr double zeroThreshold = 1e-12;
    constexpr double relativeTolerance = 1e-6;
}

int countDecimalPlaces (double x)
{
    const auto a = std::abs (x);
    if (a < zeroThreshold)
        return 0;

    double p = 1.0;
    for (int i = 0; i <= maxDecimals; ++i, p *= 10.0)
    {
        const auto b = std::round (p * a);
        // A value of 12.3 fails at i=0, because 0.3 exceeds 1.23e-5, and returns 1 at i=1. The b
        // >= 1 check keeps a value such as 0.04 from passing at i=0, where it rounds to 0.
        if (b >= 1.0 && a * relativeTolerance >= std::abs (p * a - b) / p)
            return i;
    }
    return -1;
}

juce::String formatWithDecimals (double x, int d)
{
    jassert (d >= 0 && d <= maxDecimals);
    d = juce::jlimit (0, maxDecimals, d);

    const auto p = std::pow (10.0, d);
    auto y = std::round (p * x) / p;
    // Without this, -1e-7 at six decimals would round to -0.0 and print as "-0.000000"; the check
    // sets it to a plain 0.0.
    if (0.5 / p > std::abs (y))
        y = 0.0;

    // to_chars ignores the C locale, so a host running with a decimal comma still writes a point.
    char buffer[400] {};
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer) - 1, y, std::chars_format::fixed, d);
    if (result.ec != std::errc())
        return "0";
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

juce::String formatParameterValue (double x)
{
    auto text = formatWithDecimals (x, maxDecimals);
    // "12.500000" becomes "12.5", and "3.000000" becomes "3".
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text;
}
}
