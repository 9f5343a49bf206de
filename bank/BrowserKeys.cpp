#include "bank/VXBankBrowser.h"

bool VXBankBrowser::handleKey (const juce::KeyPress& key, juce::Component* originator)
{
    if (! isVisible())
        return false;

    const auto escape = key == juce::KeyPress::escapeKey;
    const auto ret = key == juce::KeyPress::returnKey;

    if (originator == &searchBox)
    {
        if (escape)
        {
            if (searchBox.getText().isNotEmpty())
                clearSearch();
            else
                closeBrowser();
            return true;
        }
        if (ret || key == juce::KeyPress::downKey)
        {
            focusPresetList (true);
            return true;
        }
        return false;
    }

    if (escape)
    {
        closeBrowser();
        return true;
    }

    if (originator == &folderList && (ret || key == juce::KeyPress::rightKey))
    {
        focusPresetList (true);
        loadPresetAtRow (presetList.getSelectedRow(), false);
        return true;
    }

    if (originator == &presetList)
    {
        if (key == juce::KeyPress::upKey)
        {
            if (view == searchView && (presetPaths.isEmpty() || presetList.getSelectedRow() == 0) && searchBox.isShowing())
            {
                searchBox.grabKeyboardFocus();
                return true;
            }
            return false;
        }
        if (ret)
        {
            loadPresetAtRow (presetList.getSelectedRow(), true);
            return true;
        }
        if (key == juce::KeyPress::leftKey)
        {
            if (folderList.getSelectedRow() < 0)
                selectOnlyRow (folderList, getCurrentViewRow());
            if (folderList.isShowing())
                folderList.grabKeyboardFocus();
            folderListActive = true;
            presetList.deselectAllRows();
            return true;
        }
    }

    return false;
}

void VXBankBrowser::focusPresetList (bool selectFirst)
{
    if (selectFirst && presetList.getSelectedRow() < 0 && ! presetPaths.isEmpty())
        selectOnlyRow (presetList, 0);
    if (presetList.isShowing())
        presetList.grabKeyboardFocus();
    folderListActive = false;
    showPresetDetails (presetList.getSelectedRow());
}
