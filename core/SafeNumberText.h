#pragma once

#include <juce_core/juce_core.h>

/** Number reading for text that comes from outside (host projects, preset and settings files,
    typed values). JUCE's own readers accumulate exponents and integers in plain ints, which
    overflow (undefined behaviour) on a long run of digits such as "1e9999999999"; these read the
    same values as JUCE for every sensible text and saturate instead of overflowing. */
namespace SafeNumberText
{
    /** As juce::String::getDoubleValue, with an over-long exponent read as infinity (positive
        exponent) or zero (negative exponent). */
    double readDouble (const juce::String& text);

    /** The leading integer of the text (blanks, sign, digits), saturated at the type's limits;
        0 when the text starts with none. */
    juce::int64 readInt64 (const juce::String& text);
    int readInt (const juce::String& text);
}
