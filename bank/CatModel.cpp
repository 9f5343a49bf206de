/*
 * Forwards each folder-list model call to the browser's folder-row methods. While no browser is
 * set, it reports zero rows and an empty drag description, and ignores clicks.
 */
#include "bank/CatModel.h"

#include "bank/VXBankBrowser.h"

int CatModel::getNumRows()
{
    return browser != nullptr ? browser->getNumFolderRows() : 0;
}

void CatModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (browser != nullptr)
        browser->paintFolderRow (row, g, width, height, selected);
}

void CatModel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (browser != nullptr)
        browser->folderRowClicked (row, e);
}

void CatModel::backgroundClicked (const juce::MouseEvent& e)
{
    // Only a popup-menu click on the empty area opens the folder menu, with row -1 meaning no
    // folder is under the click.
    if (browser != nullptr && e.mods.isPopupMenu())
        browser->showFolderMenu (-1, e);
}

juce::var CatModel::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    return browser != nullptr ? browser->getFolderDragDescription (rows) : juce::var();
}
