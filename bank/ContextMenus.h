#pragma once

#include "editor/InlineMenu.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The items of the browser's two context menus, apart from the browser: what each row offers,
    with its id, and which rows need a preset or a folder under the click. The browser shows
    them through the editor's in-panel menu and starts the operation an id names. */
namespace ContextMenus
{
    /** Ids of the preset menu. */
    enum PresetItem
    {
        loadPreset = 1,
        saveHere = 2,
        renamePreset = 3,
        deletePreset = 4,
        revealPreset = 5,
        saveStartupDefault = 6,
        editDetails = 7,
        tags = 8
    };

    /** Ids of the folder menu. */
    enum FolderItem
    {
        newFolder = 1,
        renameFolder = 2,
        deleteFolder = 3,
        revealFolder = 4
    };

    /** Which list the preset list shows; the same numbers as the browser's view. */
    enum class View { folder = 0, favourites = 1, search = 2 };

    /** What the preset menu needs to know of the click. */
    struct PresetMenuContext
    {
        View view = View::folder;
        /** A preset row was clicked (not the empty area). */
        bool validRow = false;
        /** The clicked preset's file name without extension (valid row only). */
        juce::String presetName;
        /** The folder view's folder, its last path component (no valid row only). */
        juce::String folderName;
    };

    std::vector<InlineMenu::Item> buildPresetMenuItems (const PresetMenuContext&);

    /** The menu of the Favorites row (favourites true) or the Search row. */
    std::vector<InlineMenu::Item> buildViewRowMenuItems (bool favourites);

    /** The menu of a folder row or the empty area. validFolder: a folder other than the root
        was clicked; folderName its last path component; presetCount the presets inside it at
        any depth. */
    std::vector<InlineMenu::Item> buildFolderMenuItems (bool validFolder, const juce::String& folderName, int presetCount);

    /** "Favorites" or "Search": the header over the Favorites and Search views' menus. */
    juce::String getViewHeader (bool favourites);
}
