#pragma once

#include <juce_core/juce_core.h>

namespace storage
{
    /** Number texts of preset files written with the processor: a parameter's value with as many
        decimals as its step needs, so a file reads "12.3" rather than "12.30000019". Locale-free. */

    /** Decimals (0 to 6) that represent |x| within a millionth of itself; 0 for |x| below 1e-12;
        -1 when six decimals are not enough. */
    int countDecimalPlaces (double x);

    /** x rounded to d decimals as fixed-point text with exactly d decimals (an integer for d = 0);
        never "-0". */
    juce::String formatWithDecimals (double x, int d);

    /** Six decimals with trailing zeros and a trailing point removed. */
    juce::String formatParameterValue (double x);
}
