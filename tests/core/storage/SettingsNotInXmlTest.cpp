// A settings file that is not the XML the product writes: JUCE reads a file that begins with
// the mark of one of its binary forms as settings in that form, whole, cut short or made of
// garbage, and that is damage like any other: kept, told, and nothing of it saved again. Two
// readers meeting one damage at the same moment keep one copy of it.
#include "support/StorageTestSupport.h"

#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/StorageNotices.h"
#include "support/RunTogether.h"

#include <functional>
#include <string>

using namespace storage;
using namespace std::string_literals;

namespace
{
using namespace StorageTest;

/** The bytes JUCE writes in one of its binary forms for two stars and value labels on. */
std::string juceBinaryForm (juce::PropertiesFile::StorageFormat format)
{
    const ScratchFolder scratch;
    auto options = makeGlobalSettingsOptions();
    options.storageFormat = format;
    juce::PropertiesFile settings (scratch / "binary.settings", options);
    settings.setValue ("favourites", "A/x.HalvessaPreset\nB/y.HalvessaPreset");
    settings.setValue ("labels_on", 1);
    EXPECT_TRUE (settings.save());
    return readBytes (settings.getFile());
}

/** The mark of JUCE's compressed form before a whole, valid zlib stream of the payload. */
std::string compressedMarkBefore (const std::string& payload)
{
    juce::MemoryOutputStream out;
    out.write ("CPRP", 4);
    {
        juce::GZIPCompressorOutputStream zipped (out);
        zipped.write (payload.data(), payload.size());
    }
    return { static_cast<const char*> (out.getData()), out.getDataSize() };
}

/** Bytes no one wrote on purpose, the same in every run. */
std::string garbage()
{
    constexpr int size = 300;
    juce::Random random (20240611);
    std::string bytes;
    for (int i = 0; i < size; ++i)
        bytes.push_back ((char) random.nextInt (256));
    return bytes;
}

struct NotXmlCase
{
    const char* title;
    std::function<std::string()> bytes;
};

class SettingsNotInXml : public CleanStorage, public ::testing::WithParamInterface<NotXmlCase> {};

TEST_P (SettingsNotInXml, IsKeptAndToldAndTheNextStarSavesNothingJuceMadeOfIt)
{
    const auto damaged = GetParam().bytes();
    const auto file = getGlobalSettingsFile();
    writeBytes (file, damaged);

    const auto preset = getBankRoot().getChildFile ("C/z.HalvessaPreset");
    writeBytes (preset, "x");
    StatusMessage error;
    ASSERT_TRUE (toggleFavourite (preset, error)) << error;

    EXPECT_NE (juce::parseXML (file), nullptr) << "saved as XML";
    const auto settings = openGlobalSettings();
    EXPECT_EQ (settings->getAllProperties().getAllKeys(), juce::StringArray ({ "favourites" }))
        << "no key read out of the damaged file was saved again";
    EXPECT_EQ (settings->getValue ("favourites"), "C/z.HalvessaPreset");

    const auto kept = keptCopiesOf (file);
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (readBytes (kept[0]), damaged) << "the damaged file is kept as it was, with whatever stars it held";
    EXPECT_EQ (Notices::take(), "The settings file could not be read and was reset to the defaults. A copy of the damaged file is "
                                "beside it, its name ending in " + endingOf (kept[0], file) + ".");
    EXPECT_EQ (Notices::take(), "") << "said once";
}

INSTANTIATE_TEST_SUITE_P (Forms, SettingsNotInXml, ::testing::Values (
    NotXmlCase { "PlainMarkBeforeGarbage", [] {
        // Two entries as JUCE reads them: a key of noise, and the favourites holding noise.
        return "PROP\x02\x00\x00\x00" "\x8f\x01noise\0\x13\x7f\0" "favourites\0\x01\x02\x03\0"s + garbage(); } },
    NotXmlCase { "AWholeFileInJucesPlainBinaryForm", [] { return juceBinaryForm (juce::PropertiesFile::storeAsBinary); } },
    NotXmlCase { "ACompressedFileCutShort", [] {
        const auto whole = juceBinaryForm (juce::PropertiesFile::storeAsCompressedBinary);
        return whole.substr (0, whole.size() / 2); } },
    NotXmlCase { "CompressedMarkBeforeAValidStreamOfGarbage", [] { return compressedMarkBefore (garbage()); } }),
    [] (const auto& testCase) { return std::string (testCase.param.title); });

/** Cut off while another program wrote it. */
const std::string cutSettings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                "  <VALUE name=\"labels_on\" val=\"1\"/>\n  <VALUE name=\"favou";

class ReadersAtOnce : public CleanStorage
{
protected:
    /** Puts the damaged file back with no copy of it kept. */
    static void damageAgain()
    {
        const auto file = getGlobalSettingsFile();
        for (const auto& copy : keptCopiesOf (file))
            copy.deleteFile();
        writeBytes (file, cutSettings);
    }
};

TEST_F (ReadersAtOnce, TwoReadersInOneHostKeepOneCopyOfTheDamage)
{
    constexpr int rounds = 20;
    for (int round = 0; round < rounds; ++round)
    {
        damageAgain();
        RunTogether::onTwoThreads ([] { openGlobalSettings(); }, [] { openGlobalSettings(); });

        const auto kept = keptCopiesOf (getGlobalSettingsFile());
        ASSERT_EQ (kept.size(), 1) << "round " << round;
        EXPECT_EQ (readBytes (kept[0]), cutSettings);
    }
}

TEST_F (ReadersAtOnce, TwoReadersInTwoHostsKeepOneCopyOfTheDamage)
{
    constexpr int rounds = 10;
    for (int round = 0; round < rounds; ++round)
    {
        damageAgain();
        const auto read = [] { return openGlobalSettings()->getValue ("labels_on").toStdString(); };
        const auto [first, second] = RunTogether::inTwoProcesses (read, read);
        ASSERT_EQ (first, "1");
        ASSERT_EQ (second, "1");

        const auto kept = keptCopiesOf (getGlobalSettingsFile());
        ASSERT_EQ (kept.size(), 1) << "round " << round;
        EXPECT_EQ (readBytes (kept[0]), cutSettings);
    }
}
}
