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

/** Paths of 0 to maxParts parts drawn from the given parts (empty ones too, which make
    leading, doubled and trailing separators), '/' separated, each behind the prefix; the same
    for a seed. Drawn from a few parts, many paths share their leading parts, as the folders
    of a bank do. */
inline std::vector<juce::String> makeRandomPaths (const juce::StringArray& parts, int count, int maxParts, juce::int64 seed,
                                                  const juce::String& prefix = {})
{
    juce::Random random (seed);
    std::vector<juce::String> paths;
    for (int i = 0; i < count; ++i)
    {
        juce::StringArray chosen;
        for (int n = random.nextInt (maxParts + 1); --n >= 0;)
            chosen.add (parts[random.nextInt (parts.size())]);
        paths.push_back (prefix + chosen.joinIntoString ("/"));
    }
    return paths;
}

/** Parts where natural orders of paths go wrong: digit runs with and without leading zeros,
    runs of spaces, case, letters beyond ASCII, dots, a tilde, and the empty part. */
inline juce::StringArray trickyPathParts()
{
    return { "", "a", "A", "a1", "a01", "a10", "a9", "a 1", "a  1", " a", "a ", "1", "01", "10", "9", "b", "B", "x y",
             "~", ".", "a.b", juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")), juce::String (juce::CharPointer_UTF8 ("\xc3\x89")) };
}

/** A chain of folders nested depth deep below the prefix ("d", "d/d", ...), with branches beside
    it at a few levels that differ from it by a digit, a space, case or an empty part. */
inline std::vector<juce::String> makeChainWithBranches (int depth, const juce::String& prefix = {})
{
    std::vector<juce::String> paths;
    juce::String path;
    for (int level = 0; level < depth; ++level)
    {
        path << (level == 0 ? "d" : "/d");
        paths.push_back (prefix + path);
        if (level % 7 == 3)
            for (const auto* branch : { "/d10", "/d9", "/D", "/d ", "/", "//d", "/d01" })
                paths.push_back (prefix + path + branch);
    }
    return paths;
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
