/*
 * Tests reading preset files: what readPresetFile takes from a well-formed document, which single
 * entries it keeps or drops, and which whole files it refuses. A preset is an XML document inside
 * a container that begins with a tag and a length, which writePresetText and makeContainer build;
 * bare XML without it is refused. A refused read leaves the caller's snapshot as it was, and the
 * sentinel snapshot checks this; a read that succeeds clears the snapshot before filling it.
 */
#include "support/StorageTestSupport.h"

#include "core/storage/PresetFile.h"
#include "core/storage/XmlNestingDepth.h"
#include "platform/FileIdentity.h"

using namespace storage;

namespace
{
using namespace StorageTest;

// The root sets fmt 3 and there are two PARAM values. Of the EXTRA entries, the name is ignored,
// the note is unescaped, and the tags are split on commas with blanks trimmed and empty items
// dropped, giving bass and warm.
const std::string goodDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
    "<HLVS fmt=\"3\">\r\n"
    "  <PARAM id=\"vx_halvesa_ratio_sldr\" value=\"2\"/>\r\n"
    "  <PARAM id=\"vx_halvesa_attack_sldr\" value=\"12.3\"/>\r\n"
    "  <EXTRA id=\"vx_halvesa_presetname\" value=\"Ignored\"/>\r\n"
    "  <EXTRA id=\"vx_halvesa_presetnote\" value=\"Warm &amp; wide\"/>\r\n"
    "  <EXTRA id=\"vx_halvesa_presettags\" value=\" bass,, warm \"/>\r\n"
    "</HLVS>\r\n";

// Holds values that a read must either replace completely or leave alone.
PresetSnapshot makeSentinel()
{
    PresetSnapshot s;
    s.name = "sentinel";
    s.description = "untouched";
    s.values["x"] = 42.0f;
    return s;
}

TEST (PresetReader, ReadsValuesNoteAndTagsAndTakesTheNameFromTheFile)
{
    ScratchFolder scratch;
    // The name is the file name without its last extension, so "My Tone.old.HalvessaPreset" gives
    // "My Tone.old"; the name entry inside the file plays no part.
    const auto file = scratch / "My Tone.old.HalvessaPreset";
    writePresetText (file, goodDocument);

    PresetSnapshot out = makeSentinel();
    ASSERT_TRUE (readPresetFile (file, out));
    EXPECT_EQ (out.name, "My Tone.old");
    EXPECT_EQ (out.fmt, 3);
    EXPECT_EQ (out.description, "Warm & wide");
    EXPECT_EQ (out.tags, juce::StringArray ({ "bass", "warm" }));
    EXPECT_EQ (out.values.size(), 2u);
    EXPECT_FLOAT_EQ (out.values.at ("vx_halvesa_attack_sldr"), 12.3f);
    EXPECT_EQ (out.values.count ("x"), 0u) << "the snapshot is reset before it is filled";
    EXPECT_FALSE (out.applyMode);
    EXPECT_EQ (out.mode, 0);
}

TEST (PresetReader, NameComesFromTheFileNameWhateverTheFileSays)
{
    ScratchFolder scratch;
    writePresetText (scratch / ".HalvessaPreset", goodDocument);
    writePresetText (scratch / "Renamed.HalvessaPreset", goodDocument);

    PresetSnapshot out;
    ASSERT_TRUE (readPresetFile (scratch / ".HalvessaPreset", out));
    // A file named only by the extension keeps that whole name rather than an empty one.
    EXPECT_EQ (out.name, ".HalvessaPreset");
    ASSERT_TRUE (readPresetFile (scratch / "Renamed.HalvessaPreset", out));
    EXPECT_EQ (out.name, "Renamed");
}

TEST (PresetReader, ParamEntriesFollowTheValueRules)
{
    ScratchFolder scratch;
    const auto file = scratch / "p.HalvessaPreset";
    writePresetText (file, "<HLVS>"
                           "<PARAM id=\"a\" value=\"abc\"/>"        // no number: 0
                           "<PARAM id=\"b\"/>"                      // no value: skipped
                           "<PARAM id=\"c\" value=\"inf\"/>"        // not finite: skipped
                           "<PARAM id=\"d\" value=\"1e300\"/>"      // beyond float: skipped
                           "<PARAM value=\"5\"/>"                   // no id: skipped
                           "<param id=\"e\" value=\"1\"/>"          // tag case ignored
                           "<PARAM id=\"e\" value=\"2\"/>"          // later duplicate wins
                           "<EXTRA id=\"vx_halvesa_presetnote\"/>"  // no value: empty note
                           "<OTHER id=\"f\" value=\"3\"/>"
                           "</HLVS>");
    PresetSnapshot out;
    ASSERT_TRUE (readPresetFile (file, out));
    // A root without an fmt attribute reads as format 1.
    EXPECT_EQ (out.fmt, 1);
    EXPECT_EQ (out.values, (std::map<juce::String, float> { { "a", 0.0f }, { "e", 2.0f } }));
    EXPECT_TRUE (out.description.isEmpty());
}

struct RefusedFile
{
    const char* label;
    std::string bytes;
};

class PresetReaderRefuses : public ::testing::TestWithParam<RefusedFile> {};

TEST_P (PresetReaderRefuses, LeavesTheSnapshotUntouched)
{
    ScratchFolder scratch;
    const auto file = scratch / "bad.HalvessaPreset";
    writeBytes (file, GetParam().bytes);

    auto out = makeSentinel();
    // Besides returning false, a refused read must leave all three sentinel fields unchanged.
    EXPECT_FALSE (readPresetFile (file, out));
    EXPECT_EQ (out.name, "sentinel");
    EXPECT_EQ (out.description, "untouched");
    EXPECT_EQ (out.values.size(), 1u);
}

// nested (n) holds n + 1 levels once the HLVS root is counted; the tests below find n = maxDepth -
// 1 accepted and n = maxDepth refused.
std::string nested (int depth, const std::string& inner = {})
{
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    text += inner;
    for (int i = 0; i < depth; ++i) text += "</a>";
    return "<HLVS>" + text + "</HLVS>";
}

// Builds the container header: the four characters VC2! followed by n as a 32-bit length, lowest
// byte first, so n = 4 gives VC2! and then 04 00 00 00.
std::string lengthField (juce::uint32 n)
{
    std::string s = "VC2!";
    for (int i = 0; i < 4; ++i) s.push_back ((char) ((n >> (8 * i)) & 0xff));
    return s;
}

// headerOnly declares four bytes and supplies none, and zeroLength declares none but carries a
// body. "/>" in text and "</a>" inside comments close nothing, so those documents still nest
// 100000 deep. The doctype defines an entity in terms of itself, and oversize pads the body to
// maxFileBytes plus the root's tags.
INSTANTIATE_TEST_SUITE_P (Files, PresetReaderRefuses, ::testing::Values (
    RefusedFile { "empty", "" },
    RefusedFile { "oneByte", "V" },
    RefusedFile { "headerOnly", lengthField (4) },
    RefusedFile { "zeroLength", lengthField (0) + "<HLVS/>" + std::string (1, '\0') },
    RefusedFile { "unrelated", "%PDF-1.4 not a preset at all" },
    RefusedFile { "plainXml", "<HLVS fmt=\"1\"/>" },
    RefusedFile { "lowerCaseRoot", makeContainer ("<hlvs fmt=\"1\"/>") },
    RefusedFile { "otherRoot", makeContainer ("<PRESET/>") },
    RefusedFile { "brokenXml", makeContainer ("<HLVS><PARAM id=\"a\" value=\"1\"") },
    RefusedFile { "deep", makeContainer (nested (XmlNesting::maxDepth)) },
    RefusedFile { "veryDeep", makeContainer (nested (100000)) },
    RefusedFile { "hiddenByCloseTagsInText", makeContainer ("<HLVS>" + [] { std::string s; for (int i = 0; i < 100000; ++i) s += "<a>/>"; return s; }() + "</HLVS>") },
    RefusedFile { "hiddenByComments", makeContainer ("<HLVS>" + [] { std::string s; for (int i = 0; i < 100000; ++i) s += "<a><!--</a>-->"; return s; }() + "</HLVS>") },
    RefusedFile { "doctype", makeContainer ("<!DOCTYPE HLVS [<!ENTITY e \"&e;\">]><HLVS>&e;</HLVS>") },
    RefusedFile { "oversize", makeContainer ("<HLVS>" + std::string ((size_t) PresetFileLimits::maxFileBytes, ' ') + "</HLVS>") }),
    [] (const auto& info) { return std::string (info.param.label); });

TEST (PresetReader, AcceptsNestingUpToTheLimit)
{
    ScratchFolder scratch;
    const auto file = scratch / "p.HalvessaPreset";
    writePresetText (file, nested (XmlNesting::maxDepth - 1));
    PresetSnapshot out;
    EXPECT_TRUE (readPresetFile (file, out));
}

TEST (PresetReader, RefusesMissingPathsAndFolders)
{
    ScratchFolder scratch;
    (scratch / "folder.HalvessaPreset").createDirectory();
    PresetSnapshot out;
    EXPECT_FALSE (readPresetFile ({}, out));
    EXPECT_FALSE (readPresetFile (scratch / "missing.HalvessaPreset", out));
    EXPECT_FALSE (readPresetFile (scratch / "folder.HalvessaPreset", out));
    EXPECT_EQ (readPresetXml (scratch / "folder.HalvessaPreset"), nullptr);
}

TEST (PresetReader, RefusesAFileNobodyMayReadEvenForRoot)
{
    ScratchFolder scratch;
    const auto file = scratch / "p.HalvessaPreset";
    writePresetText (file, goodDocument);
    ASSERT_TRUE (Platform::setReadProtected (file, true));

    auto out = makeSentinel();
    EXPECT_FALSE (readPresetFile (file, out));
    EXPECT_EQ (out.description, "untouched");

    // Once the protection is lifted, the same file reads, so the earlier failure came from the
    // protection alone.
    ASSERT_TRUE (Platform::setReadProtected (file, false));
    EXPECT_TRUE (readPresetFile (file, out));
}

TEST (PresetReader, ParameterAliasesPassUnknownIdsThrough)
{
    // An id with no alias, and the empty id, come back unchanged.
    EXPECT_EQ (resolveParameterAlias ("vx_halvesa_ratio_sldr"), "vx_halvesa_ratio_sldr");
    EXPECT_EQ (resolveParameterAlias (""), "");
}
}
