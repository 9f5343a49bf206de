/*
 * Tests moving presets and folders within the bank. A parameterised suite arranges a bank, tries
 * one refused preset move, and checks that the outcome is not done, the status matches, and the
 * bank is unchanged. The other tests cover successful moves, which carry stars and the
 * loaded-preset record along, a star that cannot follow, and a name claimed at the destination
 * just before the rename. beforeRenameHook runs between the checks and the rename, which is how
 * the tests create that race.
 */
#include "BankWritesTestSupport.h"

#include "BankTestTree.h"
#include "core/storage/Favourites.h"

#include <functional>

namespace
{
using namespace BankWritesTest;

struct MoveCase
{
    const char* title;
    /** Builds the bank; returns source and destination (bank-relative; "" for the root, "-" for a
        drop row that is no longer in the bank). */
    std::function<std::pair<juce::String, juce::String>()> arrange;
    const char* status;
};

// "-" gives an empty File, standing for a drop row no longer in the bank; "" gives the root
// itself.
juce::File place (const juce::String& relative)
{
    if (relative == "-")
        return {};
    return relative.isEmpty() ? root() : root().getChildFile (relative);
}

class PresetMoveRefusals : public CleanBank, public ::testing::WithParamInterface<MoveCase> {};

TEST_P (PresetMoveRefusals, MoveNothing)
{
    // arrange runs here, inside the fixture, so every case builds its own bank before the snapshot
    // is taken.
    const auto [source, destination] = GetParam().arrange();
    const auto before = bankContents();

    const auto outcome = BankWrites::movePreset (place (source), place (destination), {});

    EXPECT_FALSE (outcome.done);
    EXPECT_EQ (outcome.status, GetParam().status);
    EXPECT_EQ (bankContents(), before);
}

// NameTakenThere moves Keys/Warm up to a root that already has Warm. NameTakenByAFolder has a
// folder carrying the preset's file name. ALink makes the root Warm a symbolic link to Keys/Warm,
// so the link is refused rather than followed.
INSTANTIATE_TEST_SUITE_P (BankWrites, PresetMoveRefusals, ::testing::Values (
    MoveCase { "Gone", [] { makeFolder ("Keys"); return std::pair<juce::String, juce::String> ("Warm.HalvessaPreset", "Keys"); },
               "\"Warm\" is gone (deleted or moved outside Halvessa). Nothing was moved." },
    MoveCase { "TheDefault", [] { writePreset ("Default.HalvessaPreset"); makeFolder ("Keys"); return std::pair<juce::String, juce::String> ("Default.HalvessaPreset", "Keys"); },
               "\"Default\" is the startup preset and stays in the bank root. Nothing was moved." },
    MoveCase { "DropRowGone", [] { writePreset ("Warm.HalvessaPreset"); return std::pair<juce::String, juce::String> ("Warm.HalvessaPreset", "-"); },
               "That folder is no longer in the bank. Nothing was moved." },
    MoveCase { "FolderGoneSinceListed", [] { writePreset ("Warm.HalvessaPreset"); return std::pair<juce::String, juce::String> ("Warm.HalvessaPreset", "Keys"); },
               "That folder is no longer in the bank. Nothing was moved." },
    MoveCase { "AlreadyThere", [] { writePreset ("Keys/Warm.HalvessaPreset"); return std::pair<juce::String, juce::String> ("Keys/Warm.HalvessaPreset", "Keys"); },
               "\"Warm\" is already in \"Keys\"." },
    MoveCase { "AlreadyAtTheTop", [] { writePreset ("Warm.HalvessaPreset"); return std::pair<juce::String, juce::String> ("Warm.HalvessaPreset", ""); },
               "\"Warm\" is already in the top of the bank." },
    MoveCase { "NameTakenThere", [] { writePreset ("Warm.HalvessaPreset"); writePreset ("Keys/Warm.HalvessaPreset"); return std::pair<juce::String, juce::String> ("Keys/Warm.HalvessaPreset", ""); },
               "the top of the bank already has a \"Warm\". Rename one of them first; nothing was moved." },
    MoveCase { "NameTakenByAFolder", [] { writePreset ("Warm.HalvessaPreset"); makeFolder ("Keys/Warm.HalvessaPreset"); return std::pair<juce::String, juce::String> ("Warm.HalvessaPreset", "Keys"); },
               "\"Keys\" already has a \"Warm\". Rename one of them first; nothing was moved." },
    MoveCase { "ALink", [] { const auto f = writePreset ("Keys/Warm.HalvessaPreset"); BankTest::makeLink (f, root().getChildFile ("Warm.HalvessaPreset"));
                             makeFolder ("Pads"); return std::pair<juce::String, juce::String> ("Warm.HalvessaPreset", "Pads"); },
               "\"Warm\" is not a plain preset or folder inside the bank (a link, or a place outside it). Nothing was changed." }),
    titleOf<MoveCase>);

// The favourites entry and loadedNowAt both point at the new path. The ratio of 3.0 shows the same
// file arrived.
TEST_F (CleanBank, AMovedPresetTakesItsStarAndTheLoadedRecordAlong)
{
    const auto warm = writePreset ("Warm.HalvessaPreset", 3.0f);
    const auto keys = makeFolder ("Keys");
    star ({ "Warm.HalvessaPreset" });

    const auto outcome = BankWrites::movePreset (warm, keys, warm);

    EXPECT_EQ (outcome.status, "Moved \"Warm\" to \"Keys\".");
    EXPECT_EQ (bankContents(), juce::StringArray ({ "Keys", "Keys/Warm.HalvessaPreset" }));
    EXPECT_FLOAT_EQ (ratioOf (keys.getChildFile ("Warm.HalvessaPreset")), 3.0f);
    EXPECT_EQ (storage::loadFavourites(), juce::StringArray ({ "Keys/Warm.HalvessaPreset" }));
    EXPECT_EQ (outcome.loadedNowAt, keys.getChildFile ("Warm.HalvessaPreset"));
    EXPECT_EQ (outcome.loadedName, "Warm");
}

// The file still moves. Only the star is lost, and the status says so.
TEST_F (CleanBank, AStarThatCannotFollowIsReportedAndTheMoveStands)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    const auto odd = makeFolder ("Odd\\Name"); // a backslash: no favourites entry can name it
    star ({ "Warm.HalvessaPreset" });

    const auto outcome = BankWrites::movePreset (warm, odd, {});

    EXPECT_EQ (outcome.status, "Moved \"Warm\" to \"Odd\\Name\". ITS STAR DID NOT FOLLOW: that folder's name holds a character "
                               "the favorites list cannot store. Rename the folder and star it again.");
    EXPECT_TRUE (odd.getChildFile ("Warm.HalvessaPreset").existsAsFile());
}

TEST_F (CleanBank, ANameTakenJustBeforeTheMoveLosesNothing)
{
    const auto warm = writePreset ("Warm.HalvessaPreset", 3.0f);
    const auto keys = makeFolder ("Keys");
    // The hook writes a file at the destination after the move's checks, so the rename must refuse
    // rather than overwrite it. The source keeps its ratio of 3.0, and the other file keeps its
    // text.
    BankWrites::beforeRenameHook() = [] (const juce::File&, const juce::File& to) { BankTest::writeText (to, "theirs"); };

    const auto outcome = BankWrites::movePreset (warm, keys, {});

    EXPECT_EQ (outcome.status, "\"Keys\" already has a \"Warm\". Rename one of them first; nothing was moved.");
    EXPECT_FLOAT_EQ (ratioOf (warm), 3.0f);
    EXPECT_EQ (keys.getChildFile ("Warm.HalvessaPreset").loadFileAsString(), "theirs");
}

//==============================================================================
TEST_F (CleanBank, AMovedFolderTakesEverythingInsideAndTheLoadedRecordAndStarsFollow)
{
    const auto drums = makeFolder ("Drums");
    const auto kick = writePreset ("Drums/Deep/Kick.HalvessaPreset");
    const auto beats = makeFolder ("Beats");
    star ({ "Drums/Deep/Kick.HalvessaPreset" });

    // The third argument is the destination's label as used in the status text. Stars and the
    // loaded record under the moved folder are rewritten to the new paths.
    const auto outcome = BankWrites::moveFolder (drums, beats, "Beats", kick);

    EXPECT_EQ (outcome.status, "Moved folder \"Drums\" to \"Beats\", with everything in it.");
    EXPECT_EQ (bankContents(), juce::StringArray ({ "Beats", "Beats/Drums", "Beats/Drums/Deep", "Beats/Drums/Deep/Kick.HalvessaPreset" }));
    EXPECT_EQ (storage::loadFavourites(), juce::StringArray ({ "Beats/Drums/Deep/Kick.HalvessaPreset" }));
    EXPECT_EQ (outcome.loadedNowAt, root().getChildFile ("Beats/Drums/Deep/Kick.HalvessaPreset"));
}

TEST_F (CleanBank, FolderMovesThatCannotHappenMoveNothing)
{
    const auto drums = makeFolder ("Drums");
    const auto deep = makeFolder ("Drums/Deep/Er");
    const auto ab = makeFolder ("DrumsAB");
    makeFolder ("Keys/Drums");
    const auto before = bankContents();

    // The label is passed through to the status text, as "Drums · Deep" shows.
    const auto statusOf = [&] (const juce::File& source, const juce::File& destination, const juce::String& label)
    {
        return BankWrites::moveFolder (source, destination, label, {}).status;
    };

    // Both the folder itself and a deeper descendant count as inside, so both are refused.
    EXPECT_EQ (statusOf (drums, drums, "Drums"), "Cannot move \"Drums\" inside itself.");
    EXPECT_EQ (statusOf (drums, deep, utf8 ("Drums \xc2\xb7 Deep \xc2\xb7 Er")), "Cannot move \"Drums\" inside itself.");
    EXPECT_EQ (statusOf (deep, deep.getParentDirectory(), utf8 ("Drums \xc2\xb7 Deep")), utf8 ("\"Er\" is already in \"Drums \xc2\xb7 Deep\"."));
    EXPECT_EQ (statusOf (drums, root().getChildFile ("Keys"), "Keys"),
               "\"Keys\" already has a folder called \"Drums\". Rename one of them first; nothing was moved.");
    EXPECT_EQ (statusOf (root().getChildFile ("Gone"), ab, "DrumsAB"),
               "The folder \"Gone\" is gone (renamed, moved or deleted outside Halvessa). Nothing was moved.");
    EXPECT_EQ (statusOf (drums, {}, ""), "That folder is no longer in the bank. Nothing was moved.");
    // The bank is compared after all refusals and before the two moves below, which are expected
    // to succeed.
    EXPECT_FALSE (BankWrites::moveFolder (root(), ab, "DrumsAB", {}).done) << "the bank itself never moves";
    EXPECT_EQ (bankContents(), before);

    // DrumsAB starts with "Drums" but is not inside it, so this move is allowed. The move back to
    // the root reports "the top of the bank" and does not use the label passed in.
    EXPECT_EQ (statusOf (drums, ab, "DrumsAB"), "Moved folder \"Drums\" to \"DrumsAB\", with everything in it.")
        << "a folder whose name only starts with the moved one's is not inside it";
    EXPECT_EQ (statusOf (ab.getChildFile ("Drums"), root(), "All / root"), "Moved folder \"Drums\" to the top of the bank, with everything in it.");
}

TEST_F (CleanBank, AFolderNameTakenJustBeforeTheMoveLosesNothing)
{
    const auto drums = writePreset ("Drums/Kick.HalvessaPreset").getParentDirectory();
    const auto beats = makeFolder ("Beats");
    // The hook makes the destination folder just before the rename, so the move is refused and
    // Kick stays where it was.
    BankWrites::beforeRenameHook() = [] (const juce::File&, const juce::File& to) { to.createDirectory(); };

    EXPECT_EQ (BankWrites::moveFolder (drums, beats, "Beats", {}).status,
               "\"Beats\" already has a folder called \"Drums\". Rename one of them first; nothing was moved.");
    EXPECT_TRUE (drums.getChildFile ("Kick.HalvessaPreset").existsAsFile());
}
}
