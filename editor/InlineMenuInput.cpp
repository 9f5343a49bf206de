/*
 * Drives the menu from the mouse and the keyboard. Hovering keeps the highlight on the selectable
 * row under the pointer, releasing over such a row triggers it, and the keys move the highlight,
 * choose a row, switch pages or close the menu. A handler that returns false leaves the key to
 * other components.
 */
#include "editor/InlineMenu.h"

void InlineMenu::mouseMove (const juce::MouseEvent& e)
{
    // getRowAt gives -1 over padding, separators, headers and disabled rows, so moving onto them
    // clears the highlight.
    const auto row = getRowAt (e.getPosition());
    if (row != highlightedRow)
        setHighlightedRow (row);
}

void InlineMenu::mouseExit (const juce::MouseEvent&)
{
    if (highlightedRow >= 0)
        setHighlightedRow (-1);
}

void InlineMenu::mouseUp (const juce::MouseEvent& e)
{
    // Only a release triggers, so a press that slides onto another row picks the row under the
    // release point.
    const auto row = getRowAt (e.getPosition());
    if (row >= 0)
        triggerRow (row, e.getPosition());
}

bool InlineMenu::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    // Escape is handled even when no page is open, and it never delivers a result.
    if (key.getKeyCode() == juce::KeyPress::escapeKey
        && ! (modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown()))
    {
        dismiss();
        return true;
    }

    const auto* items = getCurrentItems();
    if (items == nullptr)
        return false;

    // This is false after a mouse exit or a page change, because both leave the highlight at -1.
    const bool rowHighlighted = juce::isPositiveAndBelow (highlightedRow, (int) items->size())
                                && (*items)[(size_t) highlightedRow].isSelectable();
    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::returnKey)
    {
        if (! rowHighlighted)
            return false;
        const auto row = highlightedRow;
        // The made-up point sits at the text indent, halfway down the row. For example, row 1
        // after a normal row gives a y of 4 + 22 + 11 = 37.
        triggerRow (row, { textIndent, getRowTop (row) + getRowHeight ((*items)[(size_t) row]) / 2 });
        return true;
    }
    if (code == juce::KeyPress::rightKey)
    {
        if (! rowHighlighted || (*items)[(size_t) highlightedRow].getTargetPage() < 0)
            return false;
        showPage ((*items)[(size_t) highlightedRow].getTargetPage());
        return true;
    }
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        moveHighlight (code == juce::KeyPress::upKey ? -1 : 1);
        return true;
    }
    if (code == juce::KeyPress::homeKey)
    {
        // The highlight is reset to -1 so the search starts at row 0. If no row is selectable, it
        // stays at -1.
        highlightedRow = -1;
        moveHighlight (1);
        return true;
    }
    if (code == juce::KeyPress::endKey)
    {
        const auto previous = highlightedRow;
        // Placing the highlight one past the end makes the search begin at the last row. If that
        // placeholder is still there afterwards, nothing was found and the old row comes back.
        highlightedRow = (int) items->size();
        moveHighlight (-1);
        if (highlightedRow == (int) items->size())
            highlightedRow = previous;
        return true;
    }
    if (code == juce::KeyPress::leftKey)
    {
        // On page 0 the key is left unhandled, so another component can use it.
        if (currentPage == 0)
            return false;
        showPage (0);
        return true;
    }
    return false;
}
