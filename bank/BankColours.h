#pragma once

#include "editor/ThemePalette.h"

/** How the preset bank reads the current palette. Message thread. */
namespace BankColours
{
    using namespace PaletteEntry;

    inline juce::Colour get (int entry) { return ThemePalette::current()[entry]; }

    /** Runs the open editor's palette refresh first, so the colours are that editor's theme. */
    inline void refresh()
    {
        if (auto& hook = paletteRefreshHook())
            hook();
    }
}
