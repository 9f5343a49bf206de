// The three palettes as data: the stored words, the rules they were built by, and which
// palette the current one becomes.
#include "editor/ThemePalette.h"
#include "PaletteGuard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // The entries each theme sets itself; every other entry comes from the base palette or from
    // the theme's text colour.
    constexpr int themeOverrides[] { 0, 1, 2, 3, 4, 5, 7, 8, 11, 12, 13, 14, 15, 21, 22, 25, 26, 27, 28,
                                     42, 43, 51, 62, 66, 67 };

    // One theme under test: the name is used only in failure messages, the table is the stored
    // palette it must reproduce, and textArgb is the colour its derived entries are built from.
    struct ThemeCase
    {
        const char* name;
        const ThemePalette::Table* table;
        juce::uint32 textArgb;
    };

    // Words are compared as hex text, so a mismatch prints both ARGB values in a readable form
    // rather than as decimal numbers.
    std::string hex (juce::uint32 v) { return juce::String::toHexString ((juce::int64) v).toStdString(); }
}

class ThemeDerivation : public ::testing::TestWithParam<ThemeCase>
{
};

// Rebuilds each theme in a fixed order: the base table, initialiseBase, then each entry in
// themeOverrides copied from the stored table, and deriveFromTextColour last, after the overrides
// are in place. Every entry must then match the stored word.
TEST_P (ThemeDerivation, BaseOverridesAndTextColourRebuildTheStoredTable)
{
    const auto& theme = GetParam();
    ThemePalette built { ThemePalette::baseTable };
    built.initialiseBase();
    for (const auto index : themeOverrides)
        built.setArgb (index, (*theme.table)[(size_t) index]);
    built.deriveFromTextColour (theme.textArgb);

    // All numEntries entries are compared, not only the overridden ones, so any derived entry that
    // differs fails with the theme name and index.
    for (int i = 0; i < ThemePalette::numEntries; ++i)
        EXPECT_EQ (hex (built.getArgb (i)), hex ((*theme.table)[(size_t) i])) << theme.name << " entry " << i;
}

// The name generator only tests the text colour, so any case whose textArgb is not the Sand Dune
// one is named "BlackSand".
INSTANTIATE_TEST_SUITE_P (Themes, ThemeDerivation,
                          ::testing::Values (ThemeCase { "Sand Dune", &ThemePalette::sandDuneTable, ThemePalette::sandDuneTextArgb },
                                             ThemeCase { "Black Sand", &ThemePalette::blackSandTable, ThemePalette::blackSandTextArgb }),
                          [] (const auto& testInfo) { return testInfo.param.textArgb == ThemePalette::sandDuneTextArgb ? "SandDune" : "BlackSand"; });

TEST (BasePalette, FollowsItsOwnRules)
{
    // Written out from the palette's design rules, not from the stored words.
    const auto alpha = [] (double a) { return (juce::uint32) std::lround (a * 255.0) << 24; };
    const auto& base = ThemePalette::baseTable;
    // Keeps only the low 24 RGB bits of a base entry, so a rule can pair that colour with an alpha
    // of its own.
    const auto colourOf = [&] (int i) { return base[(size_t) i] & 0xffffffu; };
    // Each channel c becomes 255 − (255 − c) / (1 + amount), truncated, with the alpha unchanged.
    // For example, c = 0 with amount 0.15 gives 255 − 221.74 = 33.26, which truncates to 33.
    const auto brighter = [] (juce::uint32 argb, double amount)
    {
        juce::uint32 out = argb & 0xff000000u;
        for (int shift : { 16, 8, 0 })
            out |= (juce::uint32) (255.0 - (255.0 - (double) ((argb >> shift) & 0xff)) / (1.0 + amount)) << shift;
        return out;
    };

    // Multiplies each RGB channel by factor and truncates, keeping the alpha. For example, a
    // channel of 200 at 0.8 becomes 160.
    const auto scaled = [] (juce::uint32 argb, double factor)
    {
        juce::uint32 out = argb & 0xff000000u;
        for (int shift : { 16, 8, 0 })
            out |= (juce::uint32) ((double) ((argb >> shift) & 0xff) * factor) << shift;
        return out;
    };

    // The two "alpha 0.3" entries were designed as 76/255 (0x4c), one below the rounded 76.5.
    constexpr juce::uint32 alphaThreeTenths = 0x4cu << 24;

    struct Rule { int entry; juce::uint32 expected; };
    // Each rule pairs an entry index with its expected word. Entries 33, 34 and 49 must equal
    // other base entries exactly, and entries not listed are not checked here.
    const Rule rules[] {
        { 9, alpha (0.62) }, { 10, alpha (0.06) | 0xffffff }, { 16, alpha (0.08) | 0xffffff },
        { 17, alpha (0.11) | 0xffffff }, { 18, alpha (0.17) | 0xffffff }, { 19, alpha (0.24) | 0xffffff },
        { 20, alpha (0.05) | 0xffffff }, { 23, alpha (0.55) | colourOf (22) }, { 24, alpha (0.8) | colourOf (22) },
        { 30, alpha (0.75) | 0xffffff }, { 31, alpha (0.55) | 0xffffff }, { 33, base[29] }, { 34, base[29] },
        { 36, alpha (0.4) | 0xffffff }, { 38, alpha (0.75) | 0xffffff }, { 39, alpha (0.65) | 0xffffff },
        { 46, alpha (0.22) | colourOf (42) }, { 47, alphaThreeTenths | colourOf (42) }, { 48, brighter (base[5], 0.03) },
        { 49, base[46] }, { 50, alpha (0.4) | colourOf (42) }, { 52, alpha (0.2) }, { 53, alpha (0.2) | colourOf (15) },
        { 54, alpha (0.55) | colourOf (15) }, { 55, alphaThreeTenths | 0xffffff }, { 56, alpha (0.35) | colourOf (45) },
        { 63, alpha (0.45) | colourOf (62) }, { 64, brighter (base[62], 0.15) }, { 65, scaled (base[5], 0.8) },
        { 68, alpha (0.25) | 0xffffff }, { 69, alpha (0.55) | 0xffffff }, { 70, alpha (0.4) | 0xffffff },
        { 71, alpha (0.16) | 0xffffff }, { 72, alpha (0.45) | 0xffffff },
    };
    for (const auto& rule : rules)
        EXPECT_EQ (hex (base[(size_t) rule.entry]), hex (rule.expected)) << "entry " << rule.entry;
}

// current() must still equal baseTable when this runs, so any test that copies a theme into it has
// to restore it afterwards.
TEST (CurrentPalette, HoldsTheBaseValuesUntilAThemeIsCopied)
{
    EXPECT_EQ (ThemePalette::current().getEntries(), ThemePalette::baseTable);
    // Entries are also read as juce::Colour through operator[], and this must agree with the
    // stored words.
    EXPECT_EQ (ThemePalette::current()[21], juce::Colour (0xffe4dccf));
    EXPECT_EQ (ThemePalette::current()[1], juce::Colour (0xff3a3029));
}

// Theme numbers 1 and 2 both give the light palette's menu background and highlighted row, while
// theme 0 gives exactly blackSandTable. The guard lives for the whole test.
TEST (CurrentPalette, TakesTheLightThemeForEveryThemeNumberButZero)
{
    PaletteGuard guard;
    for (const int theme : { 1, 2 })
    {
        ThemePalette::current().copyFrom (ThemePalette::forTheme (theme));
        EXPECT_EQ (ThemePalette::current()[6], juce::Colour (0xffd0c8c0)) << "menu background, theme " << theme;
        EXPECT_EQ (ThemePalette::current()[49], juce::Colour (0x38cf8a3d)) << "highlighted row, theme " << theme;
    }
    ThemePalette::current().copyFrom (ThemePalette::forTheme (0));
    EXPECT_EQ (ThemePalette::current().getEntries(), ThemePalette::blackSandTable);
}

TEST (ThemePalettes, LightThemeKeepsTheLightTintWhereTheShadowIsBlack)
{
    // Entry 15 is black in both themes, so the tints that contrast with it stay light even in
    // the light theme.
    for (int i : { 16, 17, 18, 19, 20, 32, 33, 34, 35, 36, 37, 38, 39, 40 })
        EXPECT_EQ (ThemePalette::sandDune().getArgb (i) & 0xffffffu, 0xe4dccfu) << "entry " << i;
    // Entry 29 holds the theme's text colour itself, unlike the listed entries, which carry only
    // its light tint.
    EXPECT_EQ (ThemePalette::sandDune().getArgb (29), ThemePalette::sandDuneTextArgb);
}

TEST (ThemePalettes, OutOfRangeEntriesReadTransparent)
{
    // Index −1 and numEntries lie just outside the valid range 0 to numEntries − 1, and both must
    // give a default juce::Colour, which is transparent black.
    EXPECT_EQ (ThemePalette::sandDune()[-1], juce::Colour());
    EXPECT_EQ (ThemePalette::sandDune()[ThemePalette::numEntries], juce::Colour());
}
