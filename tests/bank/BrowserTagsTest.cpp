#include "BrowserTestSupport.h"

#include "BankTestTree.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "core/storage/PresetFile.h"
#include "core/storage/SavePlanning.h"
#include "platform/FileTimes.h"
#include "support/TestHelpers.h"

#include <sys/stat.h>

namespace
{
using BrowserTest::writePreset;

class BrowserTags : public BrowserTest::Fixture
{
protected:
    juce::StringArray tagsOnDisk (const juce::File& file)
    {
        PresetSnapshot snapshot;
        EXPECT_TRUE (storage::readPresetFile (file, snapshot));
        return snapshot.tags;
    }
};

TEST_F (BrowserTags, TaggingTheLoadedPresetWritesTheFileAndKeepsTheRecordCurrent)
{
    const auto bass = writePreset ("Bass.HalvessaPreset", 6.0f, "Round low end", { "Warm" });
    BankTest::setWriteTimeMs (bass, 1'600'000'000'000);
    auto& b = makeShownBrowser();
    b.loadPresetAtRow (1, false);
    ASSERT_EQ (processor->loadedPresetFileTime, 1'600'000'000'000);

    b.toggleTag (bass, "dark");
    EXPECT_EQ (tagsOnDisk (bass), (juce::StringArray { "Warm", "dark" }));
    EXPECT_EQ (b.getStripText(), "\"dark\" added to \"Bass\".");
    EXPECT_EQ (processor->getLoadedPresetPath(), bass);
    EXPECT_EQ (processor->getLoadedPresetName(), "Bass");
    EXPECT_NE (processor->loadedPresetFileTime, 1'600'000'000'000);
    EXPECT_EQ (processor->loadedPresetFileTime, Platform::getLastWriteTimeMs (bass));

    PresetSnapshot after;
    ASSERT_TRUE (storage::readPresetFile (bass, after));
    EXPECT_EQ (after.description, "Round low end") << "only the tags change";
    EXPECT_FLOAT_EQ (after.values[ParameterIds::ratio], 6.0f);

    // Unticked in the menu's spelling, the stored spelling goes.
    b.toggleTag (bass, "WARM");
    EXPECT_EQ (tagsOnDisk (bass), juce::StringArray ("dark"));
    EXPECT_EQ (b.getStripText(), "\"WARM\" removed from \"Bass\".");
}

TEST_F (BrowserTags, TaggingACaseVariantLeavesTheLoadedPresetsRecordAlone)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    const auto lower = writePreset ("warm.HalvessaPreset");
    BankTest::setWriteTimeMs (warm, 1'600'000'000'000);
    auto& b = makeShownBrowser();
    b.loadPresetAtRow (b.presetPaths.indexOf (warm), false);
    ASSERT_EQ (processor->getLoadedPresetPath(), warm);
    ASSERT_EQ (processor->loadedPresetFileTime, 1'600'000'000'000);

    // Someone changes Warm outside the plug-in, then "warm" is tagged here.
    BankTest::setWriteTimeMs (warm, 1'600'000'500'000);
    b.toggleTag (lower, "dark");
    EXPECT_EQ (tagsOnDisk (lower), juce::StringArray ("dark"));
    EXPECT_EQ (processor->getLoadedPresetPath(), warm);
    EXPECT_EQ (processor->loadedPresetFileTime, 1'600'000'000'000) << "Warm's change must still be seen as one";
    EXPECT_TRUE (storage::hasChangedOnDisk (warm, processor->loadedPresetFileTime));
}

TEST_F (BrowserTags, ATaggedPresetIsFoundByItsTagOnceTheNextIndexArrives)
{
    const auto bass = writePreset ("Bass.HalvessaPreset");
    auto& b = makeShownBrowser();
    b.toggleTag (bass, "gritty");

    b.searchBox.setText ("#grit", false);
    b.runSearch();
    EXPECT_TRUE (b.presetPaths.isEmpty()) << "the installed index is older than the tag";

    b.startIndexPass();
    runCaughtPasses();
    EXPECT_EQ (BrowserTest::relativePaths (b.presetPaths), juce::StringArray ("Bass.HalvessaPreset"));
    EXPECT_NE (b.getStripText(), VXBankBrowser::bankChangedText) << "the browser's own write is no news";
}

struct RefusalCase
{
    const char* name;
    std::function<juce::File()> makePreset;
    const char* tag;
    const char* expectedStatus;
};

class TagRefusals : public BrowserTags, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P (TagRefusals, ChangeNothingAndSayWhy)
{
    const auto preset = GetParam().makePreset();
    const auto before = TestHelpers::readBytes (preset);
    auto& b = makeShownBrowser();

    b.toggleTag (preset, GetParam().tag);
    EXPECT_EQ (b.getStripText(), GetParam().expectedStatus);
    EXPECT_EQ (TestHelpers::readBytes (preset), before);
    ::chmod (preset.getFullPathName().toRawUTF8(), 0644);
}

juce::StringArray twelveTags()
{
    juce::StringArray tags;
    for (int i = 1; i <= 12; ++i)
        tags.add ("t" + juce::String (i));
    return tags;
}

INSTANTIATE_TEST_SUITE_P (BrowserTags, TagRefusals, ::testing::Values (
    RefusalCase { "Unreadable", [] { return BrowserTest::writeFile ("Broken.HalvessaPreset", "not a preset"); },
                  "warm", "Could not read that preset." },
    RefusalCase { "ThirteenthTag", [] { return writePreset ("Full.HalvessaPreset", 4.0f, {}, twelveTags()); },
                  "t13", "That is 13 tags; the limit is 12." },
    RefusalCase { "InvalidTag", [] { return writePreset ("P.HalvessaPreset"); },
                  "a\tb", "A tag cannot contain control characters." },
    RefusalCase { "LockedFile", []
                  {
                      const auto file = writePreset ("Locked.HalvessaPreset");
                      ::chmod (file.getFullPathName().toRawUTF8(), 0444);
                      return file;
                  },
                  "warm", "Could not update the tags of \"Locked\": it is locked (read-only)." }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
}
