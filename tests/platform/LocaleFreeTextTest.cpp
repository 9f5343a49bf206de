/*
 * Checks that toLowerFixedLocale lowers a mix of ASCII and non-ASCII characters alike under the C
 * and C.UTF-8 process locales, and pins a few mappings.
 */
#include <gtest/gtest.h>

#include "platform/LocaleFreeText.h"

#include <clocale>

namespace
{
TEST (LocaleFreeText, LowersTheSameUnderAnyProcessLocale)
{
    const juce::juce_wchar samples[] = { 'A', 'Z', 'a', '1', 0x00c9, 0x0130, 0x0049, 0x039b, 0x0416, 0x1e9e, 0xff21 };
    const std::string previous = std::setlocale (LC_ALL, nullptr);

    std::setlocale (LC_ALL, "C");
    std::vector<juce::juce_wchar> inC;
    for (auto c : samples) inC.push_back (Platform::toLowerFixedLocale (c));

    std::setlocale (LC_ALL, "C.UTF-8");
    std::vector<juce::juce_wchar> inUtf8;
    for (auto c : samples) inUtf8.push_back (Platform::toLowerFixedLocale (c));
    // Restored before any check, so later tests run under the locale the process had.
    std::setlocale (LC_ALL, previous.c_str());

    EXPECT_EQ (inC, inUtf8);
    EXPECT_EQ (Platform::toLowerFixedLocale ('I'), (juce::juce_wchar) 'i') << "never a dotless i";
    EXPECT_EQ (Platform::toLowerFixedLocale (0x039b), (juce::juce_wchar) 0x03bb);
    EXPECT_EQ (Platform::toLowerFixedLocale (0xff21), (juce::juce_wchar) 0xff41);
}
}
