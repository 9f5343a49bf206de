/*
 * Holds three fixed 74-entry ARGB tables, the palette instances built from them, and the integer
 * colour maths that rebuilds a palette's dependent entries from its text colour. current() is the
 * one mutable instance and starts as a copy of the base table. sandDune() and blackSand() are
 * read-only copies of their tables, and forTheme() chooses between them. Every entry access is
 * bounds-checked against numEntries. deriveFromTextColour only reads inputs it never writes
 * itself, so a theme must set those inputs before calling it.
 */
#include "editor/ThemePalette.h"

#include <cmath>

// Rows of six entries; the comment gives the first index of the row.
const ThemePalette::Table ThemePalette::baseTable {
    0xff1b1b1d, 0xff3a3029, 0xff2a231d, 0xff342b25, 0xff2e2620, 0xff3f352c, // 0
    0xff342b25, 0xff453a31, 0xff16160f, 0x9e000000, 0x0fffffff, 0xff332a24, // 6
    0xff1e1813, 0xff453a31, 0xff54473c, 0xff000000, 0x14ffffff, 0x1cffffff, // 12
    0x2bffffff, 0x3dffffff, 0x0dffffff, 0xffe4dccf, 0xffa2968a, 0x8ca2968a, // 18
    0xcca2968a, 0xffd9b36a, 0xffe4dccf, 0xff1a1a16, 0xff8a8a82, 0xffffffff, // 24
    0xbfffffff, 0x8cffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, // 30
    0x66ffffff, 0xffffffff, 0xbfffffff, 0xa6ffffff, 0xffffffff, 0xff000000, // 36
    0xffa05a14, 0xffe8a83c, 0xffe8a83c, 0xffffa500, 0x38a05a14, 0x4ca05a14, // 42
    0xff443a32, 0x38a05a14, 0x66a05a14, 0xff55524a, 0x33000000, 0x33000000, // 48
    0x8c000000, 0x4cffffff, 0x59ffa500, 0xffff0000, 0xff3f8f4e, 0xffadff2f, // 54
    0xff006400, 0xff8b0000, 0xff6b5a4b, 0x736b5a4b, 0xff7e6f62, 0xff322a23, // 60
    0xff655547, 0xff3f3f3a, 0x40ffffff, 0x8cffffff, 0x66ffffff, 0x29ffffff, // 66
    0x73ffffff, 0xffff0000,                                                 // 72
};

const ThemePalette::Table ThemePalette::sandDuneTable {
    0xffe8e2da, 0xffded6cc, 0xffc8c0b8, 0xffd0c8c0, 0xffcdc4bb, 0xffe4ddd4, // 0
    0xffd0c8c0, 0xffb8ada0, 0xff181818, 0x9e000000, 0x0f1e1915, 0xffd0c8c0, // 6
    0xffb9afa4, 0xffc2b7aa, 0xffd4cabd, 0xff000000, 0x14e4dccf, 0x1ce4dccf, // 12
    0x2be4dccf, 0x3de4dccf, 0x0de4dccf, 0xff2b241e, 0xff6b6157, 0x8c6b6157, // 18
    0xcc6b6157, 0xffd9b36a, 0xff2b241e, 0xff1f1a15, 0xff9a9187, 0xff1e1915, // 24
    0xbf1e1915, 0x8c1e1915, 0xffe4dccf, 0xffe4dccf, 0xffe4dccf, 0xffe4dccf, // 30
    0x66e4dccf, 0xffe4dccf, 0xbfe4dccf, 0xa6e4dccf, 0xffe4dccf, 0xff000000, // 36
    0xffcf8a3d, 0xffe8a83c, 0xffe8a83c, 0xffffa500, 0x38cf8a3d, 0x4ccf8a3d, // 42
    0xffe4ddd5, 0x38cf8a3d, 0x66cf8a3d, 0xffa89e92, 0x33000000, 0x33000000, // 48
    0x8c000000, 0x4ce4dccf, 0x59ffa500, 0xffff0000, 0xff3f8f4e, 0xffadff2f, // 54
    0xff006400, 0xff8b0000, 0xffa89a89, 0x73a89a89, 0xffb3a798, 0xffb6b0a9, // 60
    0xffa89a89, 0xffbcb3a8, 0x40e4dccf, 0x8ce4dccf, 0x66e4dccf, 0x29e4dccf, // 66
    0x731e1915, 0xffff0000,                                                 // 72
};

const ThemePalette::Table ThemePalette::blackSandTable {
    0xff4a4845, 0xff474441, 0xff403d3a, 0xff42403d, 0xff413e3b, 0xff484643, // 0
    0xff42403d, 0xff3a3733, 0xff0f0f0f, 0x9e000000, 0x0fe4dccf, 0xff42403d, // 6
    0xff3b3834, 0xff3e3a36, 0xff43403c, 0xff000000, 0x14e4dccf, 0x1ce4dccf, // 12
    0x2be4dccf, 0x3de4dccf, 0x0de4dccf, 0xffe4dccf, 0xffa2968a, 0x8ca2968a, // 18
    0xcca2968a, 0xffd9b36a, 0xffe4dccf, 0xff1f1a15, 0xff8a8279, 0xffe4dccf, // 24
    0xbfe4dccf, 0x8ce4dccf, 0xffe4dccf, 0xffe4dccf, 0xffe4dccf, 0xffe4dccf, // 30
    0x66e4dccf, 0xffe4dccf, 0xbfe4dccf, 0xa6e4dccf, 0xffe4dccf, 0xff000000, // 36
    0xffcf8a3d, 0xffe8a83c, 0xffe8a83c, 0xffffa500, 0x38cf8a3d, 0x4ccf8a3d, // 42
    0xff4d4b48, 0x38cf8a3d, 0x66cf8a3d, 0xff35322e, 0x33000000, 0x33000000, // 48
    0x8c000000, 0x4ce4dccf, 0x59ffa500, 0xffff0000, 0xff3f8f4e, 0xffadff2f, // 54
    0xff006400, 0xff8b0000, 0xff35312b, 0x7335312b, 0xff4f4b46, 0xff393835, // 60
    0xff35312b, 0xff3c3935, 0x40e4dccf, 0x8ce4dccf, 0x66e4dccf, 0x29e4dccf, // 66
    0x73e4dccf, 0xffff0000,                                                 // 72
};

namespace
{
    // Keeps the red, green and blue bytes and clears the alpha byte.
    constexpr juce::uint32 colourMask = 0x00ffffff;
    constexpr juce::uint32 opaque = 0xff000000;
    constexpr juce::uint32 lightTextTint = 0xe4dccf;
    constexpr juce::uint32 darkTextTint = 0x1e1915;

    // Replaces the alpha byte and keeps the colour: withAlphaByte (0xff123456, 0x80) gives
    // 0x80123456.
    constexpr juce::uint32 withAlphaByte (juce::uint32 argb, juce::uint32 alpha) noexcept
    {
        return (argb & colourMask) | (alpha << 24);
    }

    juce::uint32 channel (juce::uint32 argb, int shift) noexcept { return (argb >> shift) & 0xff; }

    template <typename ChannelFunction>
    juce::uint32 mapColourChannels (juce::uint32 argb, ChannelFunction f) noexcept
    {
        // The input's alpha passes through unchanged, and each channel's result is masked to eight
        // bits so it cannot spill into the next channel.
        juce::uint32 result = argb & opaque;
        for (const int shift : { 16, 8, 0 })
            result |= (f (channel (argb, shift)) & 0xff) << shift;
        return result;
    }

    // Each channel moves toward white: 255 - (255 - c) / (1 + amount), truncated.
    juce::uint32 brighter (juce::uint32 argb, double amount) noexcept
    {
        // Worked example: channel 128 with amount 0.15 gives 255 - 127 / 1.15 = 144.57, truncated
        // to 144. Amount 0 leaves the channel unchanged.
        return mapColourChannels (argb, [amount] (juce::uint32 c)
                                  { return (juce::uint32) (255.0 - (255.0 - (double) c) / (1.0 + amount)); });
    }

    juce::uint32 scaledChannels (juce::uint32 argb, double factor) noexcept
    {
        // Worked example: with factor 0.8, channel 200 becomes 160. The cast truncates toward
        // zero.
        return mapColourChannels (argb, [factor] (juce::uint32 c) { return (juce::uint32) ((double) c * factor); });
    }

    // sqrt (0.241 r^2 + 0.691 g^2 + 0.068 b^2), channels in 0..1.
    double perceivedBrightness (juce::uint32 argb) noexcept
    {
        const auto r = channel (argb, 16) / 255.0, g = channel (argb, 8) / 255.0, b = channel (argb, 0) / 255.0;
        // Alpha is ignored. The weights sum to 1, so opaque black gives 0 and white gives 1.
        return std::sqrt (0.241 * r * r + 0.691 * g * g + 0.068 * b * b);
    }

    // Pairs an entry index with the alpha byte it receives when that entry is drawn in a tint.
    struct TintedEntry
    {
        int index;
        juce::uint32 alpha;
    };

    // Entries drawn in the text tint that contrasts with entry 15 (the shadow colour).
    constexpr TintedEntry contrastTintEntries[] {
        { 16, 0x14 }, { 17, 0x1c }, { 18, 0x2b }, { 19, 0x3d }, { 20, 0x0d },
        { 32, 0xff }, { 33, 0xff }, { 34, 0xff }, { 35, 0xff }, { 36, 0x66 }, { 37, 0xff },
        { 38, 0xbf }, { 39, 0xa6 }, { 40, 0xff }, { 55, 0x4c }, { 68, 0x40 }, { 69, 0x8c },
        { 70, 0x66 }, { 71, 0x29 },
    };
}

ThemePalette& ThemePalette::current()
{
    // Built from baseTable on the first call; after that, callers change it in place through
    // copyFrom, setArgb or initialiseBase.
    static ThemePalette palette { baseTable };
    return palette;
}

const ThemePalette& ThemePalette::sandDune()
{
    static const ThemePalette palette { sandDuneTable };
    return palette;
}

const ThemePalette& ThemePalette::blackSand()
{
    static const ThemePalette palette { blackSandTable };
    return palette;
}

const ThemePalette& ThemePalette::forTheme (int themeNumber)
{
    // Any nonzero number, negative ones included, selects sandDune.
    return themeNumber != 0 ? sandDune() : blackSand();
}

juce::uint32 ThemePalette::getArgb (int index) const noexcept
{
    // Out-of-range indices read as 0 rather than touching memory outside the array.
    return juce::isPositiveAndBelow (index, numEntries) ? entries[(size_t) index] : 0u;
}

juce::Colour ThemePalette::operator[] (int index) const noexcept
{
    return juce::Colour (getArgb (index));
}

void ThemePalette::setArgb (int index, juce::uint32 argb) noexcept
{
    // Writes to an out-of-range index are dropped without any report.
    if (juce::isPositiveAndBelow (index, numEntries))
        entries[(size_t) index] = argb;
}

void ThemePalette::initialiseBase() noexcept
{
    entries = baseTable;
}

void ThemePalette::deriveFromTextColour (juce::uint32 textArgb) noexcept
{
    auto& e = entries;
    constexpr auto black = opaque;

    // Only this entry takes the text colour with its own alpha. The entries below keep its colour
    // but get fixed alpha bytes.
    e[29] = textArgb;
    for (const auto [index, alpha] : { TintedEntry { 10, 0x0f }, { 30, 0xbf }, { 31, 0x8c }, { 72, 0x73 } })
        e[(size_t) index] = withAlphaByte (textArgb, alpha);

    // Worked example: an opaque black entry 15 gives brightness 0, below 0.5, so the light tint is
    // used. A white entry 15 gives 1 and selects the dark tint.
    const bool shadowIsDark = perceivedBrightness (e[15]) < 0.5;
    const auto tint = shadowIsDark ? lightTextTint : darkTextTint;
    for (const auto& tinted : contrastTintEntries)
        e[(size_t) tinted.index] = withAlphaByte (tint, tinted.alpha);

    // Entries 22, 62, 42, 5, 45, 43, 3 and 15 are read here but never written by this function, so
    // their values must come from the theme beforehand.
    e[23] = withAlphaByte (e[22], 0x8c);
    e[24] = withAlphaByte (e[22], 0xcc);

    e[41] = black;
    e[44] = e[43];
    e[6] = e[3];

    e[63] = withAlphaByte (e[62], 0x73);
    e[64] = brighter (e[62], 0.15);

    e[46] = withAlphaByte (e[42], 0x38);
    e[47] = withAlphaByte (e[42], 0x4c);
    e[49] = withAlphaByte (e[42], 0x38);
    e[50] = withAlphaByte (e[42], 0x66);

    // Computed with the integer helpers above rather than the framework's floating-point colour
    // calls.
    e[48] = brighter (e[5], 0.03);
    e[65] = scaledChannels (e[5], 0.8);

    e[9] = withAlphaByte (black, 0x9e);
    e[52] = withAlphaByte (black, 0x33);
    e[53] = withAlphaByte (e[15], 0x33);
    e[54] = withAlphaByte (e[15], 0x8c);
    e[56] = withAlphaByte (e[45], 0x59);
}

std::function<void()>& paletteRefreshHook()
{
    // Empty until an editor assigns it. Callers must test it first, because calling an empty
    // std::function throws std::bad_function_call.
    static std::function<void()> hook;
    return hook;
}
