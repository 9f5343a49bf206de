#pragma once

#include "editor/InlineMenu.h"

#include <vector>

/** The editor's menu behind the menu button: a main page, a page of manuals and a page of
    themes, built anew on every click so texts and ticks show the current state. */
namespace EditorMenu
{
    enum Id
    {
        about = 1,
        tooltips = 3,
        quickGuides = 4,
        firstGuide = 5,  // 5..18: the user guides (UserGuides::pathIndexForMenuId)
        lastGuide = 18,
        presetFolder = 21,
        defaultSize = 22,
        themeSandDune = 24,
        themeBlackSand = 25,
        themePreset = 26,
        labels = 27
    };

    /** Page rows: -100 opens the main page, -101 the manuals, -102 the themes. */
    inline constexpr int mainPageRow = -100, manualsPageRow = -101, themesPageRow = -102;

    /** tooltipMode: storage::tooltipsOn or tooltipsOff. globalTheme: 0 "Black Sand", 1 "Sand Dune", 2 the preset's. */
    std::vector<InlineMenu::Page> buildPages (bool labelsOn, int tooltipMode, int globalTheme);
}
