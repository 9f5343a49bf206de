// A status message shortens only the user's name in it, in the middle, and never tears a
// character from the marks, joiners or pairs it is drawn with.
#include "core/storage/StatusMessage.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
    using TestHelpers::utf8;

    const juce::String e = juce::String::charToString (StatusMessage::ellipsis);
}

struct NameCutCase
{
    const char* title;
    juce::String before, name, after;
    int charactersKept;
    juce::String expected;

    friend void PrintTo (const NameCutCase& c, std::ostream* out) { *out << c.title; }
};

class NameCut : public ::testing::TestWithParam<NameCutCase> {};

TEST_P (NameCut, KeepsTheNamesEndsAndEveryFixedWord)
{
    const auto& c = GetParam();
    const auto message = c.before + StatusMessage::ofQuotedName (c.name) + c.after;
    ASSERT_EQ (message.getNameLength(), c.name.length());

    const auto shown = message.withNameShortenedTo (c.charactersKept);
    EXPECT_EQ (shown, c.expected);
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (shown.toRawUTF8(), (int) shown.getNumBytesAsUTF8()));
}

INSTANTIATE_TEST_SUITE_P (Names, NameCut, ::testing::Values (
    NameCutCase { "Latin", "Skipped ", "Lead Vocal Bus Glue", " - could not read that file.", 8,
              "Skipped \"Lead" + e + "Glue\" - could not read that file." },
    NameCutCase { "BlanksBesideTheCutAreDropped", "", "Bass Glue Two", ".", 8, "\"Bass" + e + "Two\"." },
    NameCutCase { "OddKeepsOneMoreAtTheStart", "", "ABCDEFGHIJ", "", 5, "\"ABC" + e + "IJ\"" },
    NameCutCase { "ShortEnoughStaysWhole", "Saved ", "Glue", "", 4, "Saved \"Glue\"" },
    NameCutCase { "Japanese", "", utf8 ("夜明けのボーカルバス"), "", 4, utf8 ("\"夜明…バス\"") },
    NameCutCase { "OutsideTheBasicPlane", "", utf8 ("𝄞𝄢𝄞𝄢𝄞𝄢𝄞𝄢"), "", 4, utf8 ("\"𝄞𝄢…𝄞𝄢\"") },
    // "Café Crème" typed with separate accents: a cut before an accent moves before its letter.
    NameCutCase { "AccentTypedApart", "", utf8 ("Cafe\xcc\x81 Cre\xcc\x80me"), "", 8,
              utf8 ("\"Caf…e\xcc\x80me\"") },
    // 한국어 in jamo, as some systems store file names: syllables stay whole, and a first
    // syllable longer than the room is kept rather than nothing.
    NameCutCase { "HangulJamo", "", utf8 ("\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab\xe1\x84\x80\xe1\x85\xae\xe1\x86\xa8"
                                      "\xe1\x84\x8b\xe1\x85\xa5"), "", 4,
              utf8 ("\"\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab…\xe1\x84\x8b\xe1\x85\xa5\"") },
    NameCutCase { "EmojiJoinedByZeroWidthJoiners", "", utf8 ("A👨‍👩‍👧BCDE"), "", 4, utf8 ("\"A…DE\"") },
    NameCutCase { "SkinTone", "", utf8 ("AB👍🏽CDEF"), "", 6, utf8 ("\"AB…DEF\"") },
    NameCutCase { "FlagsStayPairs", "", utf8 ("🇯🇵🇫🇷🇩🇪"), "", 3, utf8 ("\"🇯🇵…🇩🇪\"") },
    NameCutCase { "DevanagariSigns", "", utf8 ("नमस्ते दुनिया"), "", 6, utf8 ("\"नम…या\"") }),
    [] (const auto& cut) { return std::string (cut.param.title); });

TEST (StatusMessageNames, TheLongerOfTwoNamesKeepsTheMarkAndPlainTextMarksNothing)
{
    const auto moved = "Moved " + StatusMessage::ofQuotedName ("Kick") + " to " + StatusMessage::ofQuotedName ("Drum Bus Chains 2024") + ".";
    EXPECT_EQ (moved.getNameLength(), 20);
    EXPECT_EQ (moved.withNameShortenedTo (6), "Moved \"Kick\" to \"Dru" + e + "024\".");

    const auto saved = "Saved " + StatusMessage::ofName ("Lead Vocal Bus Glue") + juce::String (" - your startup Default is kept unchanged");
    EXPECT_EQ (saved.withNameShortenedTo (8), "Saved Lead" + e + "Glue - your startup Default is kept unchanged");

    const StatusMessage plain (juce::String ("Skipped \"Lead Vocal Bus Glue\" - could not read that file."));
    EXPECT_EQ (plain.getNameLength(), 0);
    EXPECT_EQ (plain.withNameShortenedTo (6), plain.getText()) << "a message built as plain text shows whole";
}
