#include "core/storage/CodePoints.h"

namespace CodePoints
{
namespace
{
    constexpr juce::juce_wchar zeroWidthJoiner = 0x200d;

    bool in (juce::juce_wchar c, juce::juce_wchar first, juce::juce_wchar last) noexcept
    {
        return c >= first && c <= last;
    }

    bool isEmojiModifier (juce::juce_wchar c) noexcept { return in (c, 0x1f3fb, 0x1f3ff); }
    bool isRegionalIndicator (juce::juce_wchar c) noexcept { return in (c, 0x1f1e6, 0x1f1ff); }

    /** Devanagari to Malayalam share one layout, inherited from ISCII: within each block of
        128, the signs before the letters, the nukta, the vowel signs and virama, the length
        marks and the two vocalic vowel signs sit at the same offsets. */
    bool isIndicMark (juce::juce_wchar c) noexcept
    {
        if (! in (c, 0x0900, 0x0d7f))
            return false;
        const auto offset = c & 0x7f;
        return offset <= 0x03 || offset == 0x3c || in (offset, 0x3e, 0x4f) || in (offset, 0x51, 0x57)
            || offset == 0x62 || offset == 0x63;
    }

    /** A character that belongs to the one before it. */
    bool extendsPrevious (juce::juce_wchar c) noexcept
    {
        return isCombiningMark (c) || isDefaultIgnorable (c) || isEmojiModifier (c);
    }
}

bool isDefaultIgnorable (juce::juce_wchar c) noexcept
{
    return c == 0x00ad || c == 0x034f || c == 0x061c || in (c, 0x115f, 0x1160) || in (c, 0x17b4, 0x17b5)
        || in (c, 0x180b, 0x180f) || in (c, 0x200b, 0x200f) || in (c, 0x202a, 0x202e) || in (c, 0x2060, 0x206f)
        || c == 0x3164 || in (c, 0xfe00, 0xfe0f) || c == 0xfeff || c == 0xffa0 || in (c, 0xfff0, 0xfff8)
        || in (c, 0x1bca0, 0x1bca3) || in (c, 0x1d173, 0x1d17a) || in (c, 0xe0000, 0xe0fff);
}

bool isCombiningMark (juce::juce_wchar c) noexcept
{
    if (c < 0x0300)
        return false;
    return in (c, 0x0300, 0x036f) || in (c, 0x0483, 0x0489)                             // Latin, Greek, Cyrillic
        || in (c, 0x0591, 0x05bd) || c == 0x05bf || in (c, 0x05c1, 0x05c2)                // Hebrew
        || in (c, 0x05c4, 0x05c5) || c == 0x05c7
        || in (c, 0x0610, 0x061a) || in (c, 0x064b, 0x065f) || c == 0x0670                // Arabic
        || in (c, 0x06d6, 0x06dc) || in (c, 0x06df, 0x06e4) || in (c, 0x06e7, 0x06e8) || in (c, 0x06ea, 0x06ed)
        || isIndicMark (c)
        || in (c, 0x0d81, 0x0d83) || c == 0x0dca || in (c, 0x0dcf, 0x0ddf) || in (c, 0x0df2, 0x0df3) // Sinhala
        || c == 0x0e31 || in (c, 0x0e34, 0x0e3a) || in (c, 0x0e47, 0x0e4e)                // Thai
        || c == 0x0eb1 || in (c, 0x0eb4, 0x0ebc) || in (c, 0x0ec8, 0x0ecd)                // Lao
        || in (c, 0x0f71, 0x0f84) || in (c, 0x0f8d, 0x0fbc)                              // Tibetan
        || in (c, 0x102b, 0x103e) || in (c, 0x1056, 0x1059)                              // Myanmar
        || in (c, 0x1160, 0x11ff) || in (c, 0xd7b0, 0xd7ff)                              // Hangul jamo
        || in (c, 0x17b6, 0x17d3)                                                         // Khmer
        || in (c, 0x1ab0, 0x1aff) || in (c, 0x1dc0, 0x1dff) || in (c, 0x20d0, 0x20ff)   // more accents, symbols' marks
        || in (c, 0x302a, 0x302f) || in (c, 0x3099, 0x309a)                              // CJK tones, kana voicing
        || in (c, 0xfe20, 0xfe2f);                                                        // half marks
}

bool isCutAllowedAt (const juce::String& text, int index)
{
    const auto length = text.length();
    if (index <= 0 || index >= length)
        return true;

    const auto before = text[index - 1];
    const auto after = text[index];
    if (extendsPrevious (after) || before == zeroWidthJoiner)
        return false;

    // Flags are pairs of regional indicators: a cut after an odd number of them splits one.
    if (isRegionalIndicator (before) && isRegionalIndicator (after))
    {
        int run = 0;
        for (int i = index - 1; i >= 0 && isRegionalIndicator (text[i]); --i)
            ++run;
        return run % 2 == 0;
    }
    return true;
}
}
