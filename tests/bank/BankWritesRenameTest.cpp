/*
 * Tests RENAME of presets and folders, and the creation of new folders. Refusals are table-driven.
 * Each case opens RENAME on Keys/Warm and may change the disk before confirming. The bank listing
 * must then be unchanged and the status exact. Successful renames must carry the description,
 * tags, star and loaded-preset record to the new path. A before-rename hook claims the target name
 * at the last moment, so these tests show the clash is caught at the move and nothing is replaced.
 */
#include "BankWritesTestSupport.h"

#include "BankTestTree.h"
#include "core/storage/Favourites.h"
#include "platform/FileIdentity.h"

#include <functional>

namespace
{
using namespace BankWritesTest;

/** RENAME opened on a preset: the record as the panel takes it. */
BankWrites::RenameRecord open (const juce::File& file)
{
    // A read failure fails the test, but the record is still returned so the case can run on.
    BankWrites::RenameRecord record;
    EXPECT_TRUE (BankWrites::readRenameRecord (file, record));
    return record;
}

juce::String repeat (const char* text, int times)
{
    return juce::String::repeatedString (text, times);
}

struct RenameCase
{
    const char* title;
    /** Makes the bank, opens RENAME on Keys/Warm, then may change the disk before confirming. */
    std::function<void (const juce::File& warm)> afterOpening;
    // The texts as typed into the panel; names are trimmed before use, as " Soft " becoming Soft
    // shows below.
    juce::String name, description, tags;
    const char* status;
};

class RenameRefusals : public CleanBank, public ::testing::WithParamInterface<RenameCase> {};

TEST_P (RenameRefusals, LeaveTheBankAsItWasAndSayWhy)
{
    const auto& c = GetParam();
    const auto warm = writePreset ("Keys/Warm.HalvessaPreset");
    writePreset ("Keys/Bright.HalvessaPreset");
    // Read before afterOpening runs, so any disk change that step makes must be detected against
    // what RENAME opened.
    const auto record = open (warm);
    if (c.afterOpening)
        c.afterOpening (warm);
    // Listed after the case's own change, so only the rename's effect is compared.
    const auto before = bankContents();

    const auto outcome = BankWrites::renamePreset (record, c.name, c.description, c.tags, warm);

    EXPECT_FALSE (outcome.done);
    EXPECT_EQ (outcome.status, c.status);
    EXPECT_EQ (bankContents(), before);
}

// The description limit reports the overage, so 201 characters gives "1 character over". Thirteen
// tags exceed the limit of twelve, and tags differing only in case count as one. A name is taken
// by another preset, by a folder carrying the preset filename, or by another case of the name.
// Setting the write time to a fixed value makes the file differ from the state RENAME opened on.
INSTANTIATE_TEST_SUITE_P (BankWrites, RenameRefusals, ::testing::Values (
    RenameCase { "EmptyName", {}, "  ", "", "", "The name is empty." },
    RenameCase { "LeadingDot", {}, ".hidden", "", "", "A leading dot makes a hidden file the browser cannot show." },
    RenameCase { "DescriptionOver200", {}, "Soft", repeat ("x", 201), "", "Description is 1 character over; the strip shows 200." },
    RenameCase { "ThirteenTags", {}, "Soft", "", "a,b,c,d,e,f,g,h,i,j,k,l,m", "That is 13 tags; the limit is 12." },
    RenameCase { "TagsThatAreOne", {}, "Soft", "", "Warm, warm", "\"warm\" and \"Warm\" are the same tag (case does not make two). Remove one." },
    RenameCase { "AnotherPresetHasTheName", {}, "Bright", "", "", "\"Bright\" already exists there. Nothing was renamed." },
    RenameCase { "AFolderHasTheName", [] (const juce::File&) { makeFolder ("Keys/Soft.HalvessaPreset"); },
                 "Soft", "", "", "\"Soft\" already exists there. Nothing was renamed." },
    RenameCase { "AnotherCaseOfTheNameIsAnotherPreset", [] (const juce::File&) { writePreset ("Keys/warm.HalvessaPreset"); },
                 "warm", "", "", "\"warm\" already exists there. Nothing was renamed." },
    RenameCase { "FileGone", [] (const juce::File& warm) { warm.deleteFile(); },
                 "Soft", "", "", "\"Warm\" is gone (moved or deleted outside Halvessa). Nothing was renamed." },
    RenameCase { "FolderNowHasItsName", [] (const juce::File& warm) { warm.deleteFile(); warm.createDirectory(); },
                 "Soft", "", "", "A folder now has the name \"Warm\". The preset file is gone. Nothing was renamed." },
    RenameCase { "ItsFolderWentAway", [] (const juce::File& warm) { warm.getParentDirectory().deleteRecursively(); },
                 "Soft", "", "", "The folder that held \"Warm\" was renamed, moved or deleted outside Halvessa. Halvessa does not "
                 "guess which folder it became. Nothing was renamed - close this, find the preset in the browser and rename it there." },
    RenameCase { "ChangedOnDiskSinceOpening", [] (const juce::File& warm) { BankTest::setWriteTimeMs (warm, 1000000); },
                 "Soft", "", "", "\"Warm\" changed on disk since you opened RENAME (another instance, or the file manager). Nothing was "
                 "renamed - close this and reopen RENAME to work from the current contents." }),
    titleOf<RenameCase>);

TEST_F (CleanBank, RenameChangesNameDescriptionAndTagsInOneStepAndTheStarAndLoadedRecordFollow)
{
    // Ratio 3, old words, tag "old" and a star, so each part can be checked after the move to
    // Soft.
    const auto warm = writePreset ("Keys/Warm.HalvessaPreset", 3.0f, "old words", { "old" });
    star ({ "Keys/Warm.HalvessaPreset" });

    // warm is passed as the loaded preset, so the outcome must report where it now is and under
    // what name.
    const auto outcome = BankWrites::renamePreset (open (warm), " Soft ", "new words", "pad, calm", warm);

    const auto soft = root().getChildFile ("Keys/Soft.HalvessaPreset");
    EXPECT_EQ (outcome.status, "Renamed to Soft");
    EXPECT_EQ (bankContents(), juce::StringArray ({ "Keys", "Keys/Soft.HalvessaPreset" }));
    const auto written = read (soft);
    EXPECT_EQ (written.description, "new words");
    EXPECT_EQ (written.tags, juce::StringArray ({ "pad", "calm" }));
    EXPECT_FLOAT_EQ (ratioOf (soft), 3.0f) << "the sound is the one read when RENAME opened";
    EXPECT_EQ (storage::loadFavourites(), juce::StringArray ({ "Keys/Soft.HalvessaPreset" }));
    EXPECT_EQ (outcome.loadedNowAt, soft);
    EXPECT_EQ (outcome.loadedName, "Soft");
    // The old path is reported as removed so callers can drop it.
    EXPECT_EQ (outcome.removedFile, warm);
}

TEST_F (CleanBank, RenameToAnotherCaseOfItsOwnNameRenamesTheFile)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    // Only the case changes, which is not treated as a clash with itself. No loaded file is
    // passed, so loadedNowAt stays empty.
    const auto outcome = BankWrites::renamePreset (open (warm), "WARM", "", "", {});
    EXPECT_EQ (outcome.status, "Renamed to WARM");
    EXPECT_EQ (bankContents(), juce::StringArray ({ "WARM.HalvessaPreset" }));
    EXPECT_EQ (outcome.loadedNowAt, juce::File()) << "it was not the loaded preset";
}

TEST_F (CleanBank, RenameKeepingTheNameRewritesOnlyTheTexts)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    // The name is unchanged, so only the description is rewritten in place.
    const auto outcome = BankWrites::renamePreset (open (warm), "Warm", "now described", "", {});
    EXPECT_EQ (outcome.status, "Renamed to Warm");
    EXPECT_EQ (read (warm).description, "now described");
    EXPECT_EQ (outcome.removedFile, juce::File()) << "a preset that kept its path is not noted as gone";
}

TEST_F (CleanBank, AContentWriteThatFailsAfterTheRenameSaysTheTextsAreStillTheOldOnes)
{
    const auto warm = writePreset ("Warm.HalvessaPreset", 4.0f, "old words");
    // The file is locked, so the rename goes through but rewriting its contents fails. done stays
    // true and the status says which texts are still the old ones.
    Platform::setLocked (warm, true);

    const auto outcome = BankWrites::renamePreset (open (warm), "Soft", "new words", "", {});

    EXPECT_TRUE (outcome.done);
    EXPECT_EQ (outcome.status, "Renamed to Soft, but could not update the file's contents - its description and tags are still the old ones.");
    EXPECT_EQ (read (root().getChildFile ("Soft.HalvessaPreset")).description, "old words");
}

// The parameter picks whether a folder or a file claims the target name.
class RenameRaces : public CleanBank, public ::testing::WithParamInterface<bool> {};

TEST_P (RenameRaces, ANameTakenJustBeforeTheRenameLosesNothing)
{
    const bool takenByFolder = GetParam();
    const auto warm = writePreset ("Warm.HalvessaPreset", 4.0f);
    const auto soft = root().getChildFile ("Soft.HalvessaPreset");
    // The hook runs just before the move, with the source and target files, and creates Soft at
    // that moment.
    BankWrites::beforeRenameHook() = [&] (const juce::File&, const juce::File&)
    {
        takenByFolder ? (void) soft.createDirectory() : (void) BankTest::writeText (soft, "someone else's");
    };

    const auto outcome = BankWrites::renamePreset (open (warm), "Soft", "", "", {});

    EXPECT_EQ (outcome.status, "\"Soft\" already exists there. Nothing was renamed.");
    // Warm keeps its sound, so it was not moved away.
    EXPECT_FLOAT_EQ (ratioOf (warm), 4.0f);
    EXPECT_EQ (soft.isDirectory(), takenByFolder);
    if (! takenByFolder)
    {
        // The intruding file keeps its own contents, so it was not written over.
        EXPECT_EQ (soft.loadFileAsString(), "someone else's");
    }
}

INSTANTIATE_TEST_SUITE_P (BankWrites, RenameRaces, ::testing::Bool());

//==============================================================================
TEST_F (CleanBank, RenamingAFolderCarriesItsPresetsStarsAndTheLoadedRecord)
{
    const auto drums = makeFolder ("Drums");
    const auto kick = writePreset ("Drums/Deep/Kick.HalvessaPreset");
    // DrumsAB shares the prefix Drums, so its path and star must not be rewritten when Drums is
    // renamed.
    writePreset ("DrumsAB/Other.HalvessaPreset");
    star ({ "Drums/Deep/Kick.HalvessaPreset", "DrumsAB/Other.HalvessaPreset" });

    // kick is passed as loaded, so loadedNowAt must follow it into Beats/Deep.
    const auto outcome = BankWrites::renameFolder (drums, "Beats", kick);

    EXPECT_EQ (outcome.status, "Folder renamed to \"Beats\".");
    EXPECT_EQ (bankContents(), juce::StringArray ({ "Beats", "Beats/Deep", "Beats/Deep/Kick.HalvessaPreset", "DrumsAB", "DrumsAB/Other.HalvessaPreset" }));
    EXPECT_EQ (storage::loadFavourites(), juce::StringArray ({ "Beats/Deep/Kick.HalvessaPreset", "DrumsAB/Other.HalvessaPreset" }));
    EXPECT_EQ (outcome.loadedNowAt, root().getChildFile ("Beats/Deep/Kick.HalvessaPreset"));
    EXPECT_EQ (outcome.removedFolder, drums);
}

TEST_F (CleanBank, FolderRenamesThatChangeNothingOrWouldReplaceAreRefusedOrIgnored)
{
    const auto drums = makeFolder ("Drums");
    makeFolder ("Bass");
    makeFolder ("drums2");
    BankTest::writeText (root().getChildFile ("notes"), "x");

    // Renaming to the same name counts as done, with an empty status.
    const auto same = BankWrites::renameFolder (drums, "Drums", {});
    EXPECT_TRUE (same.done);
    EXPECT_EQ (same.status, "") << "the same name closes the panel without a word";

    EXPECT_EQ (BankWrites::renameFolder (drums, "Bass", {}).status, "\"Bass\" already exists.");
    EXPECT_EQ (BankWrites::renameFolder (drums, "notes", {}).status, "\"notes\" already exists.") << "a file takes the name too";
    EXPECT_EQ (BankWrites::renameFolder (drums, "a/b", {}).status, "Names cannot contain  / \\ : * ? \" < > |");
    // None of the refused renames changed the bank, and drums2 was left alone.
    EXPECT_EQ (bankContents(), juce::StringArray ({ "Bass", "Drums", "drums2", "notes" }));

    // A change of case only is allowed, even though the new name matches Drums itself when case is
    // ignored.
    EXPECT_EQ (BankWrites::renameFolder (drums, "DRUMS", {}).status, "Folder renamed to \"DRUMS\".") << "a change of case only";
}

TEST_F (CleanBank, AFolderNameTakenJustBeforeTheRenameIsReportedAsTaken)
{
    const auto drums = makeFolder ("Drums");
    // The hook creates the target folder just before the move, so the rename must report the name
    // as taken and keep Drums.
    BankWrites::beforeRenameHook() = [] (const juce::File&, const juce::File& to) { to.createDirectory(); };
    EXPECT_EQ (BankWrites::renameFolder (drums, "Beats", {}).status, "\"Beats\" already exists.");
    EXPECT_TRUE (drums.isDirectory());
}

TEST_F (CleanBank, NewFoldersGoInsideTheirParentAndNeverOverAnything)
{
    const auto drums = makeFolder ("Drums");
    BankTest::writeText (root().getChildFile ("Drums/notes"), "x");

    // The name is trimmed, so " Deep " creates Deep.
    EXPECT_EQ (BankWrites::createFolder (drums, " Deep ").status, "Folder \"Deep\" ready; Save will put presets in it.");
    EXPECT_EQ (BankWrites::createFolder (drums, "Deep").status, "Folder \"Deep\" already exists.");
    // A file already named notes blocks the folder and is left as it was.
    EXPECT_EQ (BankWrites::createFolder (drums, "notes").status, "Could not create folder \"notes\": a file has that name there.");
    // A save never leaves a folder behind: the lists show a folder of any name.
    EXPECT_EQ (BankWrites::createFolder (root(), "Keys_temp9f").status, "Folder \"Keys_temp9f\" ready; Save will put presets in it.");
    EXPECT_EQ (bankContents(), juce::StringArray ({ "Drums", "Drums/Deep", "Drums/notes", "Keys_temp9f" }));
    // The file that blocked the name keeps its contents.
    EXPECT_EQ (root().getChildFile ("Drums/notes").loadFileAsString(), "x");
}
}
