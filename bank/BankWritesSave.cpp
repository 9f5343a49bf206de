/*
 * Saves the current sound as a preset, either to the loaded preset's file or, with saveAs, as a
 * new file in a chosen folder. storage::planPresetSave picks the target and says whether the
 * loaded file must take a new name. savePreset checks that both paths lie in the bank. When a
 * rename is due, it writes the content into the old file first, then renames that file and moves
 * its stars. The Outcome tells the browser where the loaded preset now lives and which file went
 * away.
 */
#include "bank/BankWritesShared.h"

#include "bank/BankEntryCheck.h"
#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "core/storage/PresetFile.h"
#include "core/storage/SavePlanning.h"
#include "platform/FileIdentity.h"

namespace BankWrites
{
namespace
{
    using namespace Shared;

    /** SAVE of a preset whose name begins with "Default" beside the Default: say that the
        startup Default itself was not touched. */
    juce::String describeDefaultKept (const SaveRequest& request, const storage::PresetSavePlan& plan)
    {
        const auto defaultFile = storage::getDefaultPresetFile();
        // The note applies only to a plain save with no rename, into a different file in the
        // Default's own folder, whose file name begins with "Default". Saving "Default 2" there is
        // one example.
        const bool applies = ! request.saveAs && plan.renameFrom == juce::File()
                          && ! isSamePreset (plan.target, defaultFile)
                          && plan.target.getParentDirectory() == defaultFile.getParentDirectory()
                          && plan.target.getFileName().startsWith ("Default");
        return applies ? " - your startup Default is kept unchanged" : "";
    }

    Outcome saved (const SaveRequest& request, const storage::PresetSavePlan& plan, bool starLost)
    {
        Outcome outcome;
        outcome.done = true;
        outcome.entry = plan.target;
        outcome.loadedNowAt = plan.target;
        outcome.loadedName = request.snapshot.name;
        // starLost adds its warning after the name and any Default note.
        outcome.status = "Saved " + StatusMessage::ofName (request.snapshot.name) + describeDefaultKept (request, plan)
                       + (starLost ? " Its star DID NOT FOLLOW the new name: the favorites list could not be saved." : "");
        return outcome;
    }
}

Outcome savePreset (const SaveRequest& request)
{
    const BankTurn turn;
    if (turn.isBusy())
        return bankBusy();

    const auto& snapshot = request.snapshot;
    if (request.saveAs)
    {
        // Only a save-as picks its own folder, so only then is that folder checked for readable
        // names and listing rights.
        if (const auto problem = describeNamesNotUtf8 ({ request.folder }, NotDone::saved); problem.isNotEmpty())
            return refused (problem);
        if (Platform::isReadProtected (request.folder))
            return refused (juce::String (notSavedIntoUnlistableFolderText) + " " + unreadableFolderText);
    }

    auto plan = storage::planPresetSave (request.loadedPath, request.loadedFileTimeMs, request.folder,
                                         request.saveAs, snapshot.name);
    if (plan.error.isNotEmpty())
        return refused (plan.error);

    const auto root = storage::getBankRoot();
    // Both the target and any file to rename away from must be in the bank; either failing refuses
    // the whole save.
    if (! isWritablePresetPlace (plan.target)
        || (plan.renameFrom != juce::File() && ! BankEntryCheck::isPresetFileInBank (plan.renameFrom, root)))
        return notInBank (snapshot.name);

    // A plan naming the same full path for both is an overwrite, not a rename.
    const bool renameDue = plan.renameFrom != juce::File()
                        && plan.renameFrom.getFullPathName() != plan.target.getFullPathName();
    if (! renameDue)
    {
        if (const auto written = storage::writePresetFile (plan.target, snapshot, nullptr); written.failed())
            return writeFailed (describeWriteFailure (snapshot.name, written));
        return saved (request, plan, false);
    }

    // The content goes into the file the user loaded, under its old name, before the name
    // changes: a failed rename then still leaves the new sound saved.
    if (const auto written = storage::writePresetFile (plan.renameFrom, snapshot, nullptr); written.failed())
        return writeFailed (describeWriteFailure (nameOf (plan.renameFrom), written) + " Nothing was changed.");

    const auto notRenamed = "Saved, but could not rename the file to " + quoted (snapshot.name)
                          + " (something took that name, or permissions). The name will follow on the next save.";
    // One text serves both cases: the content is already saved under the old name whether the name
    // was taken or the rename failed.
    if (renameUnlessTaken (plan.renameFrom, plan.target, notRenamed, notRenamed).isNotEmpty())
    {
        Outcome outcome;
        outcome.done = true;
        // The loaded preset stays at the old path under its old name, so the next save tries the
        // rename again.
        outcome.loadedNowAt = plan.renameFrom;
        outcome.loadedName = nameOf (plan.renameFrom);
        outcome.status = notRenamed;
        return outcome;
    }

    StatusMessage starError;
    storage::moveFavourites (plan.renameFrom, plan.target, starError);
    auto outcome = saved (request, plan, starError.isNotEmpty());
    outcome.removedFile = plan.renameFrom;
    return outcome;
}
}
