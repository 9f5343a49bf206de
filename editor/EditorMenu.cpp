/*
 * Builds the three menu pages as item lists, returned in the order of their page rows -100, -101
 * and -102. The labels text, the tooltips text and the theme ticks are taken from the arguments.
 */
#include "editor/EditorMenu.h"

#include "core/storage/GlobalSettings.h"

namespace EditorMenu
{
namespace
{
    using Item = InlineMenu::Item;

    const juce::String backText = juce::String::fromUTF8 ("\xe2\x80\xb9") + "  Back"; // U+2039

    void addManualMenuItems (InlineMenu::Page& items, const juce::String& label, int darkId, int printId)
    {
        // Each language adds two rows in this order: its label with " - Dark", then with " -
        // Print".
        items.emplace_back (darkId, label + " - Dark");
        items.emplace_back (printId, label + " - Print");
    }
}

std::vector<InlineMenu::Page> buildPages (bool labelsOn, int tooltipMode, int globalTheme)
{
    // Any mode other than storage::tooltipsOn reads as OFF.
    const bool tooltipsOn = tooltipMode == storage::tooltipsOn;

    InlineMenu::Page main {
        Item (about, "About"),
        Item (manualsPageRow, "Manuals"),
        Item (labels, labelsOn ? "Show Labels: ON" : "Show Labels: OFF", true, true),
        Item (themesPageRow, "Theme"),
        Item (tooltips, juce::String ("Show Tooltips: ") + (tooltipsOn ? "ON" : "OFF"), true, tooltipsOn),
        Item (presetFolder, "Open Preset Folder"),
        Item (defaultSize, "Set Default Size"),
    };

    // Each sub-page starts with a mainPageRow item, so its Back row returns to the main page.
    InlineMenu::Page manuals { Item (mainPageRow, backText), Item::header ("Manuals"),
                               Item (quickGuides, "Quick Guides"), Item::separator() };
    // The guide ids of the dark and the printable version of each language offered.
    addManualMenuItems (manuals, "EN", 13, 6);
    addManualMenuItems (manuals, "DE", 15, 8);
    addManualMenuItems (manuals, "JA", 17, 10);

    // The last argument is true for at most one theme, the one whose number equals globalTheme;
    // none for values outside 0 to 2.
    InlineMenu::Page themes { Item (mainPageRow, backText), Item::header ("Theme"),
                              Item (themeSandDune, "Sand Dune", true, globalTheme == 1),
                              Item (themeBlackSand, "Black Sand", true, globalTheme == 0),
                              Item (themePreset, "Preset", true, globalTheme == 2) };

    return { std::move (main), std::move (manuals), std::move (themes) };
}
}
