#pragma once

#include "editor/EditorMenu.h"
#include "editor/InlineMenu.h"

/** The centre of a row of the editor menu's page on show, in the menu's own (unscaled)
    coordinates, for a real click on it. */
inline juce::Point<int> editorMenuRowCentre (const InlineMenu& menu, int row)
{
    int top = InlineMenu::verticalPadding;
    const auto page = EditorMenu::buildPages (true, 1, 0)[(size_t) menu.getCurrentPage()];
    for (int i = 0; i < row; ++i)
        top += InlineMenu::getRowHeight (page[(size_t) i]);
    return { menu.getWidth() / 2, top + InlineMenu::getRowHeight (page[(size_t) row]) / 2 };
}
