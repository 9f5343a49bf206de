#pragma once

#include <juce_core/juce_core.h>
#include <functional>

/** The text forms of the parameters: what a host or the editor shows for a value, and how a
    typed text turns back into a value. Pure functions, so they can be tested without a processor. */
namespace ParameterText
{
    using ValueToText = std::function<juce::String (float value, int maximumLength)>;
    using TextToValue = std::function<float (const juce::String& text)>;

    /** The leading decimal number of a text (blanks, sign, digits, point, exponent; "inf" and
        "nan" read as such); 0 when the text starts with none. */
    double readNumber (const juce::String& text);

    /** Index of the first choice equal to the trimmed text ignoring case; else a text of only
        digits and points rounded to the nearest integer (which may lie beyond the last index);
        else 0. */
    float parseChoiceIndex (const juce::StringArray& choices, const juce::String& text);

    /** "1.5:1" .. "40:1", built afresh on every call. */
    juce::StringArray makeRatioChoices();

    /** Wraps a parameter's own parse: an empty text, a non-finite number or a non-finite result
        keeps the current value (or 0 when that is not finite), so a bad text never moves a
        parameter to some default. */
    float parseParameterText (const juce::String& text, const TextToValue& parse, float currentValue);

    /** The value-to-text and text-to-value functions of a parameter, chosen by its ID. Either is
        empty for parameters that keep the framework's default texts. */
    ValueToText makeValueToText (const juce::String& parameterId);
    TextToValue makeTextToValue (const juce::String& parameterId);

    /** Convenience for callers without a parameter object. */
    juce::String formatValue (const juce::String& parameterId, float value);
}
