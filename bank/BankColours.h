#pragma once

#include "editor/ThemePalette.h"

/** The entries of the current ThemePalette that the preset bank paints with, by role. */
namespace BankColours
{
    constexpr int panelFill = 4;          // the browser's own background
    constexpr int listBackground = 5;     // lists, the search box
    constexpr int footerButton = 7;
    constexpr int stripFill = 8;          // description strip, preset bar's name box
    constexpr int fieldOnPanel = 10;      // text fields of the save panel
    constexpr int arrowFill = 13;         // preset bar arrows, text buttons
    constexpr int buttonOn = 14;
    constexpr int mainText = 21;
    constexpr int labelText = 22;
    constexpr int hintText = 24;          // the search box's empty-text hint
    constexpr int nameText = 25;          // gold: strip text, preset name
    constexpr int glyph = 26;             // arrow triangles, text-button text
    constexpr int accent = 42;            // stars, modified dot, focused outlines, drop highlight
    constexpr int caret = 43;
    constexpr int selection = 46;         // selected rows
    constexpr int dragHover = 47;         // a folder row under a drag
    constexpr int outline = 62;
    constexpr int arrowOutline = 66;

    inline juce::Colour get (int entry) { return ThemePalette::current()[entry]; }

    /** Runs the open editor's palette refresh first, so the colours are that editor's theme. */
    inline void refresh()
    {
        if (auto& hook = paletteRefreshHook())
            hook();
    }
}
