/*
 * Checks the rules the storage code applies to text a user types. Each validator (preset name,
 * tag, tag list, folder name, description) must return the message of the first rule the input
 * breaks, so the case tables fix both the wording and the order in which rules are tried. Other
 * tests cover how names are cleaned and cut by UTF-8 bytes, and how tags are split and joined.
 * They also check that every temporary name the writer makes is one the listing rule hides.
 * Messages are compared as whole strings, so any change of wording in a validator must be made
 * here too.
 */
#include <gtest/gtest.h>

#include "core/storage/TextRules.h"

#include <functional>

using namespace storage;

namespace
{
// One row of a validator table. The label becomes the generated test's name through labelOf, and
// an empty expected string means the input passes every rule.
struct RuleCase
{
    const char* label;
    juce::String input;
    juce::String expected;
};

std::string labelOf (const ::testing::TestParamInfo<RuleCase>& info) { return info.param.label; }

// These expected messages are shared by several tables and compared whole, including the double
// space after "contain".
const juce::String forbidden = "names cannot contain  / \\ : * ? \" < > |";
const juce::String tooLong = "that name is too long (the limit is 227 bytes - accented or emoji characters cost 2-4 bytes each).";
const juce::String reserved = "that name is reserved on Windows.";

// Builds the long inputs the length rules need: n copies of s, and an empty string when n is 0 or
// less.
juce::String repeat (const juce::String& s, int n)
{
    juce::String r;
    for (int i = 0; i < n; ++i) r << s;
    return r;
}

class PresetNameRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P (PresetNameRules, FirstFailingRuleAnswers)
{
    EXPECT_EQ (validatePresetName (GetParam().input), GetParam().expected);
}

// The rows come in pairs around each boundary and ordering. 300 letters and a '?' give the
// forbidden-character message rather than the length one, and 228 letters and a tab give the
// length one rather than the control one. The limit counts UTF-8 bytes: 113 two-byte letters are
// 226 bytes and pass, while 114 are 228 and fail. Reserved names match in any case, with any
// extension and with blanks before the dot, but CONSOLE and COM10 are not reserved.
INSTANTIATE_TEST_SUITE_P (Names, PresetNameRules, ::testing::Values (
    RuleCase { "fine", "Warm Bass", "" },
    RuleCase { "blank", "  ", "the name is empty." },
    RuleCase { "colon", "a:b", forbidden },
    RuleCase { "slash", "a/b", forbidden },
    RuleCase { "pipe", "a|b", forbidden },
    RuleCase { "forbiddenBeforeLength", repeat ("a", 300) + "?", forbidden },
    RuleCase { "limitPasses", repeat ("a", 227), "" },
    RuleCase { "oneByteMore", repeat ("a", 228), tooLong },
    RuleCase { "twoByteLettersPass", repeat (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")), 113), "" },
    RuleCase { "twoByteLettersFail", repeat (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")), 114), tooLong },
    RuleCase { "lengthBeforeControl", repeat ("a", 228) + "\t", tooLong },
    RuleCase { "control", "x\ty", "names cannot contain control characters." },
    RuleCase { "leadingDot", ".x", "a leading dot makes a hidden file the browser cannot show." },
    RuleCase { "trailingDot", "x.", "names cannot end with a dot." },
    RuleCase { "reservedWithExtension", "con.backup", reserved },
    RuleCase { "reservedAnyCase", "Lpt9", reserved },
    RuleCase { "reservedTrimmedBeforeDot", "nul .txt", reserved },
    RuleCase { "longerThanReserved", "CONSOLE", "" },
    RuleCase { "com10", "COM10", "" },
    RuleCase { "interruptedSaveName", "Warm_temp1a2b", "a name ending in \"_temp\" and a short hexadecimal number is what an "
                                                     "interrupted save leaves behind, and the browser hides it. Pick another name." },
    RuleCase { "interruptedSaveNameTrimmed", " Warm_temp1a2b ", "a name ending in \"_temp\" and a short hexadecimal number is what "
                                                            "an interrupted save leaves behind, and the browser hides it. Pick another name." },
    RuleCase { "tempWithoutNumber", "Warm_temp", "" }), labelOf);

class TagRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P (TagRules, FirstFailingRuleAnswers)
{
    EXPECT_EQ (validateTag (GetParam().input), GetParam().expected);
}

// Tags count characters, not bytes: 24 two-byte letters pass. The overflow message counts the
// excess, so 27 letters give "3 characters too long". '#a,b' shows the comma rule is tried before
// the hash rule, and ' warm ' shows blanks at the ends are trimmed before checking.
INSTANTIATE_TEST_SUITE_P (Tags, TagRules, ::testing::Values (
    RuleCase { "fine", " warm ", "" },
    RuleCase { "empty", "   ", "a tag cannot be empty." },
    RuleCase { "commaBeforeHash", "#a,b", "a tag cannot contain a comma - the comma is what separates one tag from the next." },
    RuleCase { "control", "a\nb", "a tag cannot contain control characters." },
    RuleCase { "hash", "#warm", "a tag cannot start with # - typing #warm in the search box means \"the tag warm\", so a tag that started with one could never be searched for." },
    RuleCase { "limit", repeat ("x", 24), "" },
    RuleCase { "oneOver", repeat ("x", 25), "that tag is 1 character too long (the limit is 24)." },
    RuleCase { "threeOver", repeat ("x", 27), "that tag is 3 characters too long (the limit is 24)." },
    RuleCase { "countsCharactersNotBytes", repeat (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")), 24), "" }), labelOf);

class TagListRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P (TagListRules, FirstProblemAnswers)
{
    EXPECT_EQ (validateTagList (GetParam().input), GetParam().expected);
}

// 'warm, bass,,' passes, so empty items between commas are not counted as tags. Twelve tags pass
// and thirteen fail. In the last row the '#b' item breaks a single-tag rule before the repeated
// 'a' is reached, and that message is the answer. The duplicate message names the later spelling
// first.
INSTANTIATE_TEST_SUITE_P (Lists, TagListRules, ::testing::Values (
    RuleCase { "fine", "warm, bass,,", "" },
    RuleCase { "sameIgnoringCase", "Warm, warm", "\"warm\" and \"Warm\" are the same tag (case does not make two). Remove one." },
    RuleCase { "thirteen", "a,b,c,d,e,f,g,h,i,j,k,l,m", "that is 13 tags; the limit is 12." },
    RuleCase { "twelve", "a,b,c,d,e,f,g,h,i,j,k,l", "" },
    RuleCase { "tagRuleBeforeDuplicate", "a, #b, a", "a tag cannot start with # - typing #warm in the search box means \"the tag warm\", so a tag that started with one could never be searched for." }), labelOf);

// The 200-character limit is counted after blanks at both ends are removed, so 200 letters with
// two spaces on each side give no message. 201 letters use the singular "character", and 205 give
// "5 characters over".
TEST (DescriptionRules, OverflowIsCountedAfterTrimming)
{
    EXPECT_EQ (describeDescriptionOverflow (repeat ("x", 200)), "");
    EXPECT_EQ (describeDescriptionOverflow ("  " + repeat ("x", 200) + "  "), "");
    EXPECT_EQ (describeDescriptionOverflow (repeat ("x", 201)), "description is 1 character over; the strip shows 200.");
    EXPECT_EQ (describeDescriptionOverflow (repeat ("x", 205)), "description is 5 characters over; the strip shows 200.");
}

TEST (TagText, SplitAndJoin)
{
    // Splitting trims each item and drops empty ones. Quotes do not group anything: the quoted
    // pair is cut at its comma into two tags that keep their quote marks. Joining also splits an
    // item at its comma and trims it, so {"a,b", " c "} becomes "a, b, c", and an empty list joins
    // to an empty string.
    EXPECT_EQ (splitTags (" a ,, b,\"c,d\" "), juce::StringArray ({ "a", "b", "\"c", "d\"" }));
    EXPECT_EQ (joinTags ({ "a,b", " c " }), "a, b, c");
    EXPECT_EQ (joinTags ({}), "");
}

TEST (NameCleaning, SanitiseDropsControlAndDirectionCharacters)
{
    // Characters that are not printable are removed wherever they stand, and the ends are trimmed.
    // The third line shows that a run of spaces inside the name is kept as typed.
    EXPECT_EQ (sanitisePresetName (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xae" "Bass\x07 "))), "Bass");
    EXPECT_EQ (sanitisePresetName (juce::String (juce::CharPointer_UTF8 ("\xef\xbb\xbfW\xe2\x81\xa6" "a\xc2\x85rm\xd8\x9c"))), "Warm");
    EXPECT_EQ (sanitisePresetName ("  keeps inner  spaces "), "keeps inner  spaces");
}

TEST (NameCleaning, SanitiseCutsAtACharacterBoundary)
{
    // Names are cut to at most 1024 UTF-8 bytes and never inside a character. 400 euro signs are
    // 1200 bytes; 342 of them would be 1026 bytes, so 341 are kept (1023 bytes). 2000 one-byte
    // letters stop at exactly 1024.
    const auto euro = juce::String (juce::CharPointer_UTF8 ("\xe2\x82\xac")); // 3 bytes
    const auto cut = sanitisePresetName (repeat (euro, 400));                  // 1200 bytes
    EXPECT_EQ (getUtf8ByteLength (cut), 1023);
    EXPECT_EQ (cut, repeat (euro, 341));
    EXPECT_EQ (getUtf8ByteLength (sanitisePresetName (repeat ("a", 2000))), 1024);
}

TEST (NameCleaning, CapitaliseFirst)
{
    // Only a leading letter is raised. An empty string stays empty, and a string that starts with
    // a quote mark is left as it is.
    EXPECT_EQ (capitaliseFirst ("the name is empty."), "The name is empty.");
    EXPECT_EQ (capitaliseFirst (""), "");
    EXPECT_EQ (capitaliseFirst ("\"x\" is taken"), "\"x\" is taken");
}

class TemporaryNames : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P (TemporaryNames, OnlyAnInterruptedSavesNameMatches)
{
    EXPECT_EQ (isTemporarySaveName (GetParam().first), GetParam().second) << GetParam().first;
}

// The rows fix the exact pattern. '_temp' needs something before it and one to eight digits after
// it that end the name: eight digits match, nine do not, and '_temp12' alone does not.
// 'Warm_tempAB' does not match, while 'Warm_temp1a2b' does. 'a_temp0_temp9' matches and
// 'x_temp1_tempz' does not, so only the end of the name decides.
INSTANTIATE_TEST_SUITE_P (Names, TemporaryNames, ::testing::Values (
    std::pair<const char*, bool> { "Warm_temp1a2b", true }, std::pair<const char*, bool> { "Warm_temp", false },
    std::pair<const char*, bool> { "Warm_tempXYZ", false }, std::pair<const char*, bool> { "_temp12", false },
    std::pair<const char*, bool> { "Warm_temp123456789", false }, std::pair<const char*, bool> { "Warm_temp12345678", true },
    std::pair<const char*, bool> { "Warm_tempAB", false }, std::pair<const char*, bool> { "a_temp0_temp9", true },
    std::pair<const char*, bool> { "x_temp1_tempz", false }));

// The writer names its temporary file through the same rule the lists hide by: whatever number
// it draws, the name it leaves behind after a crash is one the lists and the index skip.
class WriterTemporaryNames : public ::testing::TestWithParam<juce::uint32> {};

TEST_P (WriterTemporaryNames, AreAlwaysRecognised)
{
    for (auto* name : { "Warm", "Verse..Chorus", "Pad_temp1", "_x" })
    {
        // Every drawn number is tried with names that already hold doubled dots, '_temp' and a
        // digit, or a leading underscore. The made name must be recognised as temporary, and
        // hidden from the lists once the preset extension is added.
        const auto made = makeTemporarySaveName (name, GetParam());
        EXPECT_TRUE (isTemporarySaveName (made)) << made;
        EXPECT_FALSE (isListedPresetFileName (made + ".HalvessaPreset")) << made;
    }
}

// The numbers cover 0, the largest uint32, and values on both sides of the top bit, so the way the
// number is written into the name is checked across its whole range.
INSTANTIATE_TEST_SUITE_P (Numbers, WriterTemporaryNames, ::testing::Values (0u, 1u, 0x1a2bu, 0x7fffffffu, 0x80000000u, 0xffffffffu));

class ListedPresetFiles : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P (ListedPresetFiles, OneRuleForTheListsAndTheIndex)
{
    EXPECT_EQ (isListedPresetFileName (GetParam().first), GetParam().second) << GetParam().first;
}

// The extension matches in any case. A plain '_temp' and doubled dots are still listed. Names
// starting with '._' or a dot, temporary save names and other extensions are not.
INSTANTIATE_TEST_SUITE_P (Names, ListedPresetFiles, ::testing::Values (
    std::pair<const char*, bool> { "Warm.HalvessaPreset", true }, std::pair<const char*, bool> { "Warm.halvessapreset", true },
    std::pair<const char*, bool> { "Warm_temp.HalvessaPreset", true }, std::pair<const char*, bool> { "Verse..Chorus.HalvessaPreset", true },
    std::pair<const char*, bool> { "Warm_temp1a2b.HalvessaPreset", false }, std::pair<const char*, bool> { "._Warm.HalvessaPreset", false },
    std::pair<const char*, bool> { ".Warm_temp1a2b.HalvessaPreset", false }, std::pair<const char*, bool> { "Warm.txt", false },
    std::pair<const char*, bool> { "Warm_temp1a2b", false }));

class FolderNameRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P (FolderNameRules, AreThePresetRulesWithoutTheTemporaryName)
{
    // Folders get the preset name's messages, but ' Pad_temp1 ' passes here, though the same text
    // is refused as a preset name.
    EXPECT_EQ (validateFolderName (GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Names, FolderNameRules, ::testing::Values (
    RuleCase { "fine", "Live..Set", "" },
    RuleCase { "interruptedSaveName", " Pad_temp1 ", "" },
    RuleCase { "colon", "a:b", forbidden },
    RuleCase { "oneByteMore", repeat ("a", 228), tooLong },
    RuleCase { "leadingDot", ".x", "a leading dot makes a hidden file the browser cannot show." },
    RuleCase { "trailingDot", "x.", "names cannot end with a dot." },
    RuleCase { "reservedAnyCase", "Lpt9", reserved }), labelOf);

/** Half of a UTF-16 pair as bytes (ED B2 80 is U+DC80, ED A0 80 is U+D800), as a faulty paste
    hands it over: JUCE takes the bytes for UTF-8 without a check. */
juce::String typedWith (const char* bytes)
{
    return juce::String::fromUTF8 (bytes);
}

const juce::String brokenName = "the name holds a broken character (a faulty copy and paste can leave one) that no file name "
                                "can store. Type the name again.";

// The validator is held as a function, so one table can run broken input through every kind of
// typed text, each with its own wording.
struct TypedTextCase
{
    const char* label;
    std::function<juce::String (const juce::String&)> rule;
    juce::String input;
    juce::String expected;
};

class BrokenCharacters : public ::testing::TestWithParam<TypedTextCase> {};

TEST_P (BrokenCharacters, AreRefusedWhereverTextIsTyped)
{
    EXPECT_EQ (GetParam().rule (GetParam().input), GetParam().expected);
}

// A broken half is refused at the start, in the middle and at the end of the text, and inside one
// item of a tag list. Whole multi-byte characters pass. The last row shows the description still
// reports an overflow when no character is broken.
INSTANTIATE_TEST_SUITE_P (TypedText, BrokenCharacters, ::testing::Values (
    TypedTextCase { "presetName", validatePresetName, typedWith ("Warm\xed\xb2\x80"), brokenName },
    TypedTextCase { "presetNameHighHalf", validatePresetName, typedWith ("\xed\xa0\x80Warm"), brokenName },
    TypedTextCase { "folderName", validateFolderName, typedWith ("Dr\xed\xb2\x80ums"), brokenName },
    TypedTextCase { "tag", validateTag, typedWith ("wa\xed\xbf\xbfrm"),
                    "a tag cannot hold a broken character (a faulty copy and paste can leave one). Type the tag again." },
    TypedTextCase { "tagInAList", validateTagList, typedWith ("bass, wa\xed\xb2\x80rm"),
                    "a tag cannot hold a broken character (a faulty copy and paste can leave one). Type the tag again." },
    TypedTextCase { "description", validateDescription, typedWith ("Round \xed\xb2\x80 and warm."),
                    "the description holds a broken character (a faulty copy and paste can leave one) that cannot be stored. "
                    "Type that part again." },
    TypedTextCase { "wholeCharacters", validatePresetName, typedWith ("W\xc3\xa4rme \xf0\x9f\x94\x8a"), "" },
    TypedTextCase { "descriptionOverflowStillCounts", validateDescription, repeat ("a", 201),
                    "description is 1 character over; the strip shows 200." }),
    [] (const auto& testInfo) { return std::string (testInfo.param.label); });
}
