/*
 * The browser's side of deleting presets and folders. deleteClicked works out from the active list
 * and the selection which one is meant. It refuses the views, the bank root and the startup
 * Default, and otherwise asks for confirmation. The confirmed callbacks call BankWrites and then
 * apply the Outcome: they refresh the bank bars when the loaded preset went to the Trash, follow
 * up, rescan and show the status.
 */
#include "bank/VXBankBrowser.h"

#include "bank/BankWrites.h"
#include "core/PluginProcessor.h"
#include "core/storage/AtomicFileWriter.h"

void VXBankBrowser::deleteClicked()
{
    if (folderListActive)
    {
        // Index 0 of folderPaths is the bank root, so only indices above 0 are folders that can be
        // deleted.
        if (view != folderView)
            setStatus (getViewName() + " is a view, not a folder. Click a preset to delete it, or pick a folder on the left.");
        else if (selectedFolderIndex > 0 && selectedFolderIndex < folderPaths.size())
            confirmDeleteFolder (folderPaths.getReference (selectedFolderIndex));
        else
            setStatus ("That is the preset bank itself, not a folder. Select a folder to delete it.");
        return;
    }

    const auto row = presetList.getSelectedRow();
    if (! juce::isPositiveAndBelow (row, presetPaths.size()))
    {
        setStatus ("Select a preset to delete, or pick a folder on the left.");
        return;
    }

    const auto file = presetPaths.getReference (row);
    // Names that are not valid UTF-8 are refused before any question is asked.
    if (const auto problem = BankWrites::describeNamesNotUtf8 ({ file }, BankWrites::NotDone::deleted); problem.isNotEmpty())
    {
        setStatus (problem);
        return;
    }
    if (BankWrites::isStartupDefault (file))
    {
        setStatus (BankWrites::quoted ("Default") + " is the startup preset and cannot be deleted here. Save over it to "
                                                    "change what a new instance starts with.");
        return;
    }

    // The callback keeps the file rather than the row, so a list that changes while the warning is
    // open cannot change which file goes.
    showWarning ("Delete " + BankWrites::quoted (storage::getPresetNameFromFile (file)) + "?", [this, file] { deletePreset (file); });
}

void VXBankBrowser::deletePreset (const juce::File& file)
{
    const auto outcome = BankWrites::deletePreset (file, getLoadedPresetPath());
    if (outcome.loadedTrashed)
        refreshAllBankBars (file, processor->getLoadedPresetName());
    followUp (outcome);
    if (outcome.rescan)
        rescan();
    setStatus (outcome.status);
}

void VXBankBrowser::confirmDeleteFolder (const juce::File& folder)
{
    bool confirm = false;
    // confirm is set only when a question should be asked; otherwise the returned Outcome is a
    // final answer and is applied at once.
    const auto question = BankWrites::askToDeleteFolder (folder, confirm);
    if (confirm)
    {
        showWarning (question.status, [this, folder] { deleteFolder (folder); });
        return;
    }

    followUp (question);
    if (question.rescan)
        rescan();
    setStatus (question.status);
}

void VXBankBrowser::deleteFolder (const juce::File& folder)
{
    const auto loaded = getLoadedPresetPath();
    const auto outcome = BankWrites::deleteFolder (folder, loaded);
    if (outcome.loadedTrashed)
        refreshAllBankBars (loaded, processor->getLoadedPresetName());
    followUp (outcome);

    // Gone or trashed, the folder's parent is what the list shows next.
    if (outcome.removedFolder != juce::File())
    {
        // When findFolderIndex gives no positive index, the selection falls back to the root at 0.
        const auto parent = findFolderIndex (folder.getParentDirectory().getFullPathName());
        selectedFolderIndex = parent > 0 ? parent : 0;
        folderListActive = false;
    }
    if (outcome.rescan)
        rescan();
    setStatus (outcome.status);
}
