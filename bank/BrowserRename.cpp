/*
 * Opens the SavePanel to rename a preset, rename a folder or create one, and applies what is typed
 * when OK is clicked. Each open-method first checks the view and the selection, and when nothing
 * fits it only posts a status line. Otherwise it resets the panel, fills it, and binds
 * okButton.onClick to the matching apply-method. Creating and renaming a folder share one panel
 * and one apply-method: a non-empty renameFolderPath marks a rename, and newFolderParent holds
 * where a new folder goes. A click on the description strip opens the rename panel for the
 * selected preset.
 */
#include "bank/VXBankBrowser.h"

#include "bank/BankWrites.h"
#include "core/storage/AtomicFileWriter.h"
#include "platform/PathJoin.h"

namespace
{
    constexpr const char* viewRenameText = " is a view, not a folder. Click a preset to rename it, or pick a folder on the left.";
    constexpr const char* bankItselfText = "That is the preset bank itself, not a folder. Select a folder to rename it.";
    constexpr const char* topOfBank = "the top of the bank";
}

void VXBankBrowser::openRenamePanel()
{
    const auto row = presetList.getSelectedRow();
    // False both for -1 (no selection) and for a row past the end of presetPaths.
    const bool presetSelected = juce::isPositiveAndBelow (row, presetPaths.size());

    // With the folder list active and no preset row chosen, the target is the selected folder.
    // Index 0 is the bank itself, so only indices from 1 up to folderPaths.size() - 1 open the
    // folder panel.
    if (folderListActive && ! presetSelected)
    {
        if (view != folderView)
            setStatus (getViewName() + viewRenameText);
        else if (selectedFolderIndex > 0 && selectedFolderIndex < folderPaths.size())
            openRenameFolderPanel (folderPaths.getReference (selectedFolderIndex));
        else
            setStatus (bankItselfText);
        return;
    }

    if (! presetSelected)
    {
        setStatus ("Select a preset to rename, or pick a folder on the left.");
        return;
    }

    // Hides the warning panel and clears any folder target left from an earlier panel before this
    // one is filled.
    resetSavePanel();
    const auto file = presetPaths.getReference (row);
    if (BankWrites::isStartupDefault (file))
    {
        setStatus (BankWrites::quoted ("Default") + " is the startup preset and cannot be renamed. Every new instance looks for it by that name.");
        return;
    }

    BankWrites::RenameRecord record;
    // If the file cannot be read, no panel opens and the status names the failure.
    if (! BankWrites::readRenameRecord (file, record))
    {
        setStatus (describeLoadFailure (file, "nothing renamed"));
        return;
    }

    savePanel.note.clear();
    savePanel.nameEditor.setText (record.oldName, false);
    fillDetailsFields (record.snapshot);
    // The lambda copies the record, so applyRename gets the name and snapshot read when the panel
    // opened.
    savePanel.okButton.onClick = [this, record] { applyRename (record); };
    showSavePanel (savePanel.nameEditor);
}

void VXBankBrowser::applyRename (const BankWrites::RenameRecord& record)
{
    const auto loaded = getLoadedPresetPath();
    const auto outcome = BankWrites::renamePreset (record, savePanel.nameEditor.getText(), savePanel.descriptionEditor.getText(),
                                                   savePanel.tagsEditor.getText(), loaded);
    // On failure showPanelProblem shows the problem inside the still-open panel, so the typed text
    // is kept.
    if (! outcome.done)
    {
        showPanelProblem (outcome.status);
        return;
    }

    followUp (outcome);

    // The bar follows a rename of the loaded preset, or of the name shown when nothing is
    // loaded from a file.
    const auto newName = storage::getPresetNameFromFile (outcome.entry);
    if (outcome.loadedNowAt != juce::File() || (loaded == juce::File() && currentName == record.oldName))
    {
        currentName = newName;
        if (onPresetRenamed)
            onPresetRenamed (newName);
    }

    // The panel is closed before setStatus, because setStatus sends its text to onMessage instead
    // of the strip while the panel is visible. rescan comes before selectPresetFile so that the
    // renamed file is already in the list.
    closeSavePanel();
    rescan();
    selectPresetFile (outcome.entry);
    setStatus (outcome.status);
}

void VXBankBrowser::openNewFolderPanel()
{
    if (view != folderView)
    {
        setStatus ("Pick a folder on the left first; " + getViewName() + " is a view, not a place a folder can go inside.");
        return;
    }

    // In folder view this is the selected folder; index 0 gives the top of the bank.
    const auto parent = getFolderAt (selectedFolderIndex);
    // A non-empty problem stops the panel from opening and is shown as the status.
    if (const auto problem = BankWrites::describeNamesNotUtf8 ({ parent }, BankWrites::NotDone::created); problem.isNotEmpty())
    {
        setStatus (problem);
        return;
    }

    resetSavePanel();
    folderPanelOpen = true;
    // applyFolderPanel reads this path when it creates the folder.
    newFolderParent = parent.getFullPathName();

    // Example: index 0 reads "inside the top of the bank"; index 3 reads "inside" followed by that
    // folder's quoted label.
    const auto place = selectedFolderIndex != 0 ? storage::quoted (getFolderLabel (selectedFolderIndex)) : juce::String (topOfBank);
    savePanel.note = "The new folder goes inside " + place + ". Right-click a folder to create one inside that folder instead.";

    savePanel.setDetailsRowsVisible (false);
    savePanel.nameLabel.setText ("FOLDER NAME", juce::dontSendNotification);
    savePanel.nameEditor.setText ({}, false);
    savePanel.okButton.onClick = [this] { applyFolderPanel(); };
    showSavePanel (savePanel.nameEditor);
}

void VXBankBrowser::openRenameFolderPanel (const juce::File& folder)
{
    if (const auto problem = BankWrites::describeNamesNotUtf8 ({ folder }, BankWrites::NotDone::renamed); problem.isNotEmpty())
    {
        setStatus (problem);
        return;
    }

    // Reuses the new-folder panel for its reset and layout. That method may return without showing
    // the panel (another view, or a parent-name problem), which the visibility check catches.
    // renameFolderPath has to be set after this call, because its resetSavePanel clears it.
    openNewFolderPanel();
    if (! savePanel.isVisible())
        return;

    renameFolderPath = folder.getFullPathName();
    savePanel.nameEditor.setText (folder.getFileName(), false);
    savePanel.note = "Rename the folder. The presets inside keep their own names untouched.";
    savePanel.nameLabel.setText ("RENAME FOLDER", juce::dontSendNotification);
    savePanel.repaint();
}

void VXBankBrowser::applyFolderPanel()
{
    const auto name = savePanel.nameEditor.getText();
    const auto selectedPreset = getSelectedPresetPath();
    const auto loaded = getLoadedPresetPath();
    // A stored folder path is what tells a rename from a creation.
    const bool renaming = renameFolderPath.isNotEmpty();
    const juce::File oldFolder (renaming ? renameFolderPath : juce::String());

    const auto outcome = renaming ? BankWrites::renameFolder (oldFolder, name, loaded)
                                  : BankWrites::createFolder (juce::File (newFolderParent), name);
    if (! outcome.done)
    {
        showPanelProblem (outcome.status);
        return;
    }

    closeSavePanel();
    // A done outcome with an empty status changed nothing, so the panel closes and nothing is
    // re-read.
    if (outcome.status.isEmpty())
        return; // renamed to the name it had

    followUp (outcome);
    renameFolderPath.clear();
    rescan();
    // showFolder looks the folder up by path, so it needs the rescan first.
    showFolder (outcome.entry);

    // Keeps the selection on a preset inside the renamed folder. Example: selected Old/Sub/P with
    // Old renamed to New gives the relative path Sub/P, which is joined onto New to give
    // New/Sub/P.
    if (renaming && selectedPreset.isNotEmpty() && juce::File (selectedPreset).isAChildOf (oldFolder))
        selectPresetFile (Platform::joinRelativePath (outcome.entry, juce::File (selectedPreset).getRelativePathFrom (oldFolder)));
    setStatus (outcome.status);
}

//==============================================================================
bool VXBankBrowser::isOverDescriptionStrip (juce::Point<int> position) const
{
    const bool statusShowing = statusDeadline != 0 && statusText.isNotEmpty();
    // The strip counts as clickable only when no panel, status or hover hint covers it and a
    // preset row is selected. Its area is scaled by the current width over designWidth.
    return getStripArea (getLocalBounds(), (float) getWidth() / designWidth).contains (position)
        && ! savePanel.isVisible() && ! warningPanel.isVisible() && ! statusShowing && hoverHint.isEmpty()
        && juce::isPositiveAndBelow (presetList.getSelectedRow(), presetPaths.size());
}

void VXBankBrowser::mouseMove (const juce::MouseEvent& e)
{
    const auto over = isOverDescriptionStrip (e.getEventRelativeTo (this).getPosition());
    setMouseCursor (over ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void VXBankBrowser::mouseUp (const juce::MouseEvent& e)
{
    // The browser also listens to its children's mouse events; only a click on the strip
    // itself counts.
    if (e.originalComponent != this || ! isOverDescriptionStrip (e.getPosition()))
        return;

    // With the folder list inactive, openRenamePanel renames the selected preset and never the
    // folder.
    folderListActive = false;
    openRenamePanel();
}
