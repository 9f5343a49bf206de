/*
 * Deletes a preset or a folder by moving it to the Trash. Deleting a folder takes two calls:
 * askToDeleteFolder builds the question with the folder's counts and sets confirm, then
 * deleteFolder does the work. deleteFolder checks everything again, since the folder may have
 * changed while the question was shown. Entries found gone are reported with their path and with
 * rescan set, so the browser can drop them. Each delete goes through trashEntry, which also clears
 * stars under the entry.
 */
#include "bank/BankWritesShared.h"

#include "bank/BankEntryCheck.h"
#include "core/storage/BankFolder.h"

namespace BankWrites
{
namespace
{
    using namespace Shared;

    juce::String plural (int n)
    {
        return n == 1 ? "" : "s";
    }

    // The gone folder is named in removedFolder and a rescan is requested, so the browser drops it
    // from its lists even though nothing was deleted.
    Outcome folderGone (const juce::File& folder, const juce::String& tail)
    {
        auto outcome = refused ("The folder " + quoted (folder.getFileName())
                                + " is gone (renamed, moved or deleted outside Halvessa). " + tail);
        outcome.removedFolder = folder;
        outcome.rescan = true;
        return outcome;
    }

    // Three presets and one other file give "It contains 3 presets and 1 other file, which go with
    // it. You can put them back from the Trash."
    juce::String describeContents (const juce::File& folder)
    {
        int presets = 0, others = 0;
        storage::countFolderContents (folder, presets, others);
        if (presets == 0 && others == 0)
            return "\n\nIt is empty.";

        auto text = "\n\nIt contains " + juce::String (presets) + " preset" + plural (presets);
        if (others > 0)
            text << " and " << others << " other file" << plural (others);
        text << (presets + others == 1 ? ", which goes with it." : ", which go with it.");
        return text + " You can put them back from the Trash.";
    }
}

Outcome askToDeleteFolder (const juce::File& folder, bool& confirm)
{
    // Cleared first so that every refusal path below leaves confirm false.
    confirm = false;
    if (const auto problem = describeNamesNotUtf8 ({ folder }, NotDone::deleted); problem.isNotEmpty())
        return refused (problem);
    if (! folder.isDirectory())
        return folderGone (folder, "Nothing was deleted.");
    if (! BankEntryCheck::isFolderInBank (folder, storage::getBankRoot()))
        return notInBank (folder.getFileName());

    confirm = true;
    // The question goes through refused: done stays false and only status carries the text, with
    // confirm telling the browser to ask it.
    return refused ("Move the folder " + quoted (folder.getFileName()) + " to the Trash?" + describeContents (folder));
}

Outcome deletePreset (const juce::File& preset, const juce::File& loadedPath)
{
    if (const auto problem = describeNamesNotUtf8 ({ preset }, NotDone::deleted); problem.isNotEmpty())
        return refused (problem);

    // While the bank turn reports busy, no file work is done.
    const BankTurn turn;
    if (turn.isBusy())
        return bankBusy();

    const auto name = nameOf (preset);
    // An empty or missing preset is reported in removedFile with a rescan, so the stale row
    // disappears.
    if (preset == juce::File() || ! preset.existsAsFile())
    {
        auto outcome = refused (quoted (name) + " is already gone (deleted or moved outside Halvessa). It was NOT moved to the Trash.");
        outcome.removedFile = preset;
        outcome.rescan = true;
        return outcome;
    }
    // The startup Default can only be replaced by saving over it, never deleted.
    if (isStartupDefault (preset))
        return refused (quoted ("Default") + " is the startup preset and cannot be deleted here. Save over it to change "
                                             "what a new instance starts with.");
    if (! BankEntryCheck::isPresetFileInBank (preset, storage::getBankRoot()))
        return notInBank (name);

    auto outcome = trashEntry (preset, "Could not move that preset to the Trash (permissions?). It was NOT deleted.",
                               "Deleted (moved to the Trash).", " Its star is still listed: the favorites list could not be saved.");
    if (outcome.done)
    {
        outcome.removedFile = preset;
        // The bar is told at once when the preset it shows has gone to the Trash.
        outcome.loadedTrashed = loadedPath == preset;
    }
    return outcome;
}

Outcome deleteFolder (const juce::File& folder, const juce::File& loadedPath)
{
    if (const auto problem = describeNamesNotUtf8 ({ folder }, NotDone::deleted); problem.isNotEmpty())
        return refused (problem);

    const BankTurn turn;
    if (turn.isBusy())
        return bankBusy();

    // askToDeleteFolder made the same check earlier without a bank turn, so it is repeated here
    // under the turn.
    if (! folder.isDirectory())
        return folderGone (folder, "It was NOT moved to the Trash, and no stars were changed.");
    if (! BankEntryCheck::isFolderInBank (folder, storage::getBankRoot()))
        return notInBank (folder.getFileName());

    auto outcome = trashEntry (folder, "Could not move that folder to the Trash.",
                               "Folder " + quoted (folder.getFileName()) + " moved to the Trash.",
                               " Its stars are still listed: the favorites list could not be saved.");
    if (outcome.done)
    {
        outcome.removedFolder = folder;
        // Any loaded preset below the folder, at any depth, went to the Trash with it.
        outcome.loadedTrashed = loadedPath != juce::File() && loadedPath.isAChildOf (folder);
    }
    return outcome;
}
}
