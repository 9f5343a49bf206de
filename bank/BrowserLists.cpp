/*
 * Builds the browser's lists and reacts to clicks on them. rescan walks the bank root once,
 * rebuilds the naturally sorted folder list with the root at index 0, reloads favourites and
 * refreshes whichever view is active. It then restores the earlier folder and preset by path.
 * rebuildFolderList fills presetPaths from one folder. The list-model methods of both lists read
 * presetPaths, folderPaths and the view state. Folder index i sits on folder row i +
 * firstFolderRow, and Favorites and Search have rows of their own.
 */
#include "bank/VXBankBrowser.h"

#include "bank/StepRules.h"
#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "core/storage/PresetFile.h"
#include "core/storage/SearchText.h"
#include "platform/DiskNames.h"
#include "platform/FileIdentity.h"
#include "platform/FolderEntries.h"
#include "platform/PathJoin.h"

namespace
{
    constexpr const char* rootLabel = "All / root";
    const juce::String folderLabelSeparator { juce::CharPointer_UTF8 (" \xc2\xb7 ") };   // " · "
    constexpr const char* unreadableDetails = "(unreadable preset)";
    constexpr const char* tagsSeparator = ", ";
    const juce::String detailsSeparator { juce::CharPointer_UTF8 ("  \xc2\xb7  ") };
}

void VXBankBrowser::selectOnlyRow (juce::ListBox& list, int row)
{
    // Scrolls the row into view and clears any other selected rows.
    list.selectRow (row, false, true);
}

int VXBankBrowser::getCurrentViewRow() const
{
    if (view == favouritesView)
        return favouritesRow;
    if (view == searchView)
        return searchRow;
    // In folder view the selected folder's index is shifted onto its folder row.
    return selectedFolderIndex + firstFolderRow;
}

juce::String VXBankBrowser::getSelectedPresetPath() const
{
    const auto row = presetList.getSelectedRow();
    return juce::isPositiveAndBelow (row, presetPaths.size()) ? presetPaths.getReference (row).getFullPathName()
                                                              : juce::String();
}

void VXBankBrowser::reselectPresetPath (const juce::String& path)
{
    // A path no longer in the list leaves the selection as it is.
    const auto row = StepRules::lastIndexOfPath (presetPaths, path);
    if (row >= 0)
        selectOnlyRow (presetList, row);
}

void VXBankBrowser::rescan()
{
    // Both selections are kept as paths, because the indexes change once the lists are rebuilt.
    const auto rememberedFolder = juce::isPositiveAndBelow (selectedFolderIndex, folderPaths.size())
                                      ? folderPaths.getReference (selectedFolderIndex).getFullPathName()
                                      : juce::String();
    const auto rememberedPreset = getSelectedPresetPath();

    folderPaths.clearQuick();
    presetPaths.clearQuick();
    hintCache.clear();

    const auto root = storage::getBankRoot();
    // A missing root folder is created before the walk; an empty File is skipped.
    if (root != juce::File() && ! root.isDirectory())
        storage::createBankFolder (root);

    // One walk gives the folders, every folder's presets and the fingerprint.
    bankListing = BankListing::read (root);

    // Folder paths are reduced to their part below the root so they sort by that part alone, then
    // joined back onto the root.
    const auto rootPrefix = juce::File::addTrailingSeparator (root.getFullPathName());
    std::vector<juce::String> relative;
    relative.reserve ((size_t) bankListing.folders.size());
    for (const auto& folder : bankListing.folders)
        relative.push_back (folder.substring (rootPrefix.length()));
    std::sort (relative.begin(), relative.end(), BankListing::naturalLess);

    // The root is always index 0; getFolderDepth, getFolderLabel and the folder drag description
    // rely on this.
    folderPaths.add (root);
    for (const auto& r : relative)
        folderPaths.add (Platform::joinRelativePath (root, r));

    // A remembered folder that is gone gives -1, which falls back to the root.
    selectedFolderIndex = juce::jmax (0, StepRules::lastIndexOfPath (folderPaths, rememberedFolder));

    bankHasEntries = bankListing.rootHasEntries;

    // Missing favourites are pruned before the list is loaded, so starredPaths holds only what
    // survived.
    storage::pruneMissingFavourites (bankHasEntries);
    starredPaths = storage::loadFavourites();

    if (view == favouritesView)
        rebuildFavouritesList();
    else if (view == searchView)
        runSearch();
    else
        rebuildFolderList (selectedFolderIndex);

    folderList.updateContent();
    // The folder list is updated before selecting, so the selected row exists in its content.
    selectOnlyRow (folderList, getCurrentViewRow());

    // This happens after the view is rebuilt, because rebuildFolderList deselects every preset
    // row.
    if (rememberedPreset.isNotEmpty())
        reselectPresetPath (rememberedPreset);

    lastFingerprint = bankListing.fingerprint;
    ++rescanCount;
}

void VXBankBrowser::rebuildFolderList (int folderIndex)
{
    if (! juce::isPositiveAndBelow (folderIndex, folderPaths.size()))
        return;

    view = folderView;
    selectedFolderIndex = folderIndex;
    const auto& folder = folderPaths.getReference (folderIndex);
    presetPaths = collectFolderPresets (folder);
    // A folder counts as unreadable only when it lists no presets and is read-protected; a
    // readable empty folder is not flagged.
    selectedFolderUnreadable = presetPaths.isEmpty() && Platform::isReadProtected (folder);

    presetList.updateContent();
    // Old rows and details belonged to the previous folder, so they are dropped.
    presetList.deselectAllRows();
    presetList.repaint();
    detailsText.clear();
    repaint();
}

juce::Array<juce::File> VXBankBrowser::collectFolderPresets (const juce::File& folder) const
{
    juce::Array<juce::File> presets;
    std::vector<Platform::FolderEntry> listing;
    // A folder that cannot be listed yields an empty list.
    if (! Platform::listFolderEntries (folder, listing))
        return presets;

    std::vector<juce::String> names;
    for (const auto& entry : listing)
        if (entry.isRegularFile && BankListing::isListedPresetName (entry.name))
            names.push_back (entry.name);
    BankListing::orderPresetNames (names);

    presets.ensureStorageAllocated ((int) names.size());
    for (const auto& name : names)
        presets.add (Platform::joinName (folder, name));
    return presets;
}

int VXBankBrowser::findFolderIndex (const juce::String& path) const
{
    return StepRules::indexOfPath (folderPaths, path);
}

int VXBankBrowser::getFolderDepth (int folderIndex) const
{
    // The root and out-of-range indexes have depth 0. Otherwise the depth counts the path parts
    // below the root: "a/b" gives 2.
    if (folderIndex <= 0 || folderIndex >= folderPaths.size())
        return 0;

    const auto relative = folderPaths.getReference (folderIndex).getRelativePathFrom (folderPaths.getReference (0));
    return juce::StringArray::fromTokens (relative, juce::File::getSeparatorString(), {}).size();
}

juce::String VXBankBrowser::getFolderLabel (int folderIndex) const
{
    if (folderIndex < 1 || folderIndex >= folderPaths.size())
        return rootLabel;

    return Platform::toShownText (folderPaths.getReference (folderIndex).getRelativePathFrom (folderPaths.getReference (0)))
               .replace (juce::File::getSeparatorString(), folderLabelSeparator);
}

void VXBankBrowser::showPresetDetails (int row)
{
    if (! juce::isPositiveAndBelow (row, presetPaths.size()))
    {
        detailsText.clear();
        repaint();
        return;
    }

    PresetSnapshot snapshot;
    const auto& file = presetPaths.getReference (row);
    // The checks run in order: a file name that is not UTF-8, then a failed read (read-protected
    // or unreadable), then the description alone, or the tags joined before the description.
    if (const auto notUtf8 = storage::describeNameNotUtf8 (file); notUtf8.isNotEmpty())
        detailsText = notUtf8;
    else if (! storage::readPresetFile (file, snapshot))
        detailsText = Platform::isReadProtected (file) ? readProtectedPresetText : unreadableDetails;
    else if (snapshot.tags.isEmpty())
        detailsText = snapshot.description;
    else
        detailsText = snapshot.tags.joinIntoString (tagsSeparator) + detailsSeparator + snapshot.description;

    repaint();
}

//==============================================================================
int VXBankBrowser::getNumRows()
{
    return presetPaths.size();
}

void VXBankBrowser::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (presetHold.swallowsClick (e))
        return;

    // A preset click makes the preset list the active one.
    folderListActive = false;

    if (e.mods.isPopupMenu())
    {
        // The row is selected first, so the menu and the details both refer to the clicked preset.
        selectOnlyRow (presetList, row);
        showPresetMenu (row, e);
        showPresetDetails (row);
        return;
    }

    // A click on the star only toggles it; it never loads the preset.
    if (isOnStar (row, e))
    {
        toggleStarAtRow (row);
        return;
    }

    showPresetDetails (row);
    loadPresetAtRow (row, false);
}

void VXBankBrowser::backgroundClicked (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        showPresetMenu (-1, e);
}

juce::var VXBankBrowser::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    // Only a single valid row can be dragged; the drag carries the preset's full path.
    if (rows.size() != 1 || ! juce::isPositiveAndBelow (rows[0], presetPaths.size()))
        return {};
    return presetPaths.getReference (rows[0]).getFullPathName();
}

//==============================================================================
int VXBankBrowser::getNumFolderRows() const
{
    return folderPaths.size() + firstFolderRow;
}

void VXBankBrowser::folderRowClicked (int row, const juce::MouseEvent& e)
{
    if (folderHold.swallowsClick (e))
        return;

    // The folder opens even on a popup click, so the menu acts on the folder now shown.
    openFolderRow (row);

    if (e.mods.isPopupMenu())
        showFolderMenu (row, e);
}

void VXBankBrowser::openFolderRow (int row)
{
    folderListActive = true;

    if (row == favouritesRow)
    {
        rebuildFavouritesList();
    }
    else if (row == searchRow)
    {
        // The Search row only moves the keys to the search box; the preset list is left as it is.
        if (searchBox.isShowing())
            searchBox.grabKeyboardFocus();
    }
    else if (view != folderView || row != selectedFolderIndex + firstFolderRow)
    {
        rebuildFolderList (row - firstFolderRow);
        clearSearch();
    }

    selectOnlyRow (folderList, row);
}

juce::var VXBankBrowser::getFolderDragDescription (const juce::SparseSet<int>& rows)
{
    // The root, Favorites and Search are not places that can move.
    constexpr int firstMovableRow = firstFolderRow + 1;
    // The root is folder index 0, so the first movable row is one past firstFolderRow. The
    // description is the folder's path prefixed with folderDragPrefix.
    if (rows.size() != 1 || rows[0] < firstMovableRow || rows[0] >= getNumFolderRows())
        return {};
    return CatListBox::folderDragPrefix + folderPaths.getReference (rows[0] - firstFolderRow).getFullPathName();
}
