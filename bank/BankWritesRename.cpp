/*
 * Renames a preset file or a bank folder, and creates new folders, each as one operation. Each
 * operation takes the bank's turn (BankTurn) before the checks that touch the bank, so another
 * instance cannot write between a check and its write. The typed name is validated first. Then the
 * code confirms the entry still exists and lies inside the bank, and only then renames or creates.
 * Any failed check returns a refusal and leaves the disk as it was. After a rename, the stars move
 * to the new path, and the Outcome names the new entry, the entry that went away and where the
 * loaded preset now lives. A preset rename works from a RenameRecord read when RENAME opened, and
 * is refused if the file changed on disk since then.
 */
#include "bank/BankWritesShared.h"

#include "bank/BankEntryCheck.h"
#include "core/ParameterIds.h"
#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "core/storage/ModeTexts.h"
#include "core/storage/PresetFile.h"
#include "core/storage/SavePlanning.h"
#include "core/storage/TextRules.h"
#include "core/storage/WriteFailures.h"
#include "platform/FileTimes.h"
#include "platform/PathJoin.h"

namespace BankWrites
{
namespace
{
    using namespace Shared;

    /** Why the preset RENAME opened on is no longer a file. */
    StatusMessage describeVanished (const RenameRecord& record)
    {
        const auto old = quoted (record.oldName);
        // The parent is checked first: once the folder is gone, the later checks cannot tell what
        // happened to the file itself.
        if (! record.file.getParentDirectory().isDirectory())
            return "The folder that held " + old + " was renamed, moved or deleted outside Halvessa. Halvessa does not "
                   "guess which folder it became. Nothing was renamed - close this, find the preset in the browser and "
                   "rename it there.";
        if (record.file.isDirectory())
            return "A folder now has the name " + old + ". The preset file is gone. Nothing was renamed.";
        return old + " is gone (moved or deleted outside Halvessa). Nothing was renamed.";
    }
}

bool readRenameRecord (const juce::File& file, RenameRecord& out)
{
    // The record is built locally and moved into out only on success, so out keeps its old
    // contents when the read fails.
    RenameRecord record;
    // The write time is taken before the contents are read, so a write landing between the two
    // reads leaves a newer time on disk than the one recorded.
    record.fileTimeMs = Platform::getLastWriteTimeMs (file);
    if (! storage::readPresetFile (file, record.snapshot))
        return false;
    record.file = file;
    record.oldName = nameOf (file);
    out = std::move (record);
    return true;
}

Outcome renamePreset (const RenameRecord& record, const juce::String& newNameText, const juce::String& description,
                      const juce::String& tagsText, const juce::File& loadedPath)
{
    const BankTurn turn;
    if (turn.isBusy())
        return bankBusy();

    // The bare name is validated before the mode suffix is added, then again below, because the
    // suffix can change whether it passes.
    const auto newName = newNameText.trim();
    if (const auto problem = storage::capitaliseFirst (storage::validatePresetName (newName)); problem.isNotEmpty())
        return refused (problem);
    if (const auto problem = checkDescriptionAndTags (description, tagsText); problem.isNotEmpty())
        return refused (problem);

    const auto& file = record.file;
    // An empty File means the record was never filled; either way the vanished text explains what
    // is there now.
    if (file == juce::File() || ! file.existsAsFile())
        return refused (describeVanished (record));
    if (storage::hasChangedOnDisk (file, record.fileTimeMs))
        return refused (quoted (record.oldName) + " changed on disk since you opened RENAME (another instance, or the "
                        "file manager). Nothing was renamed - close this and reopen RENAME to work from the current contents.");
    if (! BankEntryCheck::isPresetFileInBank (file, storage::getBankRoot()))
        return notInBank (record.oldName);

    // The values stay those read when RENAME opened; only the texts change.
    auto snapshot = record.snapshot;
    // Only the name and the description take the mode's suffix and sentence, and only according to
    // the snapshot's own applyMode and mode.
    snapshot.name = storage::applyModeSuffix (newName, snapshot.applyMode, snapshot.mode);
    snapshot.description = storage::applyModeSentence (description, snapshot.applyMode, snapshot.mode);
    snapshot.tags = storage::splitTags (tagsText);
    if (const auto problem = storage::capitaliseFirst (storage::validatePresetName (snapshot.name)); problem.isNotEmpty())
        return refused (problem);

    const auto target = Platform::joinName (file.getParentDirectory(), snapshot.name + ProductInfo::presetExtension);
    // The taken text covers something already at the target or appearing just before the rename;
    // nothing at the target is ever replaced.
    if (const auto problem = renameUnlessTaken (file, target, quoted (snapshot.name) + " already exists there. Nothing was renamed.",
                                                "Could not rename that file to " + quoted (snapshot.name) + ". Something took "
                                                "that name just now, or the folder refused the write. Nothing was renamed.");
        problem.isNotEmpty())
        return refused (problem);

    StatusMessage starError;
    // Stars follow after the rename has succeeded; a failure to save them is only reported, and
    // the rename stands.
    storage::moveFavourites (file, target, starError);
    // A failed write does not undo the rename: the file keeps its new name with the old
    // description and tags, and the status says so.
    const bool written = storage::writePresetFile (target, snapshot, nullptr);

    Outcome outcome;
    outcome.done = true;
    outcome.entry = target;
    // A name that resolves to the same full path is a rewrite of the texts only, so no file is
    // reported as removed.
    if (file.getFullPathName() != target.getFullPathName())
        outcome.removedFile = file;
    if (loadedPath == file)
    {
        outcome.loadedNowAt = target;
        outcome.loadedName = snapshot.name;
    }
    // For example, a rename to "Pad" whose stars could not be saved reads "Renamed to" plus the
    // name, followed by the star warning.
    outcome.status = "Renamed to " + StatusMessage::ofName (snapshot.name)
                   + (written ? "" : ", but could not update the file's contents - its description and tags are still the old ones.")
                   + (starError.isEmpty() ? "" : " Its star DID NOT FOLLOW: the favorites list could not be saved.");
    return outcome;
}

Outcome renameFolder (const juce::File& folder, const juce::String& nameText, const juce::File& loadedPath)
{
    // The UTF-8 name check comes before the bank's turn is taken.
    if (const auto problem = describeNamesNotUtf8 ({ folder }, NotDone::renamed); problem.isNotEmpty())
        return refused (problem);

    const BankTurn turn;
    if (turn.isBusy())
        return bankBusy();

    const auto name = nameText.trim();
    if (const auto problem = storage::capitaliseFirst (storage::validateFolderName (name)); problem.isNotEmpty())
        return refused (problem);

    // An exactly equal name changes nothing and reports done with no entry and no status; a change
    // of case alone still goes on to the rename.
    if (name == folder.getFileName())
    {
        Outcome unchanged;
        unchanged.done = true;
        return unchanged;
    }

    const auto target = Platform::joinName (folder.getParentDirectory(), name);
    const auto taken = quoted (name) + " already exists.";
    // isSameEntry lets a change of case through where the target resolves to this same folder; any
    // other entry at the target is refused.
    if (! BankEntryCheck::isSameEntry (target, folder) && BankEntryCheck::entryExists (target))
        return refused (taken);

    const auto failed = "Could not rename that folder to " + quoted (name)
                      + ". Something took that name just now, or the bank refused the write.";
    // A folder already gone gets the same text as a rename that failed.
    if (BankEntryCheck::getKind (folder) == BankEntryCheck::Kind::missing)
        return refused (failed);
    if (! BankEntryCheck::isFolderInBank (folder, storage::getBankRoot()))
        return notInBank (folder.getFileName());

    if (const auto problem = renameUnlessTaken (folder, target, taken, failed); problem.isNotEmpty())
        return refused (problem);

    StatusMessage starError;
    storage::moveFavourites (folder, target, starError);

    Outcome outcome;
    outcome.done = true;
    outcome.entry = target;
    outcome.removedFolder = folder;
    // The loaded path comes back empty when the loaded preset was not inside this folder.
    outcome.loadedNowAt = followIntoMovedFolder (loadedPath, folder, target);
    outcome.status = "Folder renamed to " + quoted (name) + "."
                   + (starError.isEmpty() ? "" : " The stars inside DID NOT FOLLOW: the favorites list could not be saved.");
    return outcome;
}

Outcome createFolder (const juce::File& parent, const juce::String& nameText)
{
    if (const auto problem = describeNamesNotUtf8 ({ parent }, NotDone::created); problem.isNotEmpty())
        return refused (problem);

    const BankTurn turn;
    if (turn.isBusy())
        return bankBusy();

    const auto name = nameText.trim();
    if (const auto problem = storage::capitaliseFirst (storage::validateFolderName (name)); problem.isNotEmpty())
        return refused (problem);

    const auto root = storage::getBankRoot();
    const auto target = Platform::joinName (parent, name);
    const auto parentKind = BankEntryCheck::getKind (parent);
    // A usable parent is the bank root itself, or a folder below the root reached without links; a
    // missing parent below the root also passes.
    const bool parentUsable = parent != juce::File()
                           && (parent == root
                               || (BankEntryCheck::liesBelow (parent, root) && BankEntryCheck::isReachedWithoutLinks (parent, root)
                                   && (parentKind == BankEntryCheck::Kind::folder || parentKind == BankEntryCheck::Kind::missing)));
    if (! parentUsable)
        return notInBank (parent.getFileName());

    if (target.isDirectory())
        return refused ("Folder " + quoted (name) + " already exists.");
    // The directory case was ruled out above, so anything existing at the target after a failure
    // is a file.
    if (storage::createBankFolder (target).failed())
        return writeFailed ("Could not create folder " + StatusMessage::ofQuotedName (name) + ": "
                            + (target.exists() ? juce::String ("a file has that name there") : storage::describeWhyNotWritten (target, 0)) + ".");

    Outcome outcome;
    outcome.done = true;
    outcome.entry = target;
    outcome.status = "Folder " + quoted (name) + " ready; Save will put presets in it.";
    return outcome;
}
}
