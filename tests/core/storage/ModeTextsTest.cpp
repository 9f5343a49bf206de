/*
 * Tests the mode names and the two ways a mode is written into text: as a suffix after an em dash,
 * and as a leading "Saved in X mode." sentence. Modes 1 to 4 have names and every other number is
 * NONE. Both functions strip the marks already present and add one only when the flag is true.
 */
#include <gtest/gtest.h>

#include "core/storage/ModeTexts.h"
#include "support/TestHelpers.h"

using namespace storage;

namespace
{
using TestHelpers::utf8;

TEST (ModeTexts, NamesOfTheModes)
{
    EXPECT_EQ (getModeName (1), "MID");
    EXPECT_EQ (getModeName (2), "SIDE");
    EXPECT_EQ (getModeName (3), "L");
    EXPECT_EQ (getModeName (4), "R");
    EXPECT_EQ (getModeName (0), "NONE");
    EXPECT_EQ (getModeName (5), "NONE");
    EXPECT_EQ (getModeName (-1), "NONE");
}

TEST (ModeTexts, SuffixesAreStrippedAndOnlyAddedWhenAsked)
{
    // Stripping repeats, so both " — MID" and " — L" come off before the trailing space is
    // trimmed; text that is only blanks gives an empty result even when a suffix is asked for.
    EXPECT_EQ (applyModeSuffix (utf8 ("Lead \xe2\x80\x94 MID \xe2\x80\x94 L "), false, 0), "Lead");
    EXPECT_EQ (applyModeSuffix ("Lead", true, 2), utf8 ("Lead \xe2\x80\x94 SIDE"));
    EXPECT_EQ (applyModeSuffix (utf8 ("Lead \xe2\x80\x94 R"), true, 1), utf8 ("Lead \xe2\x80\x94 MID"));
    EXPECT_EQ (applyModeSuffix ("  ", true, 1), "");
    EXPECT_EQ (applyModeSuffix ("Lead - MID", false, 0), "Lead - MID") << "only the em dash separates a mode";
    EXPECT_EQ (applyModeSuffix (utf8 ("\xe2\x80\x94 MID"), false, 0), utf8 ("\xe2\x80\x94 MID")) << "the suffix includes its leading space";
}

TEST (ModeTexts, SentencesAreStrippedAndOnlyAddedWhenAsked)
{
    // Only leading sentences that name a real mode are removed; a NONE sentence and a sentence at
    // the end of the text are kept.
    EXPECT_EQ (applyModeSentence ("Saved in L mode. Saved in R mode. Bright", false, 0), "Bright");
    EXPECT_EQ (applyModeSentence ("", true, 1), "Saved in MID mode.");
    EXPECT_EQ (applyModeSentence (" Warm ", true, 4), "Saved in R mode. Warm");
    EXPECT_EQ (applyModeSentence ("Saved in NONE mode. x", false, 0), "Saved in NONE mode. x");
    EXPECT_EQ (applyModeSentence ("Warm. Saved in L mode.", false, 0), "Warm. Saved in L mode.");
}
}
