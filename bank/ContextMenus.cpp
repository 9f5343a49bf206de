/*
 * Builds the item lists of the browser's preset, view-row and folder menus. Each list starts with
 * a header naming what was clicked. In the preset menu, items that need a clicked preset stay
 * listed and get the valid flag. In the folder menu, rename and delete are left out when no folder
 * other than the root was clicked.
 */
#include "bank/ContextMenus.h"

namespace ContextMenus
{
namespace
{
    using Item = InlineMenu::Item;
}

juce::String getViewHeader (bool favourites)
{
    return favourites ? "Favorites" : "Search";
}

std::vector<InlineMenu::Item> buildPresetMenuItems (const PresetMenuContext& context)
{
    const bool valid = context.validRow;

    // The header falls back from the preset, to the view, to the folder. A right-click on the
    // empty area of the Search view is headed "Search"; one in the folder view is headed by the
    // folder's name.
    juce::String header;
    if (valid)
        header = context.presetName;
    else if (context.view == View::favourites)
        header = getViewHeader (true);
    else if (context.view == View::search)
        header = getViewHeader (false);
    else
        header = context.folderName;

    // Saving "here" needs a place: the Favorites and Search views list presets from anywhere.
    const bool saveHereEnabled = context.view == View::folder;

    // The preset rows take valid as their last argument. The startup-default and reveal rows pass
    // nothing there.
    return {
        Item::header (header),
        Item (loadPreset, "Load preset", valid),
        Item::separator(),
        Item (saveHere, "Save here...", saveHereEnabled),
        Item (renamePreset, "Rename...", valid),
        Item (editDetails, "Edit description and tags...", valid),
        Item (tags, "Tags", valid),
        Item (deletePreset, "Delete", valid),
        Item::separator(),
        Item (saveStartupDefault, "Save these settings as the startup default"),
        Item::separator(),
        Item (revealPreset, "Show in File Manager"),
    };
}

std::vector<InlineMenu::Item> buildViewRowMenuItems (bool favourites)
{
    return { Item::header (getViewHeader (favourites)), Item (revealFolder, "Show preset bank in File Manager") };
}

std::vector<InlineMenu::Item> buildFolderMenuItems (bool validFolder, const juce::String& folderName, int presetCount)
{
    // A click on the root or the empty area is headed "Preset bank".
    std::vector<Item> items { Item::header (validFolder ? folderName : juce::String ("Preset bank")),
                              Item (newFolder, "New folder...") };
    // The delete text carries the count only when it is non-zero. A count of 3 reads "Delete
    // folder (3 presets)..."; a count of 0 reads "Delete folder...".
    if (validFolder)
    {
        items.emplace_back (renameFolder, "Rename folder...");
        // "presets" also for one: the count is a figure in brackets, not part of the sentence.
        items.emplace_back (deleteFolder, presetCount != 0 ? "Delete folder (" + juce::String (presetCount) + " presets)..."
                                                           : juce::String ("Delete folder..."));
    }
    items.push_back (Item::separator());
    items.emplace_back (revealFolder, "Show in File Manager");
    return items;
}
}
