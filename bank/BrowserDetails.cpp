/*
 * Two browser actions: saving the current sound as the startup Default, and editing a selected
 * preset's description and tags. The edit reuses the save panel with a read-only name, filled from
 * the file as it is on disk now. OK hands the file and the edited texts to
 * BankWrites::applyDetails. A refusal is shown in the panel, which stays open.
 */
#include "bank/VXBankBrowser.h"

#include "bank/BankColours.h"
#include "bank/BankWrites.h"
#include "core/PluginProcessor.h"
#include "core/storage/AtomicFileWriter.h"
#include "core/storage/BankFolder.h"
#include "core/storage/ParameterRangeLookup.h"
#include "core/storage/PresetFile.h"

void VXBankBrowser::saveStartupDefault()
{
    const auto snapshot = processor->captureSnapshot (PluginProcessor::defaultPresetName, "Loaded on every new instance of Halvessa.");
    // The ranges go to the writer together with the snapshot.
    const ProcessorRangeLookup ranges (*processor);
    const auto outcome = BankWrites::saveStartupDefault (snapshot, &ranges, getLoadedPresetPath());
    if (! outcome.done)
    {
        setStatus (outcome.status);
        return;
    }

    followUp (outcome);
    rescan();
    // After the save, the root folder is shown and the Default file selected in it.
    rebuildFolderList (0);
    selectOnlyRow (folderList, firstFolderRow);
    selectPresetFile (outcome.entry);
    setStatus (outcome.status);
}

void VXBankBrowser::openEditDetailsPanel()
{
    const auto row = presetList.getSelectedRow();
    if (! juce::isPositiveAndBelow (row, presetPaths.size()))
    {
        setStatus ("Select a preset first, then EDIT DESCRIPTION AND TAGS.");
        return;
    }

    const auto file = presetPaths.getReference (row);
    PresetSnapshot present;
    // The file is read now rather than taken from the list, so the fields show its current
    // contents; a failed read leaves the panel closed.
    if (! storage::readPresetFile (file, present))
    {
        setStatus (describeLoadFailure (file, "nothing changed"));
        return;
    }

    // The panel is reset before the edit state is set, so nothing from an earlier save carries
    // over.
    resetSavePanel();
    editingDetails = true;
    savePanel.nameEditor.setReadOnly (true);
    savePanel.setNameColour (BankColours::get (BankColours::fixedText));
    savePanel.nameEditor.setText (storage::getPresetNameFromFile (file), false);
    savePanel.nameLabel.setText ("NAME (fixed - this edits the description and tags only)", juce::dontSendNotification);
    fillDetailsFields (present);
    savePanel.okButton.onClick = [this, file] { applyDetails (file); };
    showSavePanel (savePanel.descriptionEditor);
}

void VXBankBrowser::applyDetails (const juce::File& file)
{
    const auto outcome = BankWrites::applyDetails (file, savePanel.descriptionEditor.getText(), savePanel.tagsEditor.getText(),
                                                   getLoadedPresetPath());
    if (! outcome.done)
    {
        // The panel stays open with the problem shown, so the texts can be corrected and OK
        // pressed again.
        showPanelProblem (outcome.status);
        return;
    }

    followUp (outcome);
    closeSavePanel();
    showPresetDetails (presetList.getSelectedRow());
    // Only the Favorites and Search views are rebuilt, once the click is done; the folder view
    // keeps its list.
    if (view != folderView)
        refreshViewSoon();
    setStatus (outcome.status);
}
