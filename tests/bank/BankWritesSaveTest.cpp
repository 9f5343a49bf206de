/*
 * Checks BankWrites::savePreset for SAVE and SAVE AS against a freshly emptied bank. Each table
 * case builds a SaveRequest, runs the save, and compares the status text, the full bank listing
 * and the done flag; on success it also checks that the named file holds Ratio 2 and becomes the
 * loaded preset. The save and saveAs helpers always fill the request in one order: loaded file,
 * that file's write time read now, target folder, the save-as flag, then the snapshot. Separate
 * tests cover a star following a rename, a rename that loses a race to another file, and the
 * permission bits a save leaves.
 */
#include "BankWritesTestSupport.h"

#include "BankTestTree.h"
#include "core/storage/Favourites.h"
#include "platform/FileIdentity.h"
#include "platform/FileTimes.h"

#include <functional>
#include <sys/stat.h>

namespace
{
using namespace BankWritesTest;

/** SAVE of the loaded preset: its path and the file time it had when loaded. */
BankWrites::SaveRequest save (const juce::File& loaded, const juce::String& name, float ratio)
{
    // The write time is read when the case arranges its request. A case that later deletes the
    // file or backdates its time makes the recorded time disagree with the disk, which is how the
    // stale and vanished cases are staged.
    return { loaded, Platform::getLastWriteTimeMs (loaded), {}, false, makeSnapshot (name, ratio) };
}

// Without a loaded file the request carries a default File and whatever time getLastWriteTimeMs
// gives for it. Only SaveAsOverTheLoadedPreset passes the file being overwritten, so the save can
// tell that the target is the loaded preset itself.
BankWrites::SaveRequest saveAs (const juce::File& folder, const juce::String& name, float ratio, const juce::File& loaded = {})
{
    return { loaded, Platform::getLastWriteTimeMs (loaded), folder, true, makeSnapshot (name, ratio) };
}

// One row of the save table; status is UTF-8 text, and contentsAfter is the expected bankContents
// listing, sorted the way that helper sorts.
struct SaveCase
{
    const char* title;
    // Deferred to the test body so that the fixture has already emptied the bank; files the lambda
    // writes are then the only content the listing can show.
    std::function<BankWrites::SaveRequest()> arrange;
    const char* status;
    juce::StringArray contentsAfter;
    /** The file that must hold the saved values afterwards (bank-relative), or none. */
    const char* savedFile = nullptr;
};

// Each table row gets CleanBank's set-up and tear-down, so no case sees another's files, stars,
// trash or rename hook.
class SaveOutcomes : public CleanBank, public ::testing::WithParamInterface<SaveCase> {};

TEST_P (SaveOutcomes, StatusAndFilesAreWhatTheUserExpects)
{
    const auto& c = GetParam();
    const auto outcome = BankWrites::savePreset (c.arrange());

    // Table statuses may hold non-ASCII text, so they are read as UTF-8 before comparing.
    EXPECT_EQ (outcome.status, juce::String (juce::CharPointer_UTF8 (c.status)));
    // The whole listing is compared, so an extra temporary file or a leftover old name fails the
    // case as surely as a missing file.
    EXPECT_EQ (bankContents(), c.contentsAfter);
    // A case succeeds exactly when it names a saved file; every refusal row leaves savedFile null.
    EXPECT_EQ (outcome.done, c.savedFile != nullptr);
    if (c.savedFile != nullptr)
    {
        // Every case saves a snapshot with Ratio 2, so this reads back the value the save wrote
        // into the named file.
        EXPECT_FLOAT_EQ (ratioOf (root().getChildFile (c.savedFile)), 2.0f);
        EXPECT_EQ (outcome.loadedNowAt, root().getChildFile (c.savedFile)) << "the saved file becomes the loaded preset";
    }
}

// Refusal rows expect the listing the arrange step made, unchanged. The rename rows (a suffixed
// name, another letter case) expect only the new file name, so the old file is replaced rather
// than copied.
INSTANTIATE_TEST_SUITE_P (BankWrites, SaveOutcomes, ::testing::Values (
    SaveCase { "SaveAsIntoAFolder", [] { return saveAs (makeFolder ("Drums"), "Punch", 2); },
               "Saved Punch", { "Drums", "Drums/Punch.HalvessaPreset" }, "Drums/Punch.HalvessaPreset" },
    SaveCase { "SaveAsOverAnotherPreset", [] { writePreset ("Drums/Punch.HalvessaPreset"); return saveAs (root().getChildFile ("Drums"), "Punch", 2); },
               "\"Punch\" is taken here. Pick another name, or rename the other one first.", { "Drums", "Drums/Punch.HalvessaPreset" } },
    SaveCase { "SaveAsOverTheLoadedPreset", [] { const auto f = writePreset ("Drums/Punch.HalvessaPreset"); return saveAs (f.getParentDirectory(), "Punch", 2, f); },
               "That IS the loaded preset. Use SAVE.", { "Drums", "Drums/Punch.HalvessaPreset" } },
    SaveCase { "SaveAsWithAForbiddenCharacter", [] { return saveAs (root(), "a:b", 2); },
               "Names cannot contain  / \\ : * ? \" < > |", {} },
    SaveCase { "SaveAsUnderANameTheListsHide", [] { return saveAs (root(), "Warm_temp1a2b", 2); },
               "A name ending in \"_temp\" and a short hexadecimal number is what an interrupted save leaves behind, "
               "and the browser hides it. Pick another name.", {} },
    SaveCase { "SaveOverwritesTheLoadedPreset", [] { return save (writePreset ("Warm.HalvessaPreset"), "Warm", 2); },
               "Saved Warm", { "Warm.HalvessaPreset" }, "Warm.HalvessaPreset" },
    SaveCase { "SaveWithNothingLoaded", [] { return save ({}, "Warm", 2); },
               "Nothing loaded to overwrite. Use SAVE AS (or load a preset first).", {} },
    SaveCase { "SaveAfterAnotherProgramWroteTheFile",
               [] { const auto f = writePreset ("Warm.HalvessaPreset"); auto r = save (f, "Warm", 2); BankTest::setWriteTimeMs (f, r.loadedFileTimeMs - 5000); return r; },
               "Changed on disk since you loaded it (another instance, or the file manager). Reload it, or use SAVE AS.", { "Warm.HalvessaPreset" } },
    SaveCase { "SaveOfTheLoadedPresetWhoseFileWentAway",
               [] { const auto f = writePreset ("Warm.HalvessaPreset"); auto r = save (f, "Warm", 2); f.deleteFile(); return r; },
               "The loaded preset's file is gone (moved or deleted outside Halvessa). Use SAVE AS.", {} },
    SaveCase { "SaveOfAPresetNamedLikeTheDefault", [] { writePreset ("Default.HalvessaPreset"); return save (writePreset ("Default 2.HalvessaPreset"), "Default 2", 2); },
               "Saved Default 2 - your startup Default is kept unchanged", { "Default 2.HalvessaPreset", "Default.HalvessaPreset" }, "Default 2.HalvessaPreset" },
    SaveCase { "SaveOfTheDefaultItself", [] { return save (writePreset ("Default.HalvessaPreset"), "Default", 2); },
               "Saved Default", { "Default.HalvessaPreset" }, "Default.HalvessaPreset" },
    SaveCase { "SaveOfAModeSuffixedNameRenamesTheFile",
               [] { return save (writePreset (utf8 ("Lead \xe2\x80\x94 MID.HalvessaPreset")), "Lead", 2); },
               "Saved Lead", { "Lead.HalvessaPreset" }, "Lead.HalvessaPreset" },
    SaveCase { "SaveUnderAnotherCaseRenamesTheFile", [] { return save (writePreset ("Warm.HalvessaPreset"), "warm", 2); },
               "Saved warm", { "warm.HalvessaPreset" }, "warm.HalvessaPreset" },
    SaveCase { "SaveUnderAnotherCaseThatIsAnotherPreset",
               [] { writePreset ("warm.HalvessaPreset"); return save (writePreset ("Warm.HalvessaPreset"), "warm", 2); },
               "Renaming to \"warm\" would overwrite an existing preset. Rename or delete it first.", { "Warm.HalvessaPreset", "warm.HalvessaPreset" } },
    SaveCase { "SaveOfALockedPreset",
               [] { const auto f = writePreset ("Warm.HalvessaPreset"); Platform::setLocked (f, true); return save (f, "Warm", 2); },
               "Could not write \"Warm\": it is locked (read-only).", { "Warm.HalvessaPreset" } },
    SaveCase { "SaveUnderANewNameOfALockedPreset",
               [] { const auto f = writePreset ("Lead old.HalvessaPreset"); Platform::setLocked (f, true); return save (f, "Lead", 2); },
               "Could not write \"Lead old\": it is locked (read-only). Nothing was changed.",
               { "Lead old.HalvessaPreset" } },
    SaveCase { "SaveThroughALinkInTheBank",
               [] { const auto f = writePreset ("Drums/Punch.HalvessaPreset"); BankTest::makeLink (f, root().getChildFile ("Punch.HalvessaPreset"));
                    // The loaded path is the link itself, which sits in the bank root and points
                    // at the real preset in Drums. The save must refuse, and all three entries
                    // stay in the listing.
                    return save (root().getChildFile ("Punch.HalvessaPreset"), "Punch", 2); },
               "\"Punch\" is not a plain preset or folder inside the bank (a link, or a place outside it). Nothing was changed.",
               { "Drums", "Drums/Punch.HalvessaPreset", "Punch.HalvessaPreset" } }),
    titleOf<SaveCase>);

// A SAVE under a new name renames the file, so the favourites entry must move from the old
// relative path to the new one.
TEST_F (CleanBank, SaveUnderANewNameCarriesTheStarAlong)
{
    const auto loaded = writePreset ("Keys/Lead old.HalvessaPreset");
    // Stars are stored as paths relative to the bank root, folder included.
    star ({ "Keys/Lead old.HalvessaPreset" });

    const auto outcome = BankWrites::savePreset (save (loaded, "Lead", 2));

    EXPECT_EQ (outcome.status, "Saved Lead");
    EXPECT_EQ (storage::loadFavourites(), juce::StringArray ({ "Keys/Lead.HalvessaPreset" }));
    EXPECT_EQ (outcome.removedFile, loaded) << "the old name is noted so the index does not announce it";
}

// A file that appears under the target name after the save has planned its rename must not be
// overwritten.
TEST_F (CleanBank, ANameTakenBetweenPlanAndRenameKeepsTheNewSoundInTheOldFile)
{
    // Ratio 4 here, so reading 2 afterwards proves the new values were written even though the
    // rename failed.
    const auto loaded = writePreset ("Lead old.HalvessaPreset", 4.0f);
    const auto target = root().getChildFile ("Lead.HalvessaPreset");
    // The hook runs between the plan and the rename, writing the target name only after the plan
    // found it free.
    BankWrites::beforeRenameHook() = [&] (const juce::File&, const juce::File&) { BankTest::writeText (target, "someone else's"); };

    const auto outcome = BankWrites::savePreset (save (loaded, "Lead", 2));

    EXPECT_EQ (outcome.status, "Saved, but could not rename the file to \"Lead\" (something took that name, or permissions). "
                               "The name will follow on the next save.");
    EXPECT_FLOAT_EQ (ratioOf (loaded), 2.0f) << "the new sound is saved under the old name";
    EXPECT_EQ (target.loadFileAsString(), "someone else's") << "the file that took the name is never replaced";
    // The loaded preset stays at the old path and name, so the next SAVE finds the file it loaded.
    EXPECT_EQ (outcome.loadedNowAt, loaded);
    EXPECT_EQ (outcome.loadedName, "Lead old");
}

// With umask 0, a plain file create could give group and others write access. The expectations
// require 0644 for a new preset and that an existing 0600 survives a save over it.
TEST_F (CleanBank, SavedPresetsAreWritableByTheirOwnerOnly)
{
    // The old mask is put back before any ASSERT, because a failing ASSERT returns early and would
    // leave umask 0 for the tests that follow.
    const auto oldMask = ::umask (0);
    const auto fresh = BankWrites::savePreset (saveAs (root(), "Open", 2));
    const auto kept = writePreset ("Private.HalvessaPreset");
    ::chmod (kept.getFullPathName().toRawUTF8(), 0600);
    BankWrites::savePreset (save (kept, "Private", 2));
    ::umask (oldMask);

    struct stat info {};
    // fresh.entry is the path the SAVE AS reported for the file it created.
    ASSERT_EQ (::stat (fresh.entry.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0644u) << "even with an open umask, group and others cannot write";
    ASSERT_EQ (::stat (kept.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u) << "a private preset stays private when saved over";
}
}
