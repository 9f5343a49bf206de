/*
 * Switches the preset list between three views: a folder's contents, the starred favourites, and
 * search results across the bank. Each view refills presetPaths and refreshes presetList. Star
 * state lives in starredPaths as bank-relative paths; the timer reloads it through
 * followStoredStars, which rebuilds only the views whose rows depend on stars. Searching sets view
 * to searchView and highlights the Search row, and an empty query falls back to clearSearch, which
 * restores the selected folder.
 */
#include "bank/VXBankBrowser.h"

#include "bank/BankSearch.h"
#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "core/storage/SearchText.h"
#include "core/storage/TextRules.h"

void VXBankBrowser::rebuildFavouritesList()
{
    view = favouritesView;
    presetPaths.clearQuick();
    for (const auto& path : storage::getFavouritePresetFiles())
        presetPaths.add (juce::File (path));

    presetList.updateContent();
    presetList.deselectAllRows();
    presetList.repaint();
    detailsText.clear();
    repaint();
}

void VXBankBrowser::reloadFavourites()
{
    starredPaths = storage::loadFavourites();
}

bool VXBankBrowser::isStarred (const juce::File& preset) const
{
    const auto relative = storage::getBankRelativePath (preset);
    // A file outside the bank has an empty relative path and is never starred.
    return relative.isNotEmpty() && starredPaths.contains (relative);
}

bool VXBankBrowser::isStarredAtRow (int row) const
{
    return juce::isPositiveAndBelow (row, presetPaths.size()) && isStarred (presetPaths.getReference (row));
}

void VXBankBrowser::toggleStarAtRow (int row)
{
    if (! juce::isPositiveAndBelow (row, presetPaths.size()))
        return;

    const auto file = presetPaths.getReference (row);
    // The new state is the opposite of the current one; if setStar fails, nothing is repainted or
    // reported.
    const bool star = ! isStarredAtRow (row);
    if (! setStar (file, star))
        return;

    if (view == folderView)
        presetList.repaintRow (row);

    setStatus (StatusMessage::ofQuotedName (file.getFileNameWithoutExtension()) + (star ? " starred." : " un-starred."));
}

void VXBankBrowser::followStoredStars()
{
    // A copy from before the reload lets an unchanged set return at once, with no list rebuild.
    const auto before = starredPaths;
    reloadFavourites();
    if (starredPaths == before)
        return;

    if (view == favouritesView)
    {
        const auto selected = getSelectedPresetPath();
        // Rebuilding deselects every row, so the selection is restored by path afterwards.
        rebuildFavouritesList();
        presetList.updateContent();
        reselectPresetPath (selected);
    }
    else if (view == searchView && favouritesOnly)
    {
        // The star button limits the results to starred presets: the list itself changes.
        const auto selected = getSelectedPresetPath();
        runSearch();
        presetList.updateContent();
        reselectPresetPath (selected);
    }
    else
    {
        // In other views the rows stay the same and only their star marks need repainting.
        presetList.repaint();
    }
    folderList.repaint();
}

void VXBankBrowser::refreshViewSoon()
{
    // After the click that asked for it has finished with the rows it was delivered to.
    postViewRefresh (this);
}

void VXBankBrowser::refreshView()
{
    // The folder view has nothing to re-derive from the index or the stars.
    if (view == folderView)
        return;

    if (view == favouritesView)
        rebuildFavouritesList();
    else
        runSearch();
    presetList.updateContent();
    folderList.repaint();
}

//==============================================================================
void VXBankBrowser::runSearch()
{
    const auto words = storage::splitSearchWords (searchBox.getText());
    // A query of only spaces gives no words and is treated like clearing the search.
    if (words.isEmpty())
    {
        clearSearch();
        return;
    }

    // The results come from every folder: the Search row is the one highlighted, until
    // clearSearch brings the folder back.
    view = searchView;
    selectOnlyRow (folderList, searchRow);
    // Matches come from the index built by the last pass, limited to starred paths when
    // favouritesOnly is set.
    const auto result = searchBankIndex (index.get(), { words, favouritesOnly, starredPaths, storage::getBankRoot() }, &ownChanges);
    presetPaths.clearQuick();
    for (const auto& path : result.paths)
        presetPaths.add (juce::File (path));
    searchMatchCount = result.matchCount;
    searchCountLabel.setText (getSearchCountText (result), juce::dontSendNotification);

    presetList.updateContent();
    presetList.deselectAllRows();
    presetList.repaint();
    detailsText.clear();
    folderList.repaint();
    repaint();
}

void VXBankBrowser::clearSearch()
{
    searchBox.setText ({}, false);
    searchMatchCount = 0;
    searchCountLabel.setText ({}, juce::dontSendNotification);

    // Only when leaving the search view is the folder list rebuilt and the selected folder's row
    // (its index plus firstFolderRow) highlighted again.
    if (view == searchView)
    {
        rebuildFolderList (selectedFolderIndex);
        selectOnlyRow (folderList, selectedFolderIndex + firstFolderRow);
    }

    folderList.repaint();
    repaint();
}

juce::String VXBankBrowser::getSearchStatusText() const
{
    // The :: prefix calls the free function of that name, not this member.
    return ::getSearchStatusText (view == searchView, index.get(), searchBox.getText(), searchMatchCount, favouritesOnly);
}
