#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The user guides: PDF files in Documents/Corvath/Halvessa/User Guides, one printable and one
    dark-screen ("_D") version per language, and the quick-guide page on the maker's site. */
namespace UserGuides
{
    inline constexpr int numGuides = 14;
    using Paths = std::array<juce::String, numGuides>;

    /** The file-name ends by path index: 0..6 print (EN FR DE IT ES JA ZH), 7..13 dark. */
    const std::array<const char*, numGuides>& suffixes();

    /** Full paths below the Documents folder; all empty when the Documents folder is unknown,
        so a guide is then reported missing instead of being looked up relative to the host's
        working folder. */
    Paths buildPaths (const juce::File& documentsFolder);

    /** The path index a menu id opens (5..18, in the menu's own order), or -1. */
    int pathIndexForMenuId (int menuId) noexcept;

    /** The quick-guide page. */
    extern const juce::String quickGuideAddress;
}
