/*
 * Tests deleting presets and folders in a clean bank. A successful delete moves the item into the
 * Trash with restore information, drops the stars inside it, and reports whether the loaded preset
 * went with it. Refusals leave the bank and the Trash unchanged: the startup default, links, items
 * already gone, a Trash that cannot be made, and the bank root. The folder question counts the
 * presets and other files that would go with the folder.
 */
#include "BankWritesTestSupport.h"

#include "BankTestTree.h"
#include "core/storage/Favourites.h"

namespace
{
using namespace BankWritesTest;

// The second argument is the loaded preset. It is the same file here, so loadedTrashed is set. The
// emptied Keys folder stays behind.
TEST_F (CleanBank, ADeletedPresetGoesToTheTrashWithItsRestoreInformationAndLosesItsStar)
{
    const auto warm = writePreset ("Keys/Warm.HalvessaPreset");
    star ({ "Keys/Warm.HalvessaPreset" });

    const auto outcome = BankWrites::deletePreset (warm, warm);

    EXPECT_EQ (outcome.status, "Deleted (moved to the Trash).");
    EXPECT_EQ (bankContents(), juce::StringArray ({ "Keys" }));
    ASSERT_EQ (trashedNames(), juce::StringArray ({ "Warm.HalvessaPreset" }));
    EXPECT_EQ (restorePathOf ("Warm.HalvessaPreset"), warm.getFullPathName()) << "the file manager can put it back";
    EXPECT_TRUE (storage::loadFavourites().isEmpty());
    EXPECT_TRUE (outcome.loadedTrashed) << "it was the loaded preset: the bars show it deleted";
    EXPECT_EQ (outcome.removedFile, warm);
}

// The already-gone case sets rescan so the browser can refresh its list, yet nothing in the bank
// or the Trash changes.
TEST_F (CleanBank, PresetDeletesThatCannotHappenChangeNothing)
{
    const auto defaultFile = writePreset ("Default.HalvessaPreset");
    const auto target = writePreset ("Keys/Warm.HalvessaPreset");
    const auto link = root().getChildFile ("Warm link.HalvessaPreset");
    BankTest::makeLink (target, link);
    const auto before = bankContents();

    EXPECT_EQ (BankWrites::deletePreset (defaultFile, {}).status,
               "\"Default\" is the startup preset and cannot be deleted here. Save over it to change what a new instance starts with.");
    EXPECT_EQ (BankWrites::deletePreset (link, {}).status,
               "\"Warm link\" is not a plain preset or folder inside the bank (a link, or a place outside it). Nothing was changed.");

    const auto gone = BankWrites::deletePreset (root().getChildFile ("Gone.HalvessaPreset"), {});
    EXPECT_EQ (gone.status, "\"Gone\" is already gone (deleted or moved outside Halvessa). It was NOT moved to the Trash.");
    EXPECT_TRUE (gone.rescan);

    EXPECT_EQ (bankContents(), before);
    EXPECT_TRUE (trashedNames().isEmpty());
}

// A plain file sits where the Trash folder would be, so both moves fail. The preset still reads
// with ratio 4.0, so it was neither removed nor rewritten.
TEST_F (CleanBank, WithoutATrashNothingIsDeletedAndNothingErased)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    const auto drums = makeFolder ("Drums");
    BankTest::writeText (trash(), "not a folder"); // the Trash cannot be made

    EXPECT_EQ (BankWrites::deletePreset (warm, {}).status, "Could not move that preset to the Trash (permissions?). It was NOT deleted.");
    EXPECT_EQ (BankWrites::deleteFolder (drums, {}).status, "Could not move that folder to the Trash.");
    EXPECT_EQ (bankContents(), juce::StringArray ({ "Drums", "Warm.HalvessaPreset" }));
    EXPECT_FLOAT_EQ (ratioOf (warm), 4.0f);
}

struct QuestionCase
{
    const char* title;
    juce::StringArray files;
    const char* contents;
};

class FolderQuestions : public CleanBank, public ::testing::WithParamInterface<QuestionCase> {};

// Presets in subfolders count (Deep/b), other files are counted separately, and the wording
// switches between singular and plural. confirm comes back true whenever the folder exists.
TEST_P (FolderQuestions, CountWhatGoesWithTheFolder)
{
    const auto folder = makeFolder ("Drums");
    for (const auto& f : GetParam().files)
        BankTest::writeText (folder.getChildFile (f), "x");

    bool confirm = false;
    const auto question = BankWrites::askToDeleteFolder (folder, confirm);

    EXPECT_TRUE (confirm);
    EXPECT_EQ (question.status, juce::String ("Move the folder \"Drums\" to the Trash?\n\n") + GetParam().contents);
}

INSTANTIATE_TEST_SUITE_P (BankWrites, FolderQuestions, ::testing::Values (
    QuestionCase { "Empty", {}, "It is empty." },
    QuestionCase { "OnePreset", { "a.HalvessaPreset" }, "It contains 1 preset, which goes with it. You can put them back from the Trash." },
    QuestionCase { "TwoPresetsAndOneOtherFile", { "a.HalvessaPreset", "Deep/b.HalvessaPreset", "notes.txt" },
                   "It contains 2 presets and 1 other file, which go with it. You can put them back from the Trash." },
    QuestionCase { "OnlyOtherFiles", { "a.txt", "b.txt", "c.txt" },
                   "It contains 0 presets and 3 other files, which go with it. You can put them back from the Trash." }),
    titleOf<QuestionCase>);

// DrumsAB only shares a name prefix with Drums, so its preset and star stay. The loaded Kick lies
// inside the trashed folder, so loadedTrashed is set.
TEST_F (CleanBank, ADeletedFolderGoesWholeToTheTrashWithTheStarsAndTheLoadedPresetInside)
{
    const auto drums = makeFolder ("Drums");
    const auto kick = writePreset ("Drums/Deep/Kick.HalvessaPreset");
    writePreset ("DrumsAB/Keep.HalvessaPreset");
    star ({ "Drums/Deep/Kick.HalvessaPreset", "DrumsAB/Keep.HalvessaPreset" });

    const auto outcome = BankWrites::deleteFolder (drums, kick);

    EXPECT_EQ (outcome.status, "Folder \"Drums\" moved to the Trash.");
    EXPECT_EQ (bankContents(), juce::StringArray ({ "DrumsAB", "DrumsAB/Keep.HalvessaPreset" }));
    ASSERT_EQ (trashedNames(), juce::StringArray ({ "Drums" }));
    EXPECT_TRUE (trash().getChildFile ("files/Drums/Deep/Kick.HalvessaPreset").existsAsFile());
    EXPECT_EQ (restorePathOf ("Drums"), drums.getFullPathName());
    EXPECT_EQ (storage::loadFavourites(), juce::StringArray ({ "DrumsAB/Keep.HalvessaPreset" }));
    EXPECT_TRUE (outcome.loadedTrashed);
}

// A missing folder makes the question return confirm false. Deleting it anyway still names
// removedFolder and asks for a rescan.
TEST_F (CleanBank, AFolderGoneBeforeTheQuestionOrTheAnswerIsReportedAndNoted)
{
    const auto drums = root().getChildFile ("Drums");
    bool confirm = true;
    const auto asked = BankWrites::askToDeleteFolder (drums, confirm);
    EXPECT_FALSE (confirm);
    EXPECT_EQ (asked.status, "The folder \"Drums\" is gone (renamed, moved or deleted outside Halvessa). Nothing was deleted.");

    const auto answered = BankWrites::deleteFolder (drums, {});
    EXPECT_EQ (answered.status, "The folder \"Drums\" is gone (renamed, moved or deleted outside Halvessa). It was NOT moved "
                                "to the Trash, and no stars were changed.");
    EXPECT_EQ (answered.removedFolder, drums);
    EXPECT_TRUE (answered.rescan);
}

// done stays false for the bank root and for a linked folder, and nothing reaches the Trash.
TEST_F (CleanBank, TheBankRootAndLinkedFoldersAreNeverTrashed)
{
    const auto outside = makeFolder ("Real");
    BankTest::makeLink (outside, root().getChildFile ("Linked"));
    const auto before = bankContents();

    EXPECT_FALSE (BankWrites::deleteFolder (root(), {}).done);
    EXPECT_FALSE (BankWrites::deleteFolder (root().getChildFile ("Linked"), {}).done);
    EXPECT_EQ (bankContents(), before);
    EXPECT_TRUE (trashedNames().isEmpty());
}
}
