// The preset bar's arrows over banks that hold files which cannot be read: a step passes over
// them to the next preset that loads, says what it passed over, and a press never tries the
// same broken file again nor goes round for ever when nothing can be read. The browser is
// closed, as it is when the bar's arrows are used, so its messages go to the editor.
#include "BrowserTestSupport.h"

#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "platform/FileIdentity.h"

#include <string>
#include <vector>

namespace
{
    struct Press
    {
        int delta;
        /** Bank-relative path of the preset loaded afterwards ("" for none). */
        const char* loaded;
        /** What the press told the editor ("" for nothing). */
        const char* message;
    };

    struct LayoutCase
    {
        std::string title;
        std::vector<const char*> readable, broken;
        /** The preset loaded before the first press; nullptr: none. */
        const char* loadedFirst;
        /** Every preset starred, stepped in the Favorites view instead of the whole bank. */
        bool favourites;
        std::vector<Press> presses;
    };

    class StepOverUnreadable : public BrowserTest::Fixture, public ::testing::WithParamInterface<LayoutCase> {};
    using StepOverAProtectedFile = BrowserTest::Fixture;

    juce::String relativeLoadedPath (const PluginProcessor& processor)
    {
        return storage::getBankRelativePath (processor.getLoadedPresetPath());
    }
}

TEST_P (StepOverUnreadable, PassesThemOnceAndLoadsTheNextPresetThatReads)
{
    const auto& c = GetParam();
    // Only the test's own presets: the Default the processor wrote would be stepped through too.
    storage::getDefaultPresetFile().deleteFile();
    for (auto* path : c.readable)
        BrowserTest::writePreset (path);
    for (auto* path : c.broken)
        BrowserTest::writeFile (path, "not a preset");

    juce::StringArray messages;
    auto& b = makeBrowser();
    b.onMessage = [&messages] (const juce::String& text) { messages.add (text); };

    if (c.favourites)
    {
        StatusMessage error;
        for (const auto& list : { c.readable, c.broken })
            for (auto* path : list)
                ASSERT_TRUE (storage::toggleFavourite (BrowserTest::bankRoot().getChildFile (path), error)) << error;
        b.rescan();
        b.rebuildFavouritesList();
    }

    if (c.loadedFirst != nullptr)
    {
        const auto file = BrowserTest::bankRoot().getChildFile (c.loadedFirst);
        processor->setLoadedPreset (file, file.getFileNameWithoutExtension());
        b.currentName = file.getFileNameWithoutExtension();
    }

    for (size_t i = 0; i < c.presses.size(); ++i)
    {
        const auto& press = c.presses[i];
        messages.clear();
        b.stepPreset (press.delta);

        EXPECT_EQ (relativeLoadedPath (*processor), press.loaded) << "press " << i + 1;
        if (*press.loaded != 0)
            EXPECT_EQ (processor->getLoadedPresetName(), juce::String (press.loaded).fromLastOccurrenceOf ("/", false, false)
                                                                      .upToLastOccurrenceOf (".", false, false))
                << "press " << i + 1 << ": the name the bar shows";
        EXPECT_EQ (messages.joinIntoString ("|"), press.message) << "press " << i + 1;
    }
    EXPECT_EQ (b.view, c.favourites ? VXBankBrowser::favouritesView : VXBankBrowser::folderView);
}

INSTANTIATE_TEST_SUITE_P (BankLayouts, StepOverUnreadable, ::testing::Values (
    LayoutCase { "OneBrokenBetweenTwo", { "A.HalvessaPreset", "C.HalvessaPreset" }, { "B.HalvessaPreset" },
                 "A.HalvessaPreset", false,
                 { { 1, "C.HalvessaPreset", "Skipped \"B\" - could not read that file." },
                   { 1, "A.HalvessaPreset", "" },
                   { -1, "C.HalvessaPreset", "" },
                   { -1, "A.HalvessaPreset", "Skipped \"B\" - could not read that file." } } },
    LayoutCase { "TwoBrokenInARow", { "A.HalvessaPreset", "D.HalvessaPreset" }, { "B.HalvessaPreset", "C.HalvessaPreset" },
                 "A.HalvessaPreset", false,
                 { { 1, "D.HalvessaPreset", "Skipped 2 presets that could not be read." },
                   { -1, "A.HalvessaPreset", "Skipped 2 presets that could not be read." } } },
    LayoutCase { "BrokenAtTheEndWrapRound", { "A.HalvessaPreset", "B.HalvessaPreset" }, { "C.HalvessaPreset", "D.HalvessaPreset" },
                 "B.HalvessaPreset", false,
                 { { 1, "A.HalvessaPreset", "Skipped 2 presets that could not be read." },
                   { -1, "B.HalvessaPreset", "Skipped 2 presets that could not be read." } } },
    LayoutCase { "BrokenAtTheStartWrapRoundBackwards", { "B.HalvessaPreset", "C.HalvessaPreset" }, { "A.HalvessaPreset" },
                 "B.HalvessaPreset", false,
                 { { -1, "C.HalvessaPreset", "Skipped \"A\" - could not read that file." } } },
    LayoutCase { "AcrossFolders", { "Drums/Kick.HalvessaPreset", "Vocals/Lead.HalvessaPreset" }, { "Drums/Snare.HalvessaPreset" },
                 "Drums/Kick.HalvessaPreset", false,
                 { { 1, "Vocals/Lead.HalvessaPreset", "Skipped \"Snare\" - could not read that file." },
                   { -1, "Drums/Kick.HalvessaPreset", "Skipped \"Snare\" - could not read that file." } } },
    LayoutCase { "AWholeFolderBroken", { "Drums/Kick.HalvessaPreset", "Vocals/Lead.HalvessaPreset" },
                 { "Keys/One.HalvessaPreset", "Keys/Two.HalvessaPreset" }, "Drums/Kick.HalvessaPreset", false,
                 { { 1, "Vocals/Lead.HalvessaPreset", "Skipped 2 presets that could not be read." } } },
    LayoutCase { "EveryOtherPresetBroken", { "A.HalvessaPreset" }, { "B.HalvessaPreset", "C.HalvessaPreset" },
                 "A.HalvessaPreset", false,
                 { { 1, "A.HalvessaPreset", "Could not read any of the other 2 presets; nothing loaded." },
                   { 1, "A.HalvessaPreset", "Could not read any of the other 2 presets; nothing loaded." },
                   { -1, "A.HalvessaPreset", "Could not read any of the other 2 presets; nothing loaded." } } },
    LayoutCase { "TheOnlyOtherPresetBroken", { "A.HalvessaPreset" }, { "B.HalvessaPreset" },
                 "A.HalvessaPreset", false,
                 { { 1, "A.HalvessaPreset", "Could not read \"B\"; nothing loaded." },
                   { -1, "A.HalvessaPreset", "Could not read \"B\"; nothing loaded." } } },
    LayoutCase { "AllBrokenAndNothingLoaded", {}, { "A.HalvessaPreset", "Drums/B.HalvessaPreset", "Drums/C.HalvessaPreset" },
                 nullptr, false,
                 { { 1, "", "Could not read any of the 3 presets; nothing loaded." },
                   { -1, "", "Could not read any of the 3 presets; nothing loaded." } } },
    LayoutCase { "OneBrokenFileAlone", {}, { "A.HalvessaPreset" }, nullptr, false,
                 { { 1, "", "No other preset in the bank." } } },
    LayoutCase { "FavoritesPassTheirBrokenRows", { "Drums/Kick.HalvessaPreset", "Vocals/Lead.HalvessaPreset" },
                 { "Keys/Organ.HalvessaPreset" }, "Drums/Kick.HalvessaPreset", true,
                 { { 1, "Vocals/Lead.HalvessaPreset", "Skipped \"Organ\" - could not read that file." },
                   { 1, "Drums/Kick.HalvessaPreset", "" },
                   { -1, "Vocals/Lead.HalvessaPreset", "" } } },
    LayoutCase { "FavoritesWithEveryOtherRowBroken", { "Drums/Kick.HalvessaPreset" },
                 { "Keys/Organ.HalvessaPreset", "Vocals/Lead.HalvessaPreset" }, "Drums/Kick.HalvessaPreset", true,
                 { { 1, "Drums/Kick.HalvessaPreset", "Could not read any of the other 2 presets; nothing loaded." },
                   { -1, "Drums/Kick.HalvessaPreset", "Could not read any of the other 2 presets; nothing loaded." } } },
    LayoutCase { "FavoritesAllBrokenAndNothingLoaded", {}, { "Keys/Organ.HalvessaPreset", "Vocals/Lead.HalvessaPreset" },
                 nullptr, true,
                 { { 1, "", "Could not read any of the 2 presets; nothing loaded." } } }),
    [] (const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.title; });

TEST_F (StepOverAProtectedFile, IsPassedLikeABrokenOne)
{
    // Listed as a preset, unreadable by its permissions: the same for the arrows as a broken one.
    storage::getDefaultPresetFile().deleteFile();
    BrowserTest::writePreset ("A.HalvessaPreset");
    const auto closed = BrowserTest::writePreset ("B.HalvessaPreset");
    BrowserTest::writePreset ("C.HalvessaPreset");
    ASSERT_TRUE (Platform::setReadProtected (closed, true));

    juce::StringArray messages;
    auto& b = makeBrowser();
    b.onMessage = [&messages] (const juce::String& text) { messages.add (text); };
    processor->setLoadedPreset (BrowserTest::bankRoot().getChildFile ("A.HalvessaPreset"), "A");
    b.currentName = "A";

    b.stepPreset (1);
    EXPECT_EQ (relativeLoadedPath (*processor), "C.HalvessaPreset");
    EXPECT_EQ (messages, juce::StringArray ("Skipped \"B\" - could not read that file."));
    Platform::setReadProtected (closed, false);
}
