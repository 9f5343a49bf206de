/*
 * Checks SafeNumberText's readers against tables of text. readDouble reads a leading number as
 * JUCE's parsing does, skipping leading spaces and ignoring trailing text, and saturates exponents
 * too long to hold. readInt64 and readInt read a leading integer and clamp it to their type's
 * limits.
 */
#include <gtest/gtest.h>

#include "core/SafeNumberText.h"

#include <cmath>

struct DoubleCase { const char* text; double expected; };

class SafeDouble : public ::testing::TestWithParam<DoubleCase> {};

TEST_P (SafeDouble, ReadsLikeJuceAndSaturatesOverLongExponents)
{
    const auto& c = GetParam();
    const auto value = SafeNumberText::readDouble (c.text);
    // Infinite expectations are compared exactly; finite ones use EXPECT_DOUBLE_EQ, which allows a
    // few units in the last place.
    if (std::isinf (c.expected))
        EXPECT_EQ (value, c.expected) << c.text;
    else
        EXPECT_DOUBLE_EQ (value, c.expected) << c.text;
}

constexpr double inf = std::numeric_limits<double>::infinity();

// Text with no number gives 0, "4:1" stops at the colon, leading zeros in an exponent still give
// 100, and exponents far out of range give a signed infinity or 0.
INSTANTIATE_TEST_SUITE_P (Table, SafeDouble, ::testing::Values (
    DoubleCase { "0", 0.0 }, DoubleCase { "  -3.25 dB", -3.25 }, DoubleCase { "1e3", 1000.0 },
    DoubleCase { "4:1", 4.0 }, DoubleCase { "x", 0.0 }, DoubleCase { "", 0.0 }, DoubleCase { "1e0000000002", 100.0 },
    DoubleCase { "13.3e2222222222222222", inf }, DoubleCase { "-2e+99999999999", -inf },
    DoubleCase { "5e-99999999999", 0.0 }, DoubleCase { "1e999", inf }, DoubleCase { "inf", inf }));

TEST (SafeNumberText, NotANumberStaysNotANumber)
{
    EXPECT_TRUE (std::isnan (SafeNumberText::readDouble ("nan")));
}

struct IntCase { const char* text; juce::int64 expected; };

class SafeInteger : public ::testing::TestWithParam<IntCase> {};

TEST_P (SafeInteger, ReadsTheLeadingIntegerAndSaturates)
{
    EXPECT_EQ (SafeNumberText::readInt64 (GetParam().text), GetParam().expected);
}

// Trailing letters are ignored and a leading plus is accepted. The 13-digit value needs 64 bits,
// and 23 digits saturate at either limit.
INSTANTIATE_TEST_SUITE_P (Table, SafeInteger, ::testing::Values (
    IntCase { "1", 1 }, IntCase { " -42abc", -42 }, IntCase { "+7", 7 }, IntCase { "abc", 0 },
    IntCase { "1702648800123", 1702648800123LL },
    IntCase { "99999999999999999999999", std::numeric_limits<juce::int64>::max() },
    IntCase { "-99999999999999999999999", std::numeric_limits<juce::int64>::min() }));

TEST (SafeNumberText, IntSaturatesAtIntLimits)
{
    // Eleven digits overflow int and clamp to its limits.
    EXPECT_EQ (SafeNumberText::readInt ("12345678901"), std::numeric_limits<int>::max());
    EXPECT_EQ (SafeNumberText::readInt ("-12345678901"), std::numeric_limits<int>::min());
    EXPECT_EQ (SafeNumberText::readInt ("2"), 2);
}
