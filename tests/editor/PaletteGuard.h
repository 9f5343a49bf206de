#pragma once

#include "editor/ThemePalette.h"

/** Restores the current palette and the refresh hook when a test that changes them ends, so
    every test sees the palette as the process started with it. */
struct PaletteGuard
{
    ThemePalette saved { ThemePalette::current().getEntries() };
    std::function<void()> savedHook = paletteRefreshHook();

    ~PaletteGuard()
    {
        ThemePalette::current().copyFrom (saved);
        paletteRefreshHook() = savedHook;
    }
};
