#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>

/** The 74 colours that every component not drawn from images paints with. Drawing code reads
    only ThemePalette::current(); the open editor copies its theme's palette over it.

    The three palettes are kept as the literal ARGB words they were designed as. The derivation
    rules (deriveFromTextColour) are kept beside them so a new theme can be built the same way,
    but the shipped palettes are never recomputed at run time: floating-point colour maths (the
    framework's brighter(), withAlpha()) rounds a few channels differently.

    Message thread only, apart from the one-time creation of the instances. */
class ThemePalette
{
public:
    static constexpr int numEntries = 74;
    using Table = std::array<juce::uint32, numEntries>;

    /** The palette everything draws with; holds the base values until an editor copies a theme
        over it. Never destroyed before the process ends. */
    static ThemePalette& current();
    static const ThemePalette& sandDune();
    static const ThemePalette& blackSand();

    /** "Sand Dune" for any theme number but 0, which is "Black Sand". */
    static const ThemePalette& forTheme (int themeNumber);

    /** The colour of one entry; an index outside 0..73 gives transparent black. */
    juce::Colour operator[] (int index) const noexcept;
    juce::uint32 getArgb (int index) const noexcept;
    void setArgb (int index, juce::uint32 argb) noexcept;

    /** Takes over all 74 entries. */
    void copyFrom (const ThemePalette& other) noexcept { entries = other.entries; }

    /** Every entry back to the base palette's value. */
    void initialiseBase() noexcept;

    /** Rebuilds the entries that follow from a theme's text colour and its other entries (text
        tints, outline and accent variants, shadows). The overrides a theme sets itself must be
        in place first. */
    void deriveFromTextColour (juce::uint32 textArgb) noexcept;

    const Table& getEntries() const noexcept { return entries; }

    static const Table baseTable;
    static const Table sandDuneTable;
    static const Table blackSandTable;

    static constexpr juce::uint32 sandDuneTextArgb = 0xff1e1915;
    static constexpr juce::uint32 blackSandTextArgb = 0xffe4dccf;

    explicit ThemePalette (const Table& values) noexcept : entries (values) {}

private:
    Table entries;
};

/** The entries whose use the editor's shared pieces fix. */
namespace PaletteEntry
{
    inline constexpr int listBackground = 5;       // list boxes; text fields on the browser's panel
    inline constexpr int menuBackground = 6;
    inline constexpr int textButton = 7;
    inline constexpr int fieldOutsideBrowser = 10; // translucent text-field ground
    inline constexpr int shade = 15;               // the about window's ground
    inline constexpr int mainText = 21;            // buttons, text fields, enabled menu rows
    inline constexpr int labelText = 22;           // labels, menu headers and page chevrons
    inline constexpr int disabledText = 23;
    inline constexpr int contrastText = 32;        // text on the shade
    inline constexpr int accent = 42;              // ticks, focused outlines
    inline constexpr int caret = 43;
    inline constexpr int link = 44;
    inline constexpr int selection = 46;
    inline constexpr int highlightedRow = 49;
    inline constexpr int outline = 62;             // list boxes, text fields, the menu
    inline constexpr int separator = 63;

    // The preset bank's own.
    inline constexpr int panelFill = 4;            // the browser's ground
    inline constexpr int stripFill = 8;            // description strip, the preset bar's name box
    inline constexpr int arrowFill = 13;           // preset bar arrows, the bank's text buttons
    inline constexpr int buttonOn = 14;
    inline constexpr int hintText = 24;            // the search box's empty-text hint
    inline constexpr int nameText = 25;            // strip text, the preset's name
    inline constexpr int glyph = 26;               // arrow triangles, the bank's button text
    inline constexpr int dragHover = 47;           // a folder row under a drag
    inline constexpr int arrowOutline = 66;
    inline constexpr int panelGround = 3;          // the bank's save and warning panels
    inline constexpr int fixedText = 31;           // a name field that cannot be edited
}

/** Set by the open editor: copies that editor's theme over the current palette. Components that
    paint from the palette call it first (when set), so that with editors of several instances
    open the palette matches the one being painted. Message thread only; empty at load. */
std::function<void()>& paletteRefreshHook();
