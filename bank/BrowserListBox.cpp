/*
 * Offers each key to keyHook before the standard list handling, then reports a key-driven
 * selection change through onSelectionMovedByKey. Every focus change repaints, so the focus
 * outline drawn over the children appears and disappears with the keys.
 */
#include "bank/BrowserListBox.h"

#include "bank/BrowserLAF.h"

BrowserListBox::BrowserListBox (const juce::String& name, juce::ListBoxModel* modelToUse)
    : juce::ListBox (name, modelToUse)
{
}

bool BrowserListBox::keyPressed (const juce::KeyPress& key)
{
    if (keyHook && keyHook (key))
        return true;

    // The row is read before and after the base handler so the callback fires only on a real move;
    // a key the base list does not use returns false so a parent can take it.
    const auto before = getSelectedRow();
    if (! juce::ListBox::keyPressed (key))
        return false;

    const auto after = getSelectedRow();
    if (onSelectionMovedByKey && after != before)
        onSelectionMovedByKey (after);
    return true;
}

void BrowserListBox::paintOverChildren (juce::Graphics& g)
{
    juce::ListBox::paintOverChildren (g);
    if (hasKeyboardFocus (true))
        BrowserLAF::drawKeyboardFocusOutline (g, getLocalBounds());
}

void BrowserListBox::focusGained (FocusChangeType)
{
    repaint();
}

void BrowserListBox::focusLost (FocusChangeType)
{
    repaint();
}

void BrowserListBox::focusOfChildComponentChanged (FocusChangeType)
{
    repaint();
}

int BrowserListBox::getRowAtListPosition (juce::Point<int> position) const
{
    if (position.x < 0 || position.x >= getWidth())
        return -1;

    const auto* view = getViewport();
    const auto height = juce::jmax (1, getRowHeight());
    // Adds the scroll offset and subtracts the viewport's top. Example: row height 20, scrolled
    // 40, viewport at y 0, point y 15 gives 55, row 2.
    const auto contentY = view->getViewPositionY() + position.y - view->getY();
    if (contentY < 0)
        return -1;

    const auto row = contentY / height;
    auto* listModel = getModel();
    return listModel != nullptr && row < listModel->getNumRows() ? row : -1;
}
