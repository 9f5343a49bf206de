/*
 * Wires every callback the browser installs on its parts, all in one method that the constructor
 * calls once. Long presses on either list become right clicks on the row under the pointer. Drags
 * over the folder list set the hover row, and drops go to handleFolderListDrop. Keys on the lists
 * and the search box go to handleKey, tagged with the control they came from. Key moves in either
 * list rebuild or load at once. Both panels keep the scrim in step with their visibility, and
 * typing in a save field clears any problem the panel shows.
 */
#include "bank/VXBankBrowser.h"

// Every handler the browser installs on its parts, in one table, so the bank's operations are
// wired in one place. Each handler refers to the browser only.

namespace
{
    /** A long press on a list, delivered as a right click on the row under it. */
    void deliverLongPress (juce::ListBox& list, juce::ListBoxModel& model, const juce::MouseEvent& press)
    {
        // The press is converted to list coordinates, so the row lookup matches the rows as drawn.
        const auto e = press.getEventRelativeTo (&list);
        const auto row = static_cast<BrowserListBox&> (list).getRowAtListPosition (e.getPosition());

        // A press below the last row gives row -1 and counts as a background click.
        if (row >= 0)
            model.listBoxItemClicked (row, e);
        else
            model.backgroundClicked (e);
    }
}

void VXBankBrowser::installHandlers()
{
    // The preset list's model is the browser itself; the folder list's model is folderModel.
    presetHold.callback = [this] (const juce::MouseEvent& e) { deliverLongPress (presetList, *this, e); };
    folderHold.callback = [this] (const juce::MouseEvent& e) { deliverLongPress (folderList, folderModel, e); };

    folderList.onDragHover = [this] (int row)
    {
        // The list repaints only when the hovered row changes, not on every drag move.
        if (row != dragHoverRow)
        {
            dragHoverRow = row;
            folderList.repaint();
        }
    };
    folderList.onDrop = [this] (const juce::String& description, int row) { handleFolderListDrop (description, row); };
    // Drops are accepted only when they start in one of the two lists.
    folderList.acceptedSources.add (&folderList);
    folderList.acceptedSources.add (&presetList);

    // Each hook passes its own control as the originator, so handleKey can tell where the key came
    // from.
    folderList.keyHook = [this] (const juce::KeyPress& key) { return handleKey (key, &folderList); };
    presetList.keyHook = [this] (const juce::KeyPress& key) { return handleKey (key, &presetList); };
    searchBox.keyHook = [this] (const juce::KeyPress& key) { return handleKey (key, &searchBox); };

    folderList.onSelectionMovedByKey = [this] (int row)
    {
        folderListActive = true;
        // Folder rows start at firstFolderRow, so subtracting it gives the folder index; the
        // search is cleared only on a folder row.
        if (row == favouritesRow)
        {
            rebuildFavouritesList();
        }
        else if (row >= firstFolderRow)
        {
            rebuildFolderList (row - firstFolderRow);
            clearSearch();
        }
    };

    presetList.onSelectionMovedByKey = [this] (int row)
    {
        showPresetDetails (row);
        // Loads with false, as Space does, which keeps the browser open.
        loadPresetAtRow (row, false);
    };

    searchBox.onTextChange = [this] { runSearch(); };

    starButton.onClick = [this]
    {
        favouritesOnly = starButton.getToggleState();
        // Only the search view filters on favouritesOnly here, so only its results are recomputed;
        // the other views just repaint.
        if (view == searchView)
        {
            runSearch();
            presetList.updateContent();
        }
        repaint();
    };

    tagsButton.onClick = [this] { tagsButtonClicked(); };
    closeButton.onClick = [this] { closeBrowser(); };
    newFolderButton.onClick = [this] { openNewFolderPanel(); };
    saveButton.onClick = [this] { openSavePanel (false); };
    saveAsButton.onClick = [this] { openSavePanel (true); };
    renameButton.onClick = [this] { openRenamePanel(); };
    deleteButton.onClick = [this] { deleteClicked(); };

    // The scrim follows whichever panel shows.
    for (auto* callbacks : { &savePanel.onVisibilityChange, &warningPanel.onVisibilityChange })
        *callbacks = [this] (bool) { renderBackdrop (getOpenPanel() != nullptr); };
    savePanel.onBroughtToFront = [this] { keepScrimBehindOpenPanel(); };
    warningPanel.onBroughtToFront = [this] { keepScrimBehindOpenPanel(); };
    // Typing answers a shown problem: it makes way for the hints again.
    savePanel.nameEditor.onTextChange = [this] { savePanel.clearProblem(); };
    savePanel.descriptionEditor.onTextChange = [this]
    {
        savePanel.updateDescriptionCount();
        savePanel.clearProblem();
    };
    savePanel.tagsEditor.onTextChange = [this]
    {
        savePanel.updateTagsCount();
        savePanel.clearProblem();
    };
    // Cancel closes the panel just as Escape does.
    savePanel.cancelButton.onClick = [this] { closeSavePanel(); };

    // Listeners are added for all nested children, so presses on the list's rows reach them.
    presetList.addMouseListener (&presetHold, true);
    folderList.addMouseListener (&folderHold, true);
}
