/*
 * Tests the favourites list, bank-relative paths joined by line breaks under the "favourites"
 * setting: loading, starring and unstarring, dropping and moving stars when folders are removed or
 * renamed, pruning entries whose presets are gone, resolving the list to existing files in natural
 * order, and behaviour when the settings file is locked or held by another writer. The fixture's
 * helpers write and read the raw list directly, create preset files under the bank, and star
 * several presets in turn. Case matters throughout: "A/x" and "a/X" are separate entries, and
 * folder matches go by whole path parts.
 */
#include "support/StorageTestSupport.h"

#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/StoreLock.h"
#include "platform/FileIdentity.h"
#include "support/LockHeldElsewhere.h"
#include "support/RunTogether.h"

using namespace storage;

namespace
{
using namespace StorageTest;

class FavouritesTest : public CleanStorage
{
protected:
    // Writes the raw list without toggleFavourite's checks, so tests can plant empty lines,
    // duplicates or paths that leave the bank.
    static void store (const juce::String& value)
    {
        auto settings = openGlobalSettings();
        settings->setValue ("favourites", value);
    }

    // Returns the stored list exactly as written, line breaks and order included.
    static juce::String stored()
    {
        return openGlobalSettings()->getValue ("favourites");
    }

    // The "x" contents are no real preset; these tests only need the file to exist. With create
    // false the path is returned with no file behind it, as for folders used as move sources or
    // names never written.
    static juce::File preset (const juce::String& relative, bool create = true)
    {
        const auto file = TestHelpers::below (getBankRoot(), relative);
        if (create)
            writeBytes (file, "x");
        return file;
    }

    /** Stars each path in order, asserting the toggle worked. */
    static void star (std::initializer_list<const char*> relatives)
    {
        // An ASSERT failing inside this helper returns from the helper only; the calling test goes
        // on.
        for (auto* rel : relatives)
        {
            StatusMessage error;
            ASSERT_TRUE (toggleFavourite (preset (rel), error)) << rel << error;
        }
    }
};

// The empty line and the later duplicate of "A/x" are dropped, the first occurrence keeps its
// place, and "a/X" stays as a separate entry.
TEST_F (FavouritesTest, LoadDropsEmptyLinesAndDuplicatesButKeepsCaseVariants)
{
    store ("A/x.HalvessaPreset\n\na/X.HalvessaPreset\nB/y.HalvessaPreset\nA/x.HalvessaPreset");
    EXPECT_EQ (loadFavourites(), juce::StringArray ({ "A/x.HalvessaPreset", "a/X.HalvessaPreset", "B/y.HalvessaPreset" }))
        << "names that differ in case are two presets on this disk";
}

TEST_F (FavouritesTest, ToggleStarsAndUnstarsExactlyThatPath)
{
    const auto file = preset ("A/x.HalvessaPreset");
    StatusMessage error;
    // toggleFavourite returns the preset's new state: true once starred, false once unstarred.
    EXPECT_TRUE (toggleFavourite (file, error));
    EXPECT_EQ (error, "");
    EXPECT_TRUE (isFavourite (file));
    EXPECT_EQ (stored(), "A/x.HalvessaPreset");

    // Replaces the list so "a/X" is present but "A/x" is not.
    store ("B/y.HalvessaPreset\na/X.HalvessaPreset");
    EXPECT_FALSE (isFavourite (file)) << "another case names another preset";
    EXPECT_TRUE (toggleFavourite (file, error));
    // A new star is appended at the end of the list.
    EXPECT_EQ (stored(), "B/y.HalvessaPreset\na/X.HalvessaPreset\nA/x.HalvessaPreset");
    // Unstarring removes only the exact-case entry and leaves "a/X" in place.
    EXPECT_FALSE (toggleFavourite (file, error));
    EXPECT_EQ (stored(), "B/y.HalvessaPreset\na/X.HalvessaPreset");
}

TEST_F (FavouritesTest, PresetsOutsideTheBankCannotBeStarred)
{
    ScratchFolder outside;
    StatusMessage error;
    // A file outside the bank is refused with the rename advice as its error.
    EXPECT_FALSE (toggleFavourite (outside / "x.HalvessaPreset", error));
    EXPECT_EQ (error, "That preset cannot be starred: its name or its folder's name holds a character the favorites list "
                      "cannot store (a line break or a backslash), or it is not inside the preset bank. Rename it to star it.");
    // A name with a line break is refused too; the file is never created.
    EXPECT_FALSE (toggleFavourite (preset ("Line\nbreak.HalvessaPreset", false), error));
    EXPECT_FALSE (error.isEmpty());
}

// With the settings file locked, each change reports the save error and changes nothing, not even
// once the file is unlocked.
TEST_F (FavouritesTest, AFailedSaveChangesNothingNowOrLater)
{
    star ({ "A/x.HalvessaPreset" });
    const auto before = readBytes (getGlobalSettingsFile());
    ASSERT_TRUE (Platform::setLocked (getGlobalSettingsFile(), true));

    StatusMessage error;
    // On failure toggleFavourite returns the state before the call: A/x was starred, so true.
    EXPECT_TRUE (toggleFavourite (preset ("A/x.HalvessaPreset"), error)) << "the state before the call";
    EXPECT_EQ (error, getFavouritesSaveErrorText ("it is locked (read-only)"));
    EXPECT_FALSE (toggleFavourite (preset ("B/y.HalvessaPreset"), error));
    EXPECT_EQ (error, getFavouritesSaveErrorText ("it is locked (read-only)"));

    // removeFavouritesUnder still answers with the one entry it would have removed, together with
    // the error.
    EXPECT_EQ (removeFavouritesUnder (getBankRoot().getChildFile ("A"), error), 1);
    EXPECT_EQ (error, getFavouritesSaveErrorText ("it is locked (read-only)"));

    Platform::setLocked (getGlobalSettingsFile(), false);
    // The bytes are unchanged after unlocking, so no save was left pending to happen later.
    EXPECT_EQ (readBytes (getGlobalSettingsFile()), before) << "closing the settings file did not save it after all";
    EXPECT_EQ (loadFavourites(), juce::StringArray ({ "A/x.HalvessaPreset" }));
}

TEST_F (FavouritesTest, RemovingAFolderDropsEverythingInsideIt)
{
    star ({ "A/x.HalvessaPreset", "A/sub/y.HalvessaPreset", "AB/z.HalvessaPreset", "B/w.HalvessaPreset" });
    StatusMessage error;
    // Folder matching is by case and by whole parts: "a" is not "A", and "AB/z" is not inside "A".
    EXPECT_EQ (removeFavouritesUnder (getBankRoot().getChildFile ("a"), error), 0) << "folder 'a' is not folder 'A'";
    EXPECT_EQ (removeFavouritesUnder (getBankRoot().getChildFile ("A"), error), 2);
    EXPECT_EQ (loadFavourites(), juce::StringArray ({ "AB/z.HalvessaPreset", "B/w.HalvessaPreset" }));
    // A file's own path removes just that entry.
    EXPECT_EQ (removeFavouritesUnder (getBankRoot().getChildFile ("B/w.HalvessaPreset"), error), 1);
    EXPECT_EQ (removeFavouritesUnder (getBankRoot(), error), 0) << "the root itself has no bank path";
}

TEST_F (FavouritesTest, RenamingAFolderMovesItsStars)
{
    star ({ "A/x.HalvessaPreset", "AB/y.HalvessaPreset" });
    StatusMessage error;
    // Only "A/x" moves, to "C/x", and keeps its first place in the list, while "AB/y" is
    // untouched.
    EXPECT_EQ (moveFavourites (getBankRoot().getChildFile ("A"), getBankRoot().getChildFile ("C"), error), 1);
    EXPECT_EQ (loadFavourites(), juce::StringArray ({ "C/x.HalvessaPreset", "AB/y.HalvessaPreset" }));
    // Moving a folder onto itself moves nothing.
    EXPECT_EQ (moveFavourites (getBankRoot().getChildFile ("C"), getBankRoot().getChildFile ("C"), error), 0);
}

TEST_F (FavouritesTest, TwoDotsInsideANameAreJustPartOfIt)
{
    // An older list may already hold such entries (written by hand): they stay readable.
    const auto verse = preset ("Verse..Chorus.HalvessaPreset");
    StatusMessage error;
    EXPECT_TRUE (toggleFavourite (verse, error)) << error;
    EXPECT_EQ (error, "");
    EXPECT_TRUE (isFavourite (verse));
    // The resolved list holds full paths, not relative ones.
    EXPECT_EQ (getFavouritePresetFiles(), juce::StringArray (verse.getFullPathName()));

    const auto moved = preset ("Live..Set/Verse..Chorus.HalvessaPreset");
    // Moving a single file carries its star to the new name.
    EXPECT_EQ (moveFavourites (verse, moved, error), 1) << "a starred preset dragged into Live..Set keeps its star";
    EXPECT_EQ (loadFavourites(), juce::StringArray ("Live..Set/Verse..Chorus.HalvessaPreset"));
    EXPECT_TRUE (isFavourite (moved));

    // Renaming a folder whose name holds two dots moves the stars inside it.
    EXPECT_EQ (moveFavourites (getBankRoot().getChildFile ("Live..Set"), getBankRoot().getChildFile ("Best..Of"), error), 1);
    EXPECT_EQ (loadFavourites(), juce::StringArray ("Best..Of/Verse..Chorus.HalvessaPreset"));
    EXPECT_EQ (removeFavouritesUnder (getBankRoot().getChildFile ("Best..Of"), error), 1);
    EXPECT_TRUE (loadFavourites().isEmpty());
}

TEST_F (FavouritesTest, NamesBeginningWithATildeKeepTheirStars)
{
    star ({ "a.HalvessaPreset", "b.HalvessaPreset", "c.HalvessaPreset", "d.HalvessaPreset",
            "~Warm.HalvessaPreset", "~/x.HalvessaPreset", "~root/y.HalvessaPreset" });
    // pruneMissingFavourites returns how many entries it removed: none here, since every preset
    // exists.
    EXPECT_EQ (pruneMissingFavourites (true), 0) << "every one of them is there";
    EXPECT_EQ (loadFavourites().size(), 7);

    const auto root = getBankRoot().getFullPathName();
    juce::StringArray expected;
    for (auto* rel : { "/~/x.HalvessaPreset", "/~root/y.HalvessaPreset", "/~Warm.HalvessaPreset", "/a.HalvessaPreset",
                       "/b.HalvessaPreset", "/c.HalvessaPreset", "/d.HalvessaPreset" })
        expected.add (root + rel);
    // In this order "~" sorts before "~root" before "~Warm", and all three before plain letters.
    EXPECT_EQ (getFavouritePresetFiles(), expected) << "in natural order, where a '~' comes before letters";

    StatusMessage error;
    // Renaming the folder "~" moves its one star to "~Drums".
    EXPECT_EQ (moveFavourites (preset ("~", false), preset ("~Drums", false), error), 1);
    EXPECT_TRUE (loadFavourites().contains ("~Drums/x.HalvessaPreset"));
}

TEST_F (FavouritesTest, MovingOutOfTheBankKeepsTheStarAndSaysHowManyWouldMove)
{
    star ({ "A/x.HalvessaPreset" });
    ScratchFolder outside;
    StatusMessage error;
    // A move that leaves the bank returns -1 and the star stays where it was.
    EXPECT_EQ (moveFavourites (getBankRoot().getChildFile ("A/x.HalvessaPreset"), outside / "x.HalvessaPreset", error), -1);
    EXPECT_EQ (loadFavourites(), juce::StringArray ({ "A/x.HalvessaPreset" }));
    // A move from outside the bank has no star to move, so it returns 0.
    EXPECT_EQ (moveFavourites (outside / "x.HalvessaPreset", getBankRoot().getChildFile ("y.HalvessaPreset"), error), 0);
}

TEST_F (FavouritesTest, MovingOntoAStarredNameMergesTheDuplicates)
{
    star ({ "A/x.HalvessaPreset", "B/x.HalvessaPreset" });
    StatusMessage error;
    // "A/x" becomes "B/x", which is already starred, so one entry remains and the count is 1.
    EXPECT_EQ (moveFavourites (getBankRoot().getChildFile ("A"), getBankRoot().getChildFile ("B"), error), 1);
    EXPECT_EQ (loadFavourites(), juce::StringArray ({ "B/x.HalvessaPreset" }));
}

// Total stars, how many of the first ones have no file, and how many a prune must remove.
struct PruneCase
{
    int stars, missing, removed;
};

class FavouritePruning : public FavouritesTest, public ::testing::WithParamInterface<PruneCase> {};

TEST_P (FavouritePruning, PrunesOnlyWhenFewAreMissing)
{
    juce::StringArray list;
    for (int i = 0; i < GetParam().stars; ++i)
    {
        const auto rel = "p" + juce::String (i) + ".HalvessaPreset";
        // Only presets at index missing or later are created, so the first missing entries point
        // at nothing.
        preset (rel, i >= GetParam().missing);
        list.add (rel);
    }
    store (list.joinIntoString ("\n"));

    // With false nothing is removed, even when some presets are gone.
    EXPECT_EQ (pruneMissingFavourites (false), 0);
    EXPECT_EQ (pruneMissingFavourites (true), GetParam().removed);
    EXPECT_EQ (loadFavourites().size(), GetParam().stars - GetParam().removed);
}

// The cases prune 1 or 4 missing of 10 but none when 5 of 10 are missing; a list of one with its
// preset gone is pruned, while two of two gone are kept.
INSTANTIATE_TEST_SUITE_P (Counts, FavouritePruning, ::testing::Values (
    PruneCase { 10, 1, 1 }, PruneCase { 10, 5, 0 }, PruneCase { 10, 4, 4 }, PruneCase { 2, 2, 0 },
    PruneCase { 1, 1, 1 }, PruneCase { 3, 0, 0 }));

/** A store another writer holds while the browser re-reads the bank: another Halvessa stuck on
    a stalled disk, or any program that locks the folder. */
struct HeldStoreCase
{
    const char* name;
    // Called inside the test, so the folder comes from the storage the fixture set up.
    juce::File (*folder)();
};

// Prints the case name in failure messages instead of raw bytes.
void PrintTo (const HeldStoreCase& c, std::ostream* os) { *os << c.name; }

class FavouritePruningWhileHeld : public FavouritesTest, public ::testing::WithParamInterface<HeldStoreCase> {};

TEST_P (FavouritePruningWhileHeld, ReturnsAtOnceAndPrunesAtALaterCallOnceFree)
{
    star ({ "a.HalvessaPreset", "b.HalvessaPreset", "c.HalvessaPreset", "gone.HalvessaPreset" });
    ASSERT_TRUE (getBankRoot().getChildFile ("gone.HalvessaPreset").deleteFile());

    {
        // Holds the store's lock on the chosen folder until the end of this block.
        const LockHeldElsewhere other (GetParam().folder());
        ASSERT_TRUE (other.isHeld());
        const auto start = juce::Time::getMillisecondCounterHiRes();
        // While the lock is held elsewhere, the prune returns 0 and removes nothing.
        EXPECT_EQ (pruneMissingFavourites (true), 0);
        // The message thread runs the prune at every re-read of the bank: it must not wait for
        // the other writer as a user's own change does.
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, StoreLock::waitMs / 2.0) << "it waited for the other writer";
        // All four entries, the gone one included, are still in the list.
        EXPECT_EQ (loadFavourites().size(), 4);
    }

    // The lock is released once the block ends, so the next prune removes the one missing entry.
    EXPECT_EQ (pruneMissingFavourites (true), 1) << "the next re-read prunes";
    EXPECT_EQ (loadFavourites(), juce::StringArray ({ "a.HalvessaPreset", "b.HalvessaPreset", "c.HalvessaPreset" }));
}

// Both the bank folder and the settings folder count as stores whose lock blocks the prune.
INSTANTIATE_TEST_SUITE_P (
    Stores, FavouritePruningWhileHeld,
    ::testing::Values (HeldStoreCase { "TheBank", [] { return getBankRoot(); } },
                       HeldStoreCase { "TheSettingsFolder", [] { return getGlobalSettingsFile().getParentDirectory(); } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (FavouritesTest, EntriesThatLeaveTheBankCountAsMissing)
{
    // Six entries, two of which leave the bank; the other four exist.
    store ("../outside.HalvessaPreset\n/etc/passwd\nok.HalvessaPreset\nb.HalvessaPreset\nc.HalvessaPreset\nd.HalvessaPreset");
    preset ("ok.HalvessaPreset");
    preset ("b.HalvessaPreset");
    preset ("c.HalvessaPreset");
    preset ("d.HalvessaPreset");
    // The entry that climbs out and the absolute one count as missing, so 2 of 6 are removed.
    EXPECT_EQ (pruneMissingFavourites (true), 2);
    EXPECT_EQ (loadFavourites().size(), 4);
}

TEST_F (FavouritesTest, FavouriteFilesAreExistingPresetsInNaturalOrder)
{
    preset ("b/x10.HalvessaPreset");
    preset ("b/x9.HalvessaPreset");
    preset ("A/z.HalvessaPreset");
    // Missing and absolute entries are left out of the resolved files.
    store ("b/x10.HalvessaPreset\nb/x9.HalvessaPreset\nmissing.HalvessaPreset\nA/z.HalvessaPreset\n/etc/hosts");
    const auto root = getBankRoot().getFullPathName();
    juce::StringArray expected;
    // Natural order puts "x9" before "x10", where a plain text sort would put "x10" first.
    for (auto* rel : { "/A/z.HalvessaPreset", "/b/x9.HalvessaPreset", "/b/x10.HalvessaPreset" })
        expected.add (root + rel);
    EXPECT_EQ (getFavouritePresetFiles(), expected);
}

// Two threads star different presets at the same moment, 30 times; every one of the 60 stars must
// be kept.
TEST_F (FavouritesTest, StarsSetInTwoInstancesAtTheSameMomentAreBothKept)
{
    constexpr int rounds = 30;
    juce::StringArray expected;
    for (int round = 0; round < rounds; ++round)
    {
        const auto a = "A/x" + juce::String (round) + ".HalvessaPreset", b = "B/y" + juce::String (round) + ".HalvessaPreset";
        const auto fileA = preset (a), fileB = preset (b);
        StatusMessage errorA, errorB;
        bool starredA = false, starredB = false;
        RunTogether::onTwoThreads ([&] { starredA = toggleFavourite (fileA, errorA); },
                                   [&] { starredB = toggleFavourite (fileB, errorB); });
        ASSERT_TRUE (starredA && starredB) << errorA << errorB;
        expected.addArray ({ a, b });
    }

    auto stars = loadFavourites();
    // Both lists are sorted, case-sensitively, because which thread saves first decides the stored
    // order.
    stars.sort (false);
    expected.sort (false);
    EXPECT_EQ (stars, expected) << "a star saved at the same moment as another is not lost";
}

// A star saved while another setting is being changed at the same moment must not be lost to that
// other write.
TEST_F (FavouritesTest, AChangeToAnotherSettingAtTheSameMomentKeepsTheStar)
{
    constexpr int rounds = 30;
    for (int round = 0; round < rounds; ++round)
    {
        const auto file = preset ("A/x" + juce::String (round) + ".HalvessaPreset");
        StatusMessage error;
        RunTogether::onTwoThreads ([&] { toggleFavourite (file, error); },
                                   [&] { editGlobalSettings ([&] (juce::PropertiesFile& s) { s.setValue ("labels_on", round % 2); }); });
        ASSERT_TRUE (isFavourite (file)) << "round " << round;
    }
}

// Works on relative path strings alone, with no files: the same path or a full folder prefix
// matches, case must agree, "AB" is not inside "A", and an empty folder matches nothing.
TEST (FavouritePaths, SameOrInsideFolder)
{
    EXPECT_TRUE (isSameOrInsideFolder ("A/x", "A"));
    EXPECT_TRUE (isSameOrInsideFolder ("A", "A"));
    EXPECT_FALSE (isSameOrInsideFolder ("a", "A"));
    EXPECT_FALSE (isSameOrInsideFolder ("a/x", "A"));
    EXPECT_FALSE (isSameOrInsideFolder ("AB/x", "A"));
    EXPECT_FALSE (isSameOrInsideFolder ("A", ""));
}
}
