/*
 * Tests saving and restoring the processor's session: byte-stable round trips, refusal of
 * malformed or oversized blobs, the record of the loaded or missing preset, extra state values,
 * and how a stored value that a parameter cannot hold is taken. Blobs either come from
 * getStateInformation or are hand-built XML text wrapped by wrap in the framework's binary layout,
 * so a test can place exactly the bytes it means to. Preset files live under
 * storage::getBankRoot() and are created and deleted by the tests that need them. After a refused
 * restore, the processor must keep its values and still produce clean audio.
 */
#include <gtest/gtest.h>

#include "core/storage/BankFolder.h"
#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "support/TestHelpers.h"

#include <thread>

namespace
{
    using TestHelpers::setPlain;
    using TestHelpers::plain;
    using TestHelpers::defaultOf;

    constexpr juce::uint32 binaryMagic = 0x21324356;

    /** The framework's binary wrapper around XML text written by hand. */
    juce::MemoryBlock wrap (const juce::String& xmlText)
    {
        // This is the layout getXmlFromBinary reads back: the magic, the UTF-8 byte count of the
        // text, the text itself and a terminating zero byte.
        juce::MemoryOutputStream out;
        out.writeInt ((int) binaryMagic);
        out.writeInt ((int) xmlText.getNumBytesAsUTF8());
        out << xmlText;
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock save (PluginProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    void restore (PluginProcessor& p, const juce::MemoryBlock& block)
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
    }

    std::unique_ptr<juce::XmlElement> parse (const juce::MemoryBlock& block)
    {
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    juce::String sessionWith (const juce::String& rootAttributes, const juce::String& children)
    {
        // The root tag is HLVS, as in saved sessions; rootAttributes and children are inserted
        // without escaping.
        return "<HLVS " + rootAttributes + ">" + children + "</HLVS>";
    }

    juce::String ratioEntry (const juce::String& value)
    {
        return "<PARAM id=\"" + ParameterIds::ratio + "\" value=\"" + value + "\"/>";
    }

    // Prepares the processor, then runs eight blocks of fresh noise, each with a different seed,
    // and fails at the first block that is not clean audio.
    bool producesCleanAudio (PluginProcessor& p)
    {
        p.prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (4, 256);
        juce::MidiBuffer midi;
        for (int i = 0; i < 8; ++i)
        {
            TestHelpers::fillNoise (buffer, 0.9f, i + 1);
            p.processBlock (buffer, midi);
            if (! TestHelpers::isCleanAudio (buffer))
                return false;
        }
        return true;
    }
}

//==============================================================================
TEST (SessionState, RoundTripsAndSavesTheSameBytesTwice)
{
    auto a = TestHelpers::makeProcessor();
    setPlain (*a, ParameterIds::ratio, 5.0f);
    setPlain (*a, ParameterIds::attack, -37.5f);
    // A state value that lives outside the parameters, so the round trip covers extra children
    // too.
    a->setStateValue ("900", StateKeys::width, StateKeys::extraChild);
    const auto first = save (*a);
    // Saving again with no change must give identical bytes, so the saved form carries nothing
    // that varies from one save to the next.
    EXPECT_EQ (save (*a), first);

    auto b = TestHelpers::makeProcessor();
    restore (*b, first);
    EXPECT_EQ (plain (*b, ParameterIds::ratio), 5.0f);
    EXPECT_EQ (plain (*b, ParameterIds::attack), -37.5f);
    EXPECT_EQ (b->getStateValue (StateKeys::width, StateKeys::extraChild), "900");
    EXPECT_EQ (save (*b), first);
}

TEST (SessionState, AppendsTheLoadedPresetAttributesAndLeavesOutMeterAndSlots)
{
    auto p = TestHelpers::makeProcessor();
    // Adds an ABSlots child to the tree and an empty missing-preset record. The save must omit the
    // child and must still name the Default as the loaded preset.
    p->parameterState.state.appendChild (juce::ValueTree ("ABSlots"), nullptr);
    p->setMissingPreset ({}, {});
    const auto xml = parse (save (*p));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "HLVS");

    // The four preset and format attributes come last and in this order, after whatever the
    // parameter tree writes.
    const auto n = xml->getNumAttributes();
    ASSERT_GE (n, 4);
    EXPECT_EQ (xml->getAttributeName (n - 4), StateKeys::loadedName);
    EXPECT_EQ (xml->getAttributeName (n - 3), StateKeys::loadedPath);
    EXPECT_EQ (xml->getAttributeName (n - 2), StateKeys::loadedTime);
    EXPECT_EQ (xml->getAttributeName (n - 1), StateKeys::sessionFormat);
    EXPECT_EQ (xml->getStringAttribute (StateKeys::sessionFormat), "1");
    EXPECT_EQ (xml->getStringAttribute (StateKeys::loadedName), "Default") << "the Default was applied at construction";

    EXPECT_EQ (xml->getChildByName ("ABSlots"), nullptr);
    // The gain reduction parameter must not appear among the saved entries.
    for (auto* child : xml->getChildIterator())
        EXPECT_NE (child->getStringAttribute ("id"), ParameterIds::gainReduction);
}

//==============================================================================
struct BadBlobCase { const char* name; std::function<juce::MemoryBlock()> make; };

class SessionRestoreRefuses : public ::testing::TestWithParam<BadBlobCase> {};

TEST_P (SessionRestoreRefuses, BadBlobsAndKeepsTheProcessorWorking)
{
    auto p = TestHelpers::makeProcessor();
    setPlain (*p, ParameterIds::ratio, 6.0f);
    // Even a refused restore bumps stateGeneration by exactly one.
    const auto generation = p->stateGeneration.load();

    restore (*p, GetParam().make());

    EXPECT_EQ (plain (*p, ParameterIds::ratio), 6.0f);
    EXPECT_EQ (p->stateGeneration.load(), generation + 1);
    EXPECT_TRUE (p->slotBank.filled[0] && p->slotBank.filled[1]) << "the slots are still re-derived";
    EXPECT_TRUE (producesCleanAudio (*p));
}

namespace
{
    /** A session whose deepest element sits at the given level, the root being level 1. */
    juce::String nested (int depth)
    {
        juce::String open, close;
        // Puts depth - 1 <n> elements inside the root: nested (65) places 64 levels under the
        // root, 65 in all, with the ratio entry at level 2.
        for (int i = 1; i < depth; ++i) { open << "<n>"; close = "</n>" + close; }
        return sessionWith ({}, ratioEntry ("1") + open + close);
    }

    juce::MemoryBlock paddedTo (int totalBytes)
    {
        auto text = sessionWith ({}, ratioEntry ("1"));
        // The length field is a fixed int, so each added space grows the blob by exactly one byte;
        // padding by totalBytes minus the unpadded size lands exactly on totalBytes.
        const auto overhead = (int) wrap (text).getSize();
        text = text.replace ("</HLVS>", juce::String::repeatedString (" ", totalBytes - overhead) + "</HLVS>");
        auto block = wrap (text);
        jassert ((int) block.getSize() == totalBytes);
        return block;
    }

    // Attribute text full of "/>" pulls a naive depth count down while the real nesting is deep.
    juce::String slashTrick()
    {
        juce::String open, close;
        // 200 levels of <n> elements, so counting the root, the ratio entry sits at level 202.
        for (int i = 0; i < 200; ++i) { open << "<n a=\"/>/>\">"; close = "</n>" + close; }
        return sessionWith ({}, open + ratioEntry ("1") + close);
    }
}

// 65537 bytes is one over the largest accepted size, and 65 levels is one over the deepest
// allowed. The other blobs have a wrong root, no magic or no structure at all. The final lambda
// names each case in the test output.
INSTANTIATE_TEST_SUITE_P (Blobs, SessionRestoreRefuses, ::testing::Values (
    BadBlobCase { "Empty", [] { return juce::MemoryBlock(); } },
    BadBlobCase { "OneByteTooLarge", [] { return paddedTo (65537); } },
    BadBlobCase { "NestedDeeperThan64", [] { return wrap (nested (65)); } },
    BadBlobCase { "SlashTrick", [] { return wrap (slashTrick()); } },
    BadBlobCase { "WrongRoot", [] { return wrap ("<OTHER>" + ratioEntry ("1") + "</OTHER>"); } },
    BadBlobCase { "Garbage", [] { juce::MemoryBlock m (3000); juce::Random r (7); r.fillBitsRandomly (m.getData(), m.getSize()); return m; } },
    BadBlobCase { "PlainText", [] { return juce::MemoryBlock ("HLVS", 4); } }),
    [] (const auto& blob) { return std::string (blob.param.name); });

TEST (SessionRestore, AcceptsTheLimitsThemselves)
{
    auto p = TestHelpers::makeProcessor();
    // Exactly 65536 bytes and exactly 64 levels are accepted; the ratio is set back to 4 before
    // the next restore, so each restore's change to 1 is visible.
    restore (*p, paddedTo (65536));
    EXPECT_EQ (plain (*p, ParameterIds::ratio), 1.0f);

    setPlain (*p, ParameterIds::ratio, 4.0f);
    restore (*p, wrap (nested (64)));
    EXPECT_EQ (plain (*p, ParameterIds::ratio), 1.0f) << "64 levels are allowed";

    setPlain (*p, ParameterIds::ratio, 4.0f);
    restore (*p, wrap ("<hlvs>" + ratioEntry ("3") + "</hlvs>"));
    EXPECT_EQ (plain (*p, ParameterIds::ratio), 3.0f) << "the root tag compares ignoring case";
}

TEST (SessionRestore, NonFiniteValuesFallBackToDefaults)
{
    auto p = TestHelpers::makeProcessor();
    // None of these texts is a finite number; the ratio is set to 6 first, so falling back to the
    // default shows up as a change.
    for (const auto& bad : juce::StringArray { "nan", "inf", "-inf", "1e999" })
    {
        setPlain (*p, ParameterIds::ratio, 6.0f);
        restore (*p, wrap (sessionWith ({}, ratioEntry (bad))));
        EXPECT_EQ (plain (*p, ParameterIds::ratio), defaultOf (*p, ParameterIds::ratio)) << bad;
    }
    EXPECT_TRUE (producesCleanAudio (*p));
}

TEST (SessionRestore, AppliesAStoredGainReductionEntryLikeAnyOther)
{
    auto p = TestHelpers::makeProcessor();
    // Saves leave this entry out, but a restore still applies it when it is present.
    restore (*p, wrap (sessionWith ({}, "<PARAM id=\"" + ParameterIds::gainReduction + "\" value=\"0.5\"/>")));
    EXPECT_NEAR (plain (*p, ParameterIds::gainReduction), 0.5f, 1e-3f);
}

//==============================================================================
class SessionLoadedPreset : public ::testing::Test
{
protected:
    // Builds the four root attributes in the order save writes them; the time defaults to "0".
    juce::String attributes (const juce::String& name, const juce::String& path, const juce::String& time = "0")
    {
        return StateKeys::loadedName + "=\"" + name + "\" " + StateKeys::loadedPath + "=\"" + path + "\" "
             + StateKeys::loadedTime + "=\"" + time + "\" " + StateKeys::sessionFormat + "=\"1\"";
    }

    std::unique_ptr<PluginProcessor> p = TestHelpers::makeProcessor();
};

TEST_F (SessionLoadedPreset, ExistingBankFileBecomesTheLoadedPresetWithTheStoredTime)
{
    const auto file = storage::getBankRoot().getChildFile ("Session/Kept.HalvessaPreset");
    ASSERT_TRUE (file.create().wasOk());
    // The stored path is relative to the bank root and the file exists, so it becomes the loaded
    // preset with the stored time.
    restore (*p, wrap (sessionWith (attributes ("Kept", "Session/Kept.HalvessaPreset", "1234567890123"), {})));

    EXPECT_EQ (p->getLoadedPresetPath(), file);
    EXPECT_EQ (p->loadedPresetFileTime, 1234567890123);
    EXPECT_EQ (p->getLoadedPresetName(), "Kept");
    EXPECT_EQ (p->slotBank.names[0], "Kept");

    const auto xml = parse (save (*p));
    // The save writes the path relative to the bank root again, along with the stored time
    // unchanged.
    EXPECT_EQ (xml->getStringAttribute (StateKeys::loadedPath), "Session/Kept.HalvessaPreset");
    EXPECT_EQ (xml->getStringAttribute (StateKeys::loadedTime), "1234567890123");
    file.deleteFile();
}

TEST_F (SessionLoadedPreset, TwoDotsInsideNamesKeepTheLoadedPath)
{
    const auto file = storage::getBankRoot().getChildFile ("Live..Set/Verse..Chorus.HalvessaPreset");
    ASSERT_TRUE (file.create().wasOk());
    // A ".." inside a file or folder name is not a parent step, so this path stays inside the bank
    // and is kept.
    p->setLoadedPreset (file, "Verse..Chorus");

    const auto xml = parse (save (*p));
    EXPECT_EQ (xml->getStringAttribute (StateKeys::loadedPath), "Live..Set/Verse..Chorus.HalvessaPreset");

    auto restored = TestHelpers::makeProcessor();
    restore (*restored, save (*p));
    EXPECT_EQ (restored->getLoadedPresetPath(), file) << "SAVE still has a preset to overwrite";
    EXPECT_EQ (restored->getLoadedPresetName(), "Verse..Chorus");
    file.getParentDirectory().deleteRecursively();
}

TEST_F (SessionLoadedPreset, DeletedPresetLeavesAMissingRecordThatIsSavedAgain)
{
    // No such file exists: there is no loaded preset and the time is 0, but the path is kept as
    // the missing record and written again on save.
    restore (*p, wrap (sessionWith (attributes ("Gone", "Session/Gone.HalvessaPreset", "99"), {})));
    EXPECT_EQ (p->getLoadedPresetPath(), juce::File());
    EXPECT_EQ (p->loadedPresetFileTime, 0);
    EXPECT_EQ (p->getMissingPresetPath(), storage::getBankRoot().getChildFile ("Session/Gone.HalvessaPreset"));
    EXPECT_EQ (p->slotBank.names[1], "Gone");
    EXPECT_EQ (parse (save (*p))->getStringAttribute (StateKeys::loadedPath), "Session/Gone.HalvessaPreset");
}

TEST_F (SessionLoadedPreset, PathsLeavingTheBankNeverLoadAFile)
{
    const auto outside = storage::getBankRoot().getParentDirectory().getChildFile ("outside.HalvessaPreset");
    ASSERT_TRUE (outside.create().wasOk());
    // A parent step, an absolute path, and a path that leaves the bank through a nested parent
    // step. None of them may load a file, and any missing record must stay inside the bank.
    for (const auto& path : juce::StringArray { "../outside.HalvessaPreset", outside.getFullPathName(), "Session/../../outside.HalvessaPreset" })
    {
        restore (*p, wrap (sessionWith (attributes ("Outside", path), {})));
        EXPECT_EQ (p->getLoadedPresetPath(), juce::File()) << path;
        const auto missing = p->getMissingPresetPath();
        EXPECT_TRUE (missing == juce::File() || missing.isAChildOf (storage::getBankRoot())) << path;
    }
    outside.deleteFile();
}

TEST_F (SessionLoadedPreset, RestoreDropsAStaleMissingRecordAndSeedsInitForNoName)
{
    p->setMissingPreset (storage::getBankRoot().getChildFile ("Old.HalvessaPreset"), "Old");
    // A restore with an empty path clears the earlier missing record.
    restore (*p, wrap (sessionWith (attributes ("Old", ""), {})));
    EXPECT_EQ (p->getMissingPresetPath(), juce::File());

    // With no name at all, both slots are named INIT.
    restore (*p, wrap (sessionWith (attributes ("", ""), {})));
    EXPECT_EQ (p->slotBank.names[0], "INIT");
    EXPECT_EQ (p->slotBank.names[1], "INIT");
}

TEST_F (SessionLoadedPreset, RestoreOffTheMessageThreadSeedsTheSlotsLaterOnIt)
{
    p->slotBank.seedSlots ("Before");
    const auto blob = wrap (sessionWith (attributes ("Later", ""), ratioEntry ("5")));
    // The restore runs on a thread other than the message thread: parameters change at once, but
    // the slots change only once messages are pumped.
    std::thread host ([&] { restore (*p, blob); });
    host.join();

    EXPECT_EQ (plain (*p, ParameterIds::ratio), 5.0f);
    EXPECT_EQ (p->slotBank.names[0], "Before") << "the slots are touched on the message thread only";
    // Pumps messages in 10 ms steps, for up to 5 s, until the new slot name arrives.
    for (int waitedMs = 0; p->slotBank.names[0] != "Later" && waitedMs < 5000; waitedMs += 10)
        TestHelpers::pumpMessages (10);
    EXPECT_EQ (p->slotBank.names[0], "Later");
    // The seeded slot also holds the restored ratio.
    EXPECT_EQ (p->slotBank.slots[1].values[ParameterIds::ratio], 5.0f);
}

//==============================================================================
TEST (SessionStateValues, MatchIgnoringCaseAndAppendWhenMissing)
{
    auto p = TestHelpers::makeProcessor();
    // A missing key returns the marker text "Invalid Tree!!", not an empty string.
    EXPECT_EQ (p->getStateValue ("vx_halvesa_width", "EXTRA"), "Invalid Tree!!");
    p->setStateValue ("700", "vx_halvesa_width", "EXTRA");
    // The same key and child type in another case update the existing entry rather than appending
    // a second one, and its child type stays as first written.
    p->setStateValue ("800", "VX_HALVESA_WIDTH", "extra");
    EXPECT_EQ (p->getStateValue ("Vx_Halvesa_Width", "Extra"), "800");
    EXPECT_EQ (p->parameterState.state.getChildWithProperty ("id", "vx_halvesa_width").getType().toString(), "EXTRA");
}

// A stored value a parameter cannot hold (out of range, between steps) is taken as the nearest
// one it can; text that is no number at all counts as missing (the default). Either way the
// next save must say what the parameter took, and restore to itself from there. An attribute
// given twice is read as its first copy, as the tree reads it.
TEST (SessionRestore, ValuesAParameterCannotHoldAreSavedAsTheOnesItTook)
{
    struct Case { juce::String id, attributes; float expected; };
    const auto sc = ParameterIds::scSwitch, ratio = ParameterIds::ratio;
    // An expected value of -1 stands for the parameter's default. The switch clamps 570 to 1 and
    // -3 to 0; ratio rounds 2.5 to the step at 3 and clamps 1e30 to 6; trailing text and a
    // non-numeric first copy count as missing; with two values, the first one, 5, wins.
    for (const auto& c : { Case { sc, "value=\"570\"", 1.0f }, Case { sc, "value=\"-3\"", 0.0f },
                           Case { ratio, "value=\"2.5\"", 3.0f }, Case { ratio, "value=\"1e30\"", 6.0f },
                           Case { ratio, "value=\"5abc\"", -1.0f }, Case { sc, "value=\"width\" value=\"570\"", -1.0f },
                           Case { ratio, "value=\"5\" value=\"20\"", 5.0f } })
    {
        auto p = TestHelpers::makeProcessor();
        for (int round = 0; round < 2; ++round) // the first restore meets defaults, the second its own values
            restore (*p, wrap (sessionWith ({}, "<PARAM id=\"" + c.id + "\" " + c.attributes + "/>")));
        const auto took = plain (*p, c.id);
        EXPECT_EQ (took, c.expected < 0.0f ? defaultOf (*p, c.id) : c.expected) << c.id << " " << c.attributes;

        const auto first = save (*p);
        const auto xml = parse (first);
        ASSERT_NE (xml, nullptr);
        // Checked only where the entry is saved with a value; the saved number must be the value
        // the parameter took.
        if (const auto* entry = xml->getChildByAttribute ("id", c.id); entry != nullptr && entry->hasAttribute ("value"))
            EXPECT_EQ ((float) entry->getDoubleAttribute ("value"), took) << c.id << " " << c.attributes;

        restore (*p, first);
        // Restoring the saved blob and saving again must reproduce it byte for byte.
        EXPECT_EQ (save (*p), first) << c.id << " " << c.attributes;
    }
}

// The framework finds a parameter's entry by its id alone: an element of another kind carrying
// a parameter's id must not set it (here it would have set Out to NaN), and must not be saved.
TEST (SessionRestore, OnlyParameterEntriesSetParameters)
{
    // A misspelled tag carrying Out's id with NaN, and an EXTRA child carrying ratio's id.
    for (const auto& stray : { "<PARMA id=\"" + ParameterIds::out + "\" value=\"nan\"/>",
                               "<EXTRA id=\"" + ParameterIds::ratio + "\" value=\"5\"/>" })
    {
        auto p = TestHelpers::makeProcessor();
        restore (*p, wrap (sessionWith ({}, stray)));
        for (const auto& id : { ParameterIds::out, ParameterIds::ratio })
            EXPECT_EQ (plain (*p, id), defaultOf (*p, id)) << stray;
        EXPECT_TRUE (producesCleanAudio (*p));

        const auto first = save (*p);
        // Neither stray element may reach the next save.
        EXPECT_FALSE (first.toString().contains ("PARMA") || first.toString().contains ("EXTRA id=\"" + ParameterIds::ratio)) << stray;
        restore (*p, first);
        EXPECT_EQ (save (*p), first) << stray;
    }
}
