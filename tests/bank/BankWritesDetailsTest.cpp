/*
 * Tests the BankWrites operations that rewrite a preset in place and save the startup default. A
 * details edit replaces only the description and tags, keeps the sound, and refuses text over its
 * limits or a file that has vanished. Saving the startup default creates the file when it is
 * missing, and otherwise keeps the user's description, tags and stored editor width while
 * replacing the sound. The loaded-file argument decides whether the outcome records the loaded
 * preset's new location.
 */
#include "BankWritesTestSupport.h"

#include "core/ParameterIds.h"
#include "core/storage/BankFolder.h"
#include "core/storage/PresetFile.h"

namespace
{
using namespace BankWritesTest;

TEST_F (CleanBank, DetailsRewriteOnlyTheDescriptionAndTags)
{
    const auto warm = writePreset ("Keys/Warm.HalvessaPreset", 3.0f, "old", { "a" });

    // The tags arrive as one comma-separated string; "pad, calm" becomes two tags with the space
    // trimmed.
    const auto outcome = BankWrites::applyDetails (warm, "new words", "pad, calm", warm);

    EXPECT_EQ (outcome.status, "Description and tags updated for \"Warm\".");
    const auto written = read (warm);
    EXPECT_EQ (written.description, "new words");
    EXPECT_EQ (written.tags, juce::StringArray ({ "pad", "calm" }));
    // The ratio is unchanged, which shows the sound settings were carried over untouched.
    EXPECT_FLOAT_EQ (ratioOf (warm), 3.0f);
    EXPECT_EQ (outcome.loadedNowAt, warm) << "the loaded preset's new file time is recorded";
}

TEST_F (CleanBank, DetailsThatBreakTheRulesOrAPresetThatWentAwayWriteNothing)
{
    const auto warm = writePreset ("Warm.HalvessaPreset", 3.0f, "old");

    // 201 characters against a limit of 200 is reported as 1 over. Neither refusal writes
    // anything, as the "old" description shows.
    EXPECT_EQ (BankWrites::applyDetails (warm, juce::String::repeatedString ("x", 201), "", {}).status,
               "Description is 1 character over; the strip shows 200.");
    EXPECT_EQ (BankWrites::applyDetails (warm, "", "a,b,c,d,e,f,g,h,i,j,k,l,m", {}).status, "That is 13 tags; the limit is 12.");
    EXPECT_EQ (read (warm).description, "old");

    warm.deleteFile();
    // A file deleted behind the browser's back is not recreated by the write.
    EXPECT_EQ (BankWrites::applyDetails (warm, "new", "", {}).status,
               "\"Warm\" is gone (moved or deleted outside Halvessa). Nothing was written.");
    EXPECT_FALSE (warm.exists());
}

TEST_F (CleanBank, TheStartupDefaultIsCreatedWhenMissing)
{
    // No Default file exists yet, and no preset is loaded (the third argument is empty).
    const auto outcome = BankWrites::saveStartupDefault (makeSnapshot ("Default", 2.0f, "Loaded on every new instance of Halvessa."), nullptr, {});

    EXPECT_EQ (outcome.status, "Saved as the startup default (in the bank root); every new insert of Halvessa starts here. "
                               "Save over it again to change it.");
    const auto written = read (storage::getDefaultPresetFile());
    EXPECT_EQ (written.description, "Loaded on every new instance of Halvessa.");
    EXPECT_FLOAT_EQ (ratioOf (storage::getDefaultPresetFile()), 2.0f);
}

TEST_F (CleanBank, TheStartupDefaultKeepsTheUsersOwnDescriptionTagsAndWidth)
{
    writePreset ("Default.HalvessaPreset", 4.0f, "my start", { "home" });
    // The stored width must survive the save, just like the description and tags.
    ASSERT_TRUE (storage::storeEditorWidthInDefault (800));

    const auto outcome = BankWrites::saveStartupDefault (makeSnapshot ("Default", 2.0f, "Loaded on every new instance of Halvessa."),
                                                         nullptr, storage::getDefaultPresetFile());

    const auto written = read (storage::getDefaultPresetFile());
    EXPECT_EQ (written.description, "my start");
    EXPECT_EQ (written.tags, juce::StringArray ({ "home" }));
    EXPECT_FLOAT_EQ (ratioOf (storage::getDefaultPresetFile()), 2.0f) << "only the sound changes";
    EXPECT_EQ (storage::readDefaultEditorWidth(), 800);
    EXPECT_EQ (outcome.loadedNowAt, storage::getDefaultPresetFile()) << "the loaded Default is not shown as changed on disk";
}

TEST_F (CleanBank, AStartupDefaultThatCannotBeWrittenSaysSo)
{
    // A folder sits at the default's path, so the save fails and the folder is left in place.
    storage::getDefaultPresetFile().createDirectory();
    EXPECT_EQ (BankWrites::saveStartupDefault (makeSnapshot ("Default", 2.0f), nullptr, {}).status,
               "Could not write the startup default: a folder has its name.");
    EXPECT_TRUE (storage::getDefaultPresetFile().isDirectory());
}
}
