#pragma once

#include <juce_core/juce_core.h>

/** What the text code needs to know of single code points beyond JUCE 7's character functions,
    which know nothing of marks and joiners: which characters draw nothing, and where a text may
    be cut without tearing a character from the marks or joiners that belong to it. */
namespace CodePoints
{
    /** Unicode's default-ignorable code points (joiners, variation selectors, fillers, bidi
        controls): they shape their neighbours, and a font that cannot use them must show
        nothing rather than a box. */
    bool isDefaultIgnorable (juce::juce_wchar c) noexcept;

    /** A combining mark of the common scripts (accents typed apart from their letter, as file
        names from some systems carry them, the vowel signs of the Indic, Thai and related
        scripts, kana voicing marks, Hangul vowel and final jamo): drawn on or beside the
        character before it. */
    bool isCombiningMark (juce::juce_wchar c) noexcept;

    /** True when text may be cut before its code point at index (0 and the length included):
        the cut leaves no mark, joiner, variation selector or skin tone apart from the character
        it belongs to, and no flag's regional indicators apart from each other. */
    bool isCutAllowedAt (const juce::String& text, int index);
}
