/*
 * Reads numbers from untrusted text without integer overflow. Doubles are read by JUCE after any
 * exponent longer than six significant digits is replaced by six nines. Integers are accumulated
 * as unsigned 64-bit values and saturate at the type's limits.
 */
#include "core/SafeNumberText.h"

#include <limits>

namespace SafeNumberText
{
namespace
{
    // Any exponent beyond a few hundred already gives infinity or zero; six digits keep JUCE's
    // int accumulation far from overflow.
    constexpr int maxExponentDigits = 6;

    /** The text with the exponent's digits, if over-long, replaced by a saturated run. */
    juce::String clampExponent (const juce::String& text)
    {
        // p skips leading blanks, while start stays at the beginning, so the offsets taken below
        // index the original text.
        auto p = text.getCharPointer().findEndOfWhitespace();
        auto start = text.getCharPointer();
        if (*p == '-' || *p == '+')
            ++p;
        bool sawMantissaDigit = false;
        while (p.isDigit() || *p == '.')
        {
            sawMantissaDigit = sawMantissaDigit || p.isDigit();
            ++p;
        }
        // Text with no mantissa digit or no exponent, such as ".e5" or "12", is returned
        // unchanged.
        if (! sawMantissaDigit || (*p != 'e' && *p != 'E'))
            return text;

        ++p;
        if (*p == '-' || *p == '+')
            ++p;
        // Leading zeros of the exponent are not counted, so "1e0000005" has one exponent digit.
        while (*p == '0')
            ++p;
        const auto digitsStart = (int) (p - start);
        int digits = 0;
        while (p.isDigit())
        {
            ++p;
            ++digits;
        }
        if (digits <= maxExponentDigits)
            return text;

        const auto digitsEnd = (int) (p - start);
        // For example, "1e12345678" becomes "1e999999", which reads as infinity, and "1e-12345678"
        // becomes "1e-999999", which reads as zero.
        return text.substring (0, digitsStart) + juce::String::repeatedString ("9", maxExponentDigits) + text.substring (digitsEnd);
    }
}

double readDouble (const juce::String& text)
{
    return clampExponent (text).getDoubleValue();
}

juce::int64 readInt64 (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    constexpr auto limit = std::numeric_limits<juce::int64>::max();
    juce::uint64 magnitude = 0;
    while (p.isDigit())
    {
        const auto digit = (juce::uint64) (p.getAndAdvance() - '0');
        // Checks before accumulating that magnitude * 10 + digit stays within int64 max. Otherwise
        // it returns the limit for the sign.
        if (magnitude > ((juce::uint64) limit - digit) / 10)
            return negative ? std::numeric_limits<juce::int64>::min() : limit;
        magnitude = magnitude * 10 + digit;
    }
    return negative ? -(juce::int64) magnitude : (juce::int64) magnitude;
}

int readInt (const juce::String& text)
{
    // Clamps the 64-bit result into int range, so "99999999999" gives INT_MAX.
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(), readInt64 (text));
}
}
