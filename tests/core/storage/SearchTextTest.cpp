/*
 * Tests the text folding used for search, the splitting of a query into words, matching a word
 * against a name or tags, and the natural order of bank paths. foldForSearch lowers case, strips
 * accents, maps typographic punctuation and space variants to ASCII, and does not depend on the
 * locale. compareBankPaths must be a strict weak order that agrees with compareSplitPaths, and the
 * sorted results must agree exactly.
 */
#include <gtest/gtest.h>

#include "core/storage/SearchText.h"
#include "support/HangBound.h"
#include "support/TestHelpers.h"
#include "support/OrderProperties.h"
#include "support/SplitPathOrder.h"

#include <clocale>

using namespace storage;

namespace
{
using TestHelpers::utf8;

// Some single characters fold to two ASCII letters, so folded text can be longer than its input.
TEST (SearchFolding, LettersLoseCaseAndAccents)
{
    EXPECT_EQ (foldForSearch (utf8 ("\xc3\x86r\xc3\xb8sk\xc3\xb8" "bing \xe2\x80\x93 \xc5\x92uvre")), "aeroskobing - oeuvre");
    EXPECT_EQ (foldForSearch (utf8 ("\xc4\xb0STANBUL")), "istanbul");
    EXPECT_EQ (foldForSearch (utf8 ("Stra\xc3\x9f" "e")), "strasse");
    EXPECT_EQ (foldForSearch (utf8 ("\xc3\x97\xc3\xb7")), utf8 ("\xc3\x97\xc3\xb7")) << "signs in the table stay";
    EXPECT_EQ (foldForSearch (utf8 ("\xc5\xbf")), "s") << "long s";
}

// Quote, dash and space variants map to one ASCII character each, except the low single quote,
// which is left as it is.
TEST (SearchFolding, PunctuationBecomesAscii)
{
    EXPECT_EQ (foldForSearch (utf8 ("\xe2\x80\x98" "a\xe2\x80\x99\xe2\x80\x9b")), "'a''");
    EXPECT_EQ (foldForSearch (utf8 ("\xe2\x80\x9a")), utf8 ("\xe2\x80\x9a")) << "the low single quote stays";
    EXPECT_EQ (foldForSearch (utf8 ("\xe2\x80\x9c\xe2\x80\x9d\xe2\x80\x9e")), "\"\"\"");
    EXPECT_EQ (foldForSearch (utf8 ("\xe2\x80\x90\xe2\x80\x95\xe2\x88\x92")), "---");
    EXPECT_EQ (foldForSearch (utf8 ("a\xc2\xa0" "b\xe2\x80\x87" "c\xe2\x80\xaf" "d")), "a b c d");
}

TEST (SearchFolding, OtherScriptsAreLoweredAndAstralCharactersKept)
{
    EXPECT_EQ (foldForSearch (utf8 ("\xce\x9b\xd0\x96")), utf8 ("\xce\xbb\xd0\xb6")); // Greek Lambda, Cyrillic Zhe
    EXPECT_EQ (foldForSearch (utf8 ("\xf0\x90\x90\x80")), utf8 ("\xf0\x90\x90\x80")); // Deseret capital stays
}

// Folds 1,048,576 copies of a two-byte character in one call. Every copy must fold to "a" within
// the bound, so the folding has to stay linear in the length.
TEST (SearchFolding, FoldsAMegabyteAtOnce)
{
    // A description written by another tool may be that long; the index folds it on every pass.
    constexpr int mebibyte = 1 << 20;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto folded = foldForSearch (juce::String::repeatedString (utf8 ("\xc3\x84"), mebibyte));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, HangBound::ms (1000.0)) << "it took seconds";
    EXPECT_EQ (folded, juce::String::repeatedString ("a", mebibyte));
}

// The current locale name is copied into a std::string before the next setlocale call can
// overwrite the buffer it points to. It is restored afterwards so later tests run in the host's
// locale.
TEST (SearchFolding, DoesNotDependOnTheHostsLocale)
{
    const auto text = utf8 ("\xce\x9b\xc4\xb0I\xd0\x96\xc3\x89");
    const std::string previous = std::setlocale (LC_ALL, nullptr);
    std::setlocale (LC_ALL, "C");
    const auto inC = foldForSearch (text);
    std::setlocale (LC_ALL, "C.UTF-8");
    const auto inUtf8 = foldForSearch (text);
    std::setlocale (LC_ALL, previous.c_str());
    EXPECT_EQ (inC, inUtf8);
    EXPECT_EQ (inC, utf8 ("\xce\xbbii\xd0\xb6" "e"));
}

// Splits at spaces, tabs, CR and LF and folds each word. Input of white space only gives an empty
// array.
TEST (SearchWords, SplitAtWhiteSpaceAfterFolding)
{
    EXPECT_EQ (splitSearchWords ("  Warm\tBASS \r\n"), juce::StringArray ({ "warm", "bass" }));
    EXPECT_TRUE (splitSearchWords (" \t ").isEmpty());
}

// An empty word matches anything, and a plain word matches a substring of the name. A word
// starting with '#' searches only the tags. A lone "#" matches any preset with at least one tag,
// "#ar" matches part of "warm", and "#lead" does not match the name.
TEST (SearchWords, TagWordsNeedATag)
{
    const juce::StringArray tags { "warm", "bass" };
    EXPECT_TRUE (matchesSearchWord ("", "x", {}));
    EXPECT_TRUE (matchesSearchWord ("ea", "lead", {}));
    EXPECT_FALSE (matchesSearchWord ("eb", "lead", tags));
    EXPECT_TRUE (matchesSearchWord ("#", "lead", tags));
    EXPECT_FALSE (matchesSearchWord ("#", "lead", {}));
    EXPECT_TRUE (matchesSearchWord ("#ar", "lead", tags));
    EXPECT_FALSE (matchesSearchWord ("#lead", "lead", tags));
}

// Paths are compared one folder at a time, so "A" sorts before "A/b". Runs of digits compare by
// value, so x9 comes before x10, and letter case is ignored, so "Warm" equals "warm".
TEST (BankOrder, NaturalOrderFolderByFolder)
{
    EXPECT_LT (compareBankPaths ("A/x2", "A/x10"), 0);
    EXPECT_LT (compareBankPaths ("A", "A/b"), 0);
    EXPECT_GT (compareBankPaths ("b", "A"), 0);
    EXPECT_EQ (compareBankPaths ("Warm", "warm"), 0);
    EXPECT_LT (compareBankPaths ("A/z", "B/a"), 0);
    EXPECT_LT (compareBankPaths ("x9", "x10"), 0);
    EXPECT_LT (compareBankPaths ("A/x", "A/x/y"), 0);
}

TEST (BankOrder, TheComparatorIsAStrictWeakOrder)
{
    // Random names from an alphabet that mixes digits, zeros, spaces, case and punctuation,
    // the inputs where natural orders usually lose transitivity.
    const auto names = makeRandomNames ("0012 aAbB.-_9", 120, 6, 99, "/");
    EXPECT_TRUE (isStrictWeakOrder (names, [] (const auto& a, const auto& b) { return storage::compareBankPaths (a, b); }));
}

// make is a plain function pointer, so each capture-less lambda in the instantiation converts to
// it.
struct PathSet
{
    const char* name;
    std::vector<juce::String> (*make)();
};

void PrintTo (const PathSet& set, std::ostream* os) { *os << set.name; }

class BankPathOrder : public ::testing::TestWithParam<PathSet> {};

// Only the signs of the two comparisons are compared, since their magnitudes may differ.
TEST_P (BankPathOrder, IsTheOrderOfPathsSplitIntoParts)
{
    const auto paths = GetParam().make();
    const auto sign = [] (int c) { return (c > 0) - (c < 0); };
    for (const auto& a : paths)
        for (const auto& b : paths)
            ASSERT_EQ (sign (compareBankPaths (a, b)), sign (compareSplitPaths (a, b))) << "'" << a << "' | '" << b << "'";

    // As the browser sorts its folders: names equal in that order keep a fixed one.
    const auto sorted = [&paths] (auto compare)
    {
        auto copy = paths;
        std::sort (copy.begin(), copy.end(), [&compare] (const juce::String& a, const juce::String& b)
        {
            const auto order = compare (a, b);
            // Ties in the order are broken by the case-sensitive String compare. Names equal under
            // compareBankPaths then get one fixed order, and the two sorted copies can be required
            // to match exactly.
            return order != 0 ? order < 0 : a.compare (b) < 0;
        });
        return copy;
    };
    EXPECT_EQ (sorted (compareBankPaths), sorted (compareSplitPaths));
}

INSTANTIATE_TEST_SUITE_P (
    Sets, BankPathOrder,
    ::testing::Values (PathSet { "NamesFromOutside", [] { return makeRandomNames ("0012 aAbB.-_9", 120, 6, 99, "/"); } },
                       PathSet { "SharedLeadingParts", [] { return makeRandomPaths (trickyPathParts(), 160, 5, 7); } },
                       PathSet { "FullPaths", [] { return makeRandomPaths (trickyPathParts(), 160, 5, 8, "/home/u/Presets/"); } },
                       PathSet { "AChainAndItsBranches", [] { return makeChainWithBranches (40); } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
}
