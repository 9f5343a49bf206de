#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <vector>

/** Random names of 1 to maxLength characters from the alphabet, the same for a seed. With a
    separator, one name in four gets it and one more character, as a path of two parts. */
inline std::vector<juce::String> makeRandomNames (const juce::String& alphabet, int count, int maxLength, juce::int64 seed,
                                                  const char* separator = nullptr)
{
    juce::Random random (seed);
    std::vector<juce::String> names;
    for (int i = 0; i < count; ++i)
    {
        juce::String s;
        const auto length = 1 + random.nextInt (maxLength);
        for (int k = 0; k < length; ++k)
            s << alphabet[random.nextInt (alphabet.length())];
        if (separator != nullptr && random.nextInt (4) == 0)
            s << separator << alphabet[random.nextInt (alphabet.length())];
        names.push_back (s);
    }
    return names;
}

/** Checks that a three-way comparison (<0, 0, >0) of names is a strict weak order, so that
    sorting with it is well defined: antisymmetric, and a <= b <= c gives a <= c, strictly so
    when either step is strict. Cubic in the number of names. */
template <typename Compare>
::testing::AssertionResult isStrictWeakOrder (const std::vector<juce::String>& names, Compare compare)
{
    const auto sign = [] (int c) { return (c > 0) - (c < 0); };
    for (const auto& a : names)
    {
        if (compare (a, a) != 0)
            return ::testing::AssertionFailure() << "'" << a << "' differs from itself";
        for (const auto& b : names)
        {
            const auto ab = sign (compare (a, b));
            if (ab != -sign (compare (b, a)))
                return ::testing::AssertionFailure() << "not antisymmetric: '" << a << "' | '" << b << "'";
            if (ab > 0)
                continue;
            for (const auto& c : names)
            {
                const auto bc = sign (compare (b, c));
                if (bc > 0)
                    continue;
                if (sign (compare (a, c)) > ((ab < 0 || bc < 0) ? -1 : 0))
                    return ::testing::AssertionFailure() << "not transitive: '" << a << "' | '" << b << "' | '" << c << "'";
            }
        }
    }
    return ::testing::AssertionSuccess();
}
