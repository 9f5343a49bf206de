/*
 * Tests joinName and joinRelativePath against /bank/Keys through parameterised cases. Each case
 * gives the text to join and the full path expected, or nullptr when the result must be an empty
 * juce::File. Both sides are compared as full path names.
 */
#include <gtest/gtest.h>

#include "platform/PathJoin.h"

// Whatever a name begins with, it is joined as it stands: "~" and "~root" are no home folders,
// "~Cold" no path below the working folder. A part that is no name joins nothing.

namespace
{
juce::File keys() { return juce::File ("/bank/Keys"); }

struct JoinCase
{
    const char* text;
    const char* joined; // nullptr: nothing
};

// Quoting the text lets failing cases with dot or tilde names be told apart in gtest's output.
void PrintTo (const JoinCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class JoinedName : public ::testing::TestWithParam<JoinCase> {};

TEST_P (JoinedName, IsTheEntryOfThatNameInTheFolder)
{
    const auto joined = Platform::joinName (keys(), juce::CharPointer_UTF8 (GetParam().text));
    EXPECT_EQ (joined.getFullPathName(), juce::String (juce::CharPointer_UTF8 (GetParam().joined != nullptr ? GetParam().joined : "")));
}

// Tildes, leading or trailing dots and backslashes are kept as plain characters of one name, while
// an empty name, "." or "..", or any text holding a slash joins nothing.
INSTANTIATE_TEST_SUITE_P (Names, JoinedName, ::testing::Values (
    JoinCase { "~Warm.HalvessaPreset", "/bank/Keys/~Warm.HalvessaPreset" }, JoinCase { "~", "/bank/Keys/~" },
    JoinCase { "~root", "/bank/Keys/~root" }, JoinCase { "~~", "/bank/Keys/~~" }, JoinCase { ".Hidden", "/bank/Keys/.Hidden" },
    JoinCase { "..Two", "/bank/Keys/..Two" }, JoinCase { "Wait...", "/bank/Keys/Wait..." }, JoinCase { "a\\b", "/bank/Keys/a\\b" },
    JoinCase { "\xc3\x9c" "ber ~", "/bank/Keys/\xc3\x9c" "ber ~" },
    JoinCase { "", nullptr }, JoinCase { ".", nullptr }, JoinCase { "..", nullptr }, JoinCase { "~/x", nullptr },
    JoinCase { "/etc", nullptr }, JoinCase { "a/", nullptr }));

class JoinedRelativePath : public ::testing::TestWithParam<JoinCase> {};

TEST_P (JoinedRelativePath, IsTheEntryBelowTheFolderOrNothing)
{
    const auto joined = Platform::joinRelativePath (keys(), juce::CharPointer_UTF8 (GetParam().text));
    EXPECT_EQ (joined.getFullPathName(), juce::String (juce::CharPointer_UTF8 (GetParam().joined != nullptr ? GetParam().joined : "")));
}

// A relative path may hold several parts, tildes among them. An absolute path, an empty part, a
// trailing slash, or any "." or ".." part gives nothing, even where the ".." would stay inside the
// folder.
INSTANTIATE_TEST_SUITE_P (Paths, JoinedRelativePath, ::testing::Values (
    JoinCase { "~/x.HalvessaPreset", "/bank/Keys/~/x.HalvessaPreset" },
    JoinCase { "~root/x.HalvessaPreset", "/bank/Keys/~root/x.HalvessaPreset" },
    JoinCase { "~Drums/~Warm.HalvessaPreset", "/bank/Keys/~Drums/~Warm.HalvessaPreset" },
    JoinCase { "A/~/B", "/bank/Keys/A/~/B" }, JoinCase { "~", "/bank/Keys/~" },
    JoinCase { "", nullptr }, JoinCase { "/etc/x", nullptr }, JoinCase { "A//B", nullptr }, JoinCase { "A/", nullptr },
    JoinCase { "./A", nullptr }, JoinCase { "A/./B", nullptr }, JoinCase { "../A", nullptr }, JoinCase { "A/../../B", nullptr }));

TEST (PathJoin, NeedsAFolderFromTheRoot)
{
    // An empty folder gives an empty File, never a path taken from the working folder.
    EXPECT_EQ (Platform::joinName ({}, "x"), juce::File());
    EXPECT_EQ (Platform::joinRelativePath ({}, "x/y"), juce::File());
    // Under the root the slash is not doubled: "~" gives "/~".
    EXPECT_EQ (Platform::joinName (juce::File ("/"), "~"), juce::File ("/~"));
}
}
