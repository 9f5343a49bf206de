#include <gtest/gtest.h>

#include "bank/BankIndex.h"
#include "support/OrderProperties.h"

#include <vector>

namespace
{
int sign (int c) { return (c > 0) - (c < 0); }

TEST (IndexOrder, NumbersSortByValueFolderByFolder)
{
    // Leading zeros compare digit by digit, as in a decimal fraction.
    const juce::StringArray sorted { "/b/A/x2", "/b/A/x10", "/b/B/y", "/b/Bass 010", "/b/Bass 9", "/b/bass 10" };
    for (int i = 0; i + 1 < sorted.size(); ++i)
        EXPECT_LT (compareIndexPaths (sorted[i], sorted[i + 1]), 0) << sorted[i] << " | " << sorted[i + 1];
}

TEST (IndexOrder, NamesThatDifferOnlyInCaseOrSpacingAreStillTwoFiles)
{
    for (const auto& [a, b] : std::vector<std::pair<const char*, const char*>> { { "Warm", "warm" }, { "a  b", "a b" }, { " a", "a" } })
    {
        EXPECT_NE (compareIndexPaths (a, b), 0) << a << " | " << b;
        EXPECT_EQ (sign (compareIndexPaths (a, b)), -sign (compareIndexPaths (b, a)));
    }
}

TEST (IndexOrder, IsAStrictTotalOrderOverNamesFromOutside)
{
    // Names mix digits, leading zeros, runs of spaces, case and separators: the inputs where
    // natural orders lose transitivity, and sorting with them is undefined.
    const auto names = makeRandomNames ("000119  aAbBzZ/.-_", 110, 7, 2024);
    EXPECT_TRUE (isStrictWeakOrder (names, compareIndexPaths));
    for (const auto& a : names)
        for (const auto& b : names)
            ASSERT_EQ (compareIndexPaths (a, b) == 0, a == b) << "'" << a << "' | '" << b << "': two files are never one";
}

/** The order as first written: the whole paths in natural order, then code point by code point. */
int compareWholePaths (const juce::String& a, const juce::String& b)
{
    const auto natural = a.compareNatural (b, false);
    return natural != 0 ? natural : a.compare (b);
}

struct PathSet
{
    const char* name;
    std::vector<juce::String> (*make)();
};

void PrintTo (const PathSet& set, std::ostream* os) { *os << set.name; }

class IndexPathOrder : public ::testing::TestWithParam<PathSet> {};

TEST_P (IndexPathOrder, IsTheNaturalOrderOfTheWholePaths)
{
    const auto paths = GetParam().make();
    for (const auto& a : paths)
        for (const auto& b : paths)
            ASSERT_EQ (sign (compareIndexPaths (a, b)), sign (compareWholePaths (a, b))) << "'" << a << "' | '" << b << "'";
}

INSTANTIATE_TEST_SUITE_P (
    Sets, IndexPathOrder,
    ::testing::Values (PathSet { "NamesFromOutside", [] { return makeRandomNames ("000119  aAbBzZ/.-_", 110, 7, 2024); } },
                       PathSet { "SharedLeadingParts", [] { return makeRandomPaths (trickyPathParts(), 160, 5, 11); } },
                       PathSet { "FullPaths", [] { return makeRandomPaths (trickyPathParts(), 160, 5, 12, "/home/u/Presets/"); } },
                       PathSet { "AChainAndItsBranches", [] { return makeChainWithBranches (40, "/home/u/Presets/"); } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
}
