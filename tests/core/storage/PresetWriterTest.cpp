/*
 * Checks how presets are turned into XML and written to disk. With a ParameterRangeLookup,
 * writePresetFile and makePresetDocument give each value the decimals implied by its parameter's
 * step. With null ranges they write the shortest text that reads back to the same number. Tests
 * compare exact file bytes against makeContainer of an expected document. Others cover reading
 * files back, the editor width that only the default preset keeps across an overwrite, in-place
 * edits of EXTRA entries and of the note and tags, and the single read and stated reason when a
 * change meets an unreadable file.
 */
#include "support/StorageTestSupport.h"

#include "core/storage/AtomicFileWriter.h"
#include "core/storage/BankFolder.h"
#include "core/ParameterIds.h"
#include "core/storage/ParameterRangeLookup.h"
#include "core/storage/PresetFile.h"
#include "core/storage/PresetValueText.h"
#include "core/PluginProcessor.h"
#include "support/FileOpenCounter.h"
#include "support/TestHelpers.h"

using namespace storage;

namespace
{
using namespace StorageTest;

/** Ranges as the processor declares them, without a processor. */
class FakeRanges final : public ParameterRangeLookup
{
public:
    // Each step sets a decimal count. 0.1 gives one decimal, 0.01 gives two, and 1.0 gives whole
    // numbers. "continuous" has no interval and "oddStep" has an interval with no short decimal
    // form. Both reach the six-decimals-trimmed fallback.
    FakeRanges()
    {
        ranges.emplace (ParameterIds::attack, juce::NormalisableRange<float> (-100.0f, 100.0f, 0.1f));
        ranges.emplace (ParameterIds::in, juce::NormalisableRange<float> (-24.0f, 24.0f, 0.01f));
        ranges.emplace (ParameterIds::ratio, juce::NormalisableRange<float> (0.0f, 6.0f, 1.0f));
        ranges.emplace (ParameterIds::stereoLink, juce::NormalisableRange<float> (0.0f, 1.0f, 0.01f));
        ranges.emplace (ParameterIds::bypass, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f));
        ranges.emplace ("continuous", juce::NormalisableRange<float> (0.0f, 10.0f));
        ranges.emplace ("oddStep", juce::NormalisableRange<float> (0.0f, 1.0f, 0.1234567f));
    }

    // Returns a pointer into the map, valid while this object lives. An id that was never
    // declared, such as "unknown" below, yields nullptr, and its value is then written as the
    // shortest faithful text.
    const juce::NormalisableRange<float>* findRange (const juce::String& id) const override
    {
        const auto found = ranges.find (id);
        return found != ranges.end() ? &found->second : nullptr;
    }

private:
    std::map<juce::String, juce::NormalisableRange<float>> ranges;
};

// The description holds '&' and quotes so the expected bytes prove XML escaping. The tags "a,b"
// and " c " are split at commas and trimmed: they are stored as "a, b, c" and read back as three
// tags.
PresetSnapshot makeSnapshot()
{
    PresetSnapshot s;
    s.name = "Lead";
    s.description = "Bright & \"loud\"";
    s.tags = { "a,b", " c " };
    s.values[ParameterIds::attack] = 12.34f;
    s.values[ParameterIds::in] = -3.5f;
    s.values[ParameterIds::ratio] = 2.0f;
    s.values[ParameterIds::stereoLink] = 1.0f;
    s.values[ParameterIds::bypass] = 1.0f;
    return s;
}

// Expected bytes use CRLF line ends and a blank line after the declaration, so a change of line
// ending fails every byte comparison.
const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";

// The EXTRA entries follow the PARAM entries in the fixed order name, note, tags.
const std::string extras =
    "  <EXTRA id=\"vx_halvesa_presetname\" value=\"Lead\"/>\r\n"
    "  <EXTRA id=\"vx_halvesa_presetnote\" value=\"Bright &amp; &quot;loud&quot;\"/>\r\n"
    "  <EXTRA id=\"vx_halvesa_presettags\" value=\"a, b, c\"/>\r\n";

// Traced through the fake ranges: 12.34 with step 0.1 gives "12.3", -3.5 with step 0.01 gives
// "-3.50", ratio 2 with step 1 gives "2", and link 1 with step 0.01 gives "1.00". PARAM lines
// appear in alphabetical order of their written id, not in the order the snapshot set them.
TEST (PresetWriter, WithRangesWritesEachValueWithItsParameterDecimals)
{
    ScratchFolder scratch;
    const auto file = scratch / "Lead.HalvessaPreset";
    FakeRanges ranges;
    ASSERT_TRUE (writePresetFile (file, makeSnapshot(), &ranges));

    EXPECT_EQ (readBytes (file), makeContainer (header
        + "<HLVS fmt=\"1\">\r\n"
          "  <PARAM id=\"vx_halvesa_attack_sldr\" value=\"12.3\"/>\r\n"
          "  <PARAM id=\"vx_halvesa_bypass_btn\" value=\"1\"/>\r\n"
          "  <PARAM id=\"vx_halvesa_in_sldr\" value=\"-3.50\"/>\r\n"
          "  <PARAM id=\"vx_halvesa_link_sldr\" value=\"1.00\"/>\r\n"
          "  <PARAM id=\"vx_halvesa_ratio_sldr\" value=\"2\"/>\r\n"
        + extras + "</HLVS>\r\n"));
}

// Each float is widened to double before printing, so 12.34f shows its exact double value
// "12.34000015258789". Whole numbers keep a ".0" here, unlike the "1" and "2" written with ranges.
TEST (PresetWriter, WithoutRangesWritesTheShortestFaithfulNumber)
{
    ScratchFolder scratch;
    const auto file = scratch / "Lead.HalvessaPreset";
    ASSERT_TRUE (writePresetFile (file, makeSnapshot(), nullptr));

    EXPECT_EQ (readBytes (file), makeContainer (header
        + "<HLVS fmt=\"1\">\r\n"
          "  <PARAM id=\"vx_halvesa_attack_sldr\" value=\"12.34000015258789\"/>\r\n"
          "  <PARAM id=\"vx_halvesa_bypass_btn\" value=\"1.0\"/>\r\n"
          "  <PARAM id=\"vx_halvesa_in_sldr\" value=\"-3.5\"/>\r\n"
          "  <PARAM id=\"vx_halvesa_link_sldr\" value=\"1.0\"/>\r\n"
          "  <PARAM id=\"vx_halvesa_ratio_sldr\" value=\"2.0\"/>\r\n"
        + extras + "</HLVS>\r\n"));
}

// 0.3 is snapped to the nearest multiple of 0.1234567. 0.3 / 0.1234567 is about 2.43, so it takes
// two steps. The six-decimal text is then cut to "0.246913", while 2.5 loses its trailing zeros.
TEST (PresetWriter, ValuesWithoutAStepOrWithAnOddStepUseSixDecimalsTrimmed)
{
    FakeRanges ranges;
    PresetSnapshot s;
    s.values["continuous"] = 2.5f;
    s.values["oddStep"] = 0.3f;      // snapped to 0.2469134
    s.values["unknown"] = 0.25f;     // no such parameter: shortest text
    const auto xml = makePresetDocument (s, &ranges, 0);
    EXPECT_EQ (xml->getChildByAttribute ("id", "continuous")->getStringAttribute ("value"), "2.5");
    EXPECT_EQ (xml->getChildByAttribute ("id", "oddStep")->getStringAttribute ("value"), "0.246913");
    EXPECT_EQ (xml->getChildByAttribute ("id", "unknown")->getStringAttribute ("value"), "0.25");
}

// Compares whole documents, attribute order included, so any change to the processor's declared
// ranges that alters a text makes FakeRanges disagree here.
TEST (PresetWriter, TheProcessorsOwnRangesGiveTheSameTexts)
{
    const auto processor = TestHelpers::makeProcessor();
    ProcessorRangeLookup fromProcessor (*processor);
    FakeRanges fake;
    const auto snapshot = makeSnapshot();
    EXPECT_TRUE (makePresetDocument (snapshot, &fromProcessor, 0)->isEquivalentTo (makePresetDocument (snapshot, &fake, 0).get(), false));
}

// The value maps compare equal because the shortest faithful text written without ranges reads
// back to the exact same floats.
TEST (PresetWriter, WrittenFilesReadBack)
{
    ScratchFolder scratch;
    const auto file = scratch / "sub/dir/Lead.HalvessaPreset";
    const auto snapshot = makeSnapshot();
    ASSERT_TRUE (writePresetFile (file, snapshot, nullptr)) << "missing folders are created";

    PresetSnapshot back;
    ASSERT_TRUE (readPresetFile (file, back));
    EXPECT_EQ (back.values, snapshot.values);
    EXPECT_EQ (back.description, snapshot.description);
    EXPECT_EQ (back.tags, juce::StringArray ({ "a", "b", "c" }));
}

// countDecimalPlaces returns -1 when a step has no short decimal form, and 0 for a step too small
// to count, as 1e-13 shows. (double) 0.1f still counts as one decimal, so float noise in a step is
// tolerated. A value that rounds to zero loses its sign: -0.0000004 gives "0" and -0.004 at two
// decimals gives "0.00".
TEST (PresetNumbers, DecimalsAndTexts)
{
    EXPECT_EQ (countDecimalPlaces (0.25), 2);
    EXPECT_EQ (countDecimalPlaces (1e-13), 0);
    EXPECT_EQ (countDecimalPlaces (0.1234567), -1);
    EXPECT_EQ (countDecimalPlaces (-100.0), 0);
    EXPECT_EQ (countDecimalPlaces ((double) 0.1f), 1);
    EXPECT_EQ (formatParameterValue (3.0), "3");
    EXPECT_EQ (formatParameterValue (-0.0000004), "0");
    EXPECT_EQ (formatParameterValue (0.1234567), "0.123457");
    EXPECT_EQ (formatWithDecimals (-0.004, 2), "0.00");
    EXPECT_EQ (formatWithDecimals (2.345, 0), "2");
    EXPECT_EQ (formatWithDecimals (-3.5, 2), "-3.50");
}

class DefaultWidthTest : public CleanStorage {};

// The default keeps its stored width of 800 through a full overwrite, and the width is not read
// back as a parameter value, so the value count is unchanged.
TEST_F (DefaultWidthTest, OverwritingTheDefaultKeepsItsStoredWidth)
{
    ASSERT_TRUE (storeEditorWidthInDefault (800));
    ASSERT_TRUE (writePresetFile (getDefaultPresetFile(), makeSnapshot(), nullptr));
    EXPECT_EQ (readDefaultEditorWidth(), 800);

    PresetSnapshot back;
    ASSERT_TRUE (readPresetFile (getDefaultPresetFile(), back));
    EXPECT_EQ (back.values.size(), makeSnapshot().values.size());
}

// Only the file returned by getDefaultPresetFile carries the width, not another file in the bank
// root that shares its file name.
TEST_F (DefaultWidthTest, AnotherFileGetsNoWidth)
{
    ASSERT_TRUE (storeEditorWidthInDefault (800));
    const auto other = getBankRoot().getChildFile ("default.HalvessaPreset");
    ASSERT_TRUE (writePresetFile (other, makeSnapshot(), nullptr));
    EXPECT_EQ (readPresetXml (other)->getChildByAttribute ("id", "vx_halvesa_width"), nullptr);
}

// A stored entry the writer does not accept as a width, here 141, is dropped when the default is
// rewritten rather than carried over.
TEST_F (DefaultWidthTest, ADefaultWithoutAValidWidthGetsNone)
{
    writePresetText (getDefaultPresetFile(), "<HLVS><EXTRA id=\"vx_halvesa_width\" value=\"141\"/></HLVS>");
    ASSERT_TRUE (writePresetFile (getDefaultPresetFile(), makeSnapshot(), nullptr));
    EXPECT_EQ (readPresetXml (getDefaultPresetFile())->getChildByAttribute ("id", "vx_halvesa_width"), nullptr);
}

// The first EXTRA with id "k" is updated in place and later EXTRA duplicates are removed, the
// lower-case "extra" tag included. The id match is case-sensitive, so "K" stays, and the PARAM
// sharing the id is left alone. An absent id, like "w", is appended as the last child.
TEST (PresetExtras, SetExtraValueKeepsOnlyTheFirstOfDuplicates)
{
    auto xml = juce::parseXML ("<HLVS><EXTRA id=\"k\" value=\"1\"/><PARAM id=\"k\" value=\"9\"/>"
                               "<extra id=\"k\" value=\"2\"/><EXTRA id=\"K\" value=\"3\"/><EXTRA id=\"k\" value=\"4\"/></HLVS>");
    setExtraValue (*xml, "k", "new");
    EXPECT_EQ (xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<HLVS><EXTRA id=\"k\" value=\"new\"/><PARAM id=\"k\" value=\"9\"/><EXTRA id=\"K\" value=\"3\"/></HLVS>");

    setExtraIntValue (*xml, "w", 900);
    EXPECT_EQ (xml->getChildElement (xml->getNumChildElements() - 1)->getStringAttribute ("value"), "900");
}

// The update accepts and keeps a lower-case root, where readPresetFile refuses it. The "Saved in
// MID mode. " lead is not stored with the note, and the tag "y, z" is split into two tags. A
// missing file makes the update fail.
TEST (PresetExtras, NoteAndTagUpdatesKeepEverythingElseAndAcceptALowerCaseRoot)
{
    ScratchFolder scratch;
    const auto file = scratch / "p.HalvessaPreset";
    writePresetText (file, "<hlvs fmt=\"1\"><PARAM id=\"a\" value=\"1.5\"/><EXTRA id=\"vx_halvesa_presetnote\" value=\"old\"/></hlvs>");

    ASSERT_TRUE (updatePresetNoteAndTags (file, "Saved in MID mode. New note", { "x", "y, z" }));
    const auto xml = readPresetXml (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "hlvs");
    EXPECT_EQ (xml->getChildByAttribute ("id", "a")->getStringAttribute ("value"), "1.5");
    EXPECT_EQ (xml->getChildByAttribute ("id", "vx_halvesa_presetnote")->getStringAttribute ("value"), "New note");
    EXPECT_EQ (xml->getChildByAttribute ("id", "vx_halvesa_presettags")->getStringAttribute ("value"), "x, y, z");

    PresetSnapshot out;
    EXPECT_FALSE (readPresetFile (file, out)) << "the reader itself wants the exact root tag";
    EXPECT_FALSE (updatePresetNoteAndTags (scratch / "missing.HalvessaPreset", "n", {}));
}
//==============================================================================
// A change that could not read its preset says why from the one read it made: reading a damaged
// file again took as long again, and a file changed in between was described as it was then.
struct UnreadableTargetCase
{
    // Names the generated test and is what PrintTo shows.
    const char* title;
    std::string text;
    bool theDefault; // the editor's width stored in the Default, else a description and tags
    // The exact error text the change must report.
    const char* reason;

    friend void PrintTo (const UnreadableTargetCase& c, std::ostream* out) { *out << c.title; }
};

class UnreadableTarget : public CleanStorage, public ::testing::WithParamInterface<UnreadableTargetCase> {};

// FileOpenCounter counts opens of the target while the change runs. One open proves the reason was
// taken from the same read, and unchanged bytes prove nothing was written.
TEST_P (UnreadableTarget, IsReadOnceAndTheReasonGiven)
{
    const auto& target = GetParam();
    ScratchFolder scratch;
    const auto file = target.theDefault ? getDefaultPresetFile() : scratch / "Lead.HalvessaPreset";
    // The default preset's folder may not exist yet under clean storage, so it is created before
    // the damaged text is written.
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    writePresetText (file, target.text);
    const auto bytes = readBytes (file);

    FileOpenCounter opens (file);
    ASSERT_TRUE (opens.isWatching());
    const auto result = target.theDefault ? storeEditorWidthInDefault (800) : updatePresetNoteAndTags (file, "New note", { "tag" });
    EXPECT_EQ (opens.takeCount(), 1) << "read once";
    EXPECT_EQ (result.getErrorMessage(), target.reason);
    EXPECT_EQ (readBytes (file), bytes) << "left as it was";
}

// Cut-off XML and well-formed XML with a foreign root give different reasons, each checked for a
// note update and for a width stored in the default.
INSTANTIATE_TEST_SUITE_P (Changes, UnreadableTarget, ::testing::Values (
    UnreadableTargetCase { "NoteOfADamagedPreset", "<HLVS fmt=\"1\"><PARAM", false, "it is damaged or not a preset" },
    UnreadableTargetCase { "NoteOfAnotherProgramsDocument", "<OTHER fmt=\"1\"/>", false, "it is not a Halvessa preset" },
    UnreadableTargetCase { "WidthInADamagedDefault", "<HLVS fmt=\"1\"><PARAM", true, "it is damaged or not a preset" },
    UnreadableTargetCase { "WidthInAnotherProgramsDefault", "<OTHER fmt=\"1\"/>", true, "it is not a Halvessa preset" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.title); });
}
