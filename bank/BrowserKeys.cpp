/*
 * Handles the browser's keys through one entry point, handleKey, used by the browser's own
 * keyPressed and by the key hooks on both lists and the search box. It returns true when it
 * consumes a key; false lets the list or editor act on it. Focus moves round a three-member ring
 * of search box, folder list and preset list. focusFolderList and focusPresetList also set
 * folderListActive, which decides whether a delete acts on the folder list or the preset list.
 */
#include "bank/VXBankBrowser.h"

#include <algorithm>
#include <array>

// The browser's keys, tested in a fixed order: an open panel first (it holds the keys that
// would otherwise move the lists behind it), then the search box, then the shortcuts. Only
// keys the text fields did not use arrive here.

namespace
{
    bool isTabKey (const juce::KeyPress& key)
    {
        // Only the key code is compared, so Shift+Tab counts as Tab.
        return key.getKeyCode() == juce::KeyPress::tabKey;
    }

    bool isDeleteKey (const juce::KeyPress& key)
    {
        // Both Delete and Backspace count as delete.
        return key == juce::KeyPress::deleteKey || key == juce::KeyPress::backspaceKey;
    }

    /** S with exactly Ctrl, or exactly Ctrl and Shift; either letter case. */
    bool isSaveShortcut (const juce::KeyPress& key, bool withShift)
    {
        const auto code = key.getKeyCode();
        if (code != 'S' && code != 's')
            return false;
        // The modifiers must match exactly, so Ctrl+Alt+S matches neither form. Mouse buttons are
        // stripped, so a held button does not block the shortcut.
        const auto wanted = juce::ModifierKeys::ctrlModifier | (withShift ? juce::ModifierKeys::shiftModifier : 0);
        return key.getModifiers().withoutMouseButtons().getRawFlags() == wanted;
    }
}

// Navigation keys, delete and the save shortcuts are swallowed while a panel is open, so they
// cannot act on the lists behind it.
bool VXBankBrowser::isKeyHeldByPanel (const juce::KeyPress& key)
{
    for (const auto held : { juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::leftKey, juce::KeyPress::rightKey,
                             juce::KeyPress::pageUpKey, juce::KeyPress::pageDownKey, juce::KeyPress::homeKey,
                             juce::KeyPress::endKey, juce::KeyPress::returnKey })
        if (key == held)
            return true;
    return isDeleteKey (key) || isSaveShortcut (key, false) || isSaveShortcut (key, true);
}

bool VXBankBrowser::handleKey (const juce::KeyPress& key, juce::Component* originator)
{
    // A hidden browser consumes no keys.
    if (! isVisible())
        return false;

    const auto escape = key == juce::KeyPress::escapeKey;
    const auto ret = key == juce::KeyPress::returnKey;

    // The warning panel is tested first, so when both panels show, the warning answers Escape and
    // Return.
    if (warningPanel.isVisible())
    {
        if (escape)
        {
            if (auto cancel = warningPanel.onCancel)
                cancel();
            else
                warningPanel.setVisible (false);
            return true;
        }
        if (ret)
        {
            // Return is consumed even when the warning has no action.
            if (auto action = warningPanel.onAction)
                action();
            return true;
        }
        // Tab would carry the keys to the lists behind the question, where Escape and Return
        // no longer answer it.
        return isTabKey (key) || isKeyHeldByPanel (key);
    }

    // The SavePanel keeps Tab among its own fields (a focus container of its own).
    if (savePanel.isVisible())
    {
        if (escape)
        {
            closeSavePanel();
            return true;
        }
        if (ret)
        {
            // Return acts as a press of the panel's OK button.
            if (auto confirm = savePanel.okButton.onClick)
                confirm();
            return true;
        }
        return isKeyHeldByPanel (key);
    }

    if (originator == &searchBox)
    {
        if (escape)
        {
            // In the search box, the first Escape clears the text and a second one closes the
            // browser.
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
        if (isTabKey (key))
        {
            // Shift reverses the direction round the ring.
            moveKeyboardFocusAround (originator, ! key.getModifiers().isShiftDown());
            return true;
        }
        return false;
    }

    if (escape)
    {
        closeBrowser();
        return true;
    }

    if (isTabKey (key))
    {
        moveKeyboardFocusAround (originator, ! key.getModifiers().isShiftDown());
        return true;
    }

    if (isSaveShortcut (key, false) || isSaveShortcut (key, true))
    {
        // Ctrl+S opens a plain save and Ctrl+Shift+S opens save-as, as the two footer buttons do.
        openSavePanel (isSaveShortcut (key, true));
        return true;
    }

    if (isDeleteKey (key))
    {
        // From the folder list, delete acts on the folder. From the preset list, it acts on the
        // folder only when that list is empty. Other originators keep the previous choice.
        if (originator == &folderList)
            folderListActive = true;
        else if (originator == &presetList)
            folderListActive = presetPaths.isEmpty();
        deleteClicked();
        return true;
    }

    if (originator == &folderList && (ret || key == juce::KeyPress::rightKey))
    {
        focusPresetList (true);
        loadPresetAtRow (presetList.getSelectedRow(), false);
        return true;
    }

    if (originator == &folderList && key == juce::KeyPress::spaceKey)
    {
        const auto row = folderList.getSelectedRow();
        // With no folder row selected, Space opens the row of the current view.
        openFolderRow (row >= 0 ? row : getCurrentViewRow());
        return true;
    }

    if (originator == &presetList)
    {
        if (key == juce::KeyPress::upKey)
        {
            // In the search view, Up from the first row or an empty list returns to the search
            // box; otherwise the list moves the selection itself.
            if (view == searchView && (presetPaths.isEmpty() || presetList.getSelectedRow() == 0) && searchBox.isShowing())
            {
                searchBox.grabKeyboardFocus();
                return true;
            }
            return false;
        }
        if (ret)
        {
            // Return loads with true, unlike Space and the arrow-key moves, which load with false.
            loadPresetAtRow (presetList.getSelectedRow(), true);
            return true;
        }
        if (key == juce::KeyPress::spaceKey)
        {
            // As a click on the row: loads it and keeps the browser open.
            if (presetList.getSelectedRow() < 0 && ! presetPaths.isEmpty())
                selectOnlyRow (presetList, 0);
            const auto row = presetList.getSelectedRow();
            showPresetDetails (row);
            loadPresetAtRow (row, false);
            return true;
        }
        if (key == juce::KeyPress::leftKey)
        {
            // Left returns to the folder list and clears the preset selection.
            focusFolderList();
            presetList.deselectAllRows();
            return true;
        }
    }

    return false;
}

void VXBankBrowser::moveKeyboardFocusAround (juce::Component* from, bool forwards)
{
    // Anything else in the browser (the browser itself, a button) enters the ring at its start
    // or, backwards, at its end.
    const std::array<juce::Component*, 3> ring { &searchBox, &folderList, &presetList };
    // Example: forwards from the preset list gives (2 + 1) % 3 = 0, the search box; backwards from
    // the search box gives (0 + 2) % 3 = 2, the preset list.
    const auto at = std::find (ring.begin(), ring.end(), from);
    const auto size = (int) ring.size();
    const auto next = at == ring.end() ? (forwards ? 0 : size - 1)
                                       : ((int) (at - ring.begin()) + (forwards ? 1 : size - 1)) % size;

    if (ring[(size_t) next] == &presetList)
        focusPresetList (false);
    else if (ring[(size_t) next] == &folderList)
        focusFolderList();
    else if (searchBox.isShowing())
        searchBox.grabKeyboardFocus();
}

void VXBankBrowser::focusFolderList()
{
    // With nothing selected, the row of the current view is selected, so the list never holds the
    // keys without a selection.
    if (folderList.getSelectedRow() < 0)
        selectOnlyRow (folderList, getCurrentViewRow());
    if (folderList.isShowing())
        folderList.grabKeyboardFocus();
    folderListActive = true;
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
