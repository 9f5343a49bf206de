/*
 * Turns parameter values into the texts a host or editor shows, and typed texts back into values,
 * choosing the pair of functions by parameter ID. The formatters clamp table indices, so a stray
 * or non-finite value never reads outside the signal-path label tables. parseParameterText wraps a
 * parameter's own parser: it screens the text and falls back to the current value. formatValue
 * builds the formatter afresh on each call.
 */
#include "core/ParameterText.h"
#include "core/SafeNumberText.h"

#include "core/ParameterIds.h"
#include "dsp/SignalPathTables.h"

#include <cmath>

namespace ParameterText
{
namespace
{
    int clampedIndex (float value, int size) noexcept
    {
        // The parameter ranges keep the index inside the table; a value from elsewhere
        // (a hand-edited file, a host sending junk) must still never read outside it.
        if (! std::isfinite (value))
            return 0;
        // The cast truncates toward zero before the clamp: with size 7, 2.9 gives 2, -3 gives 0
        // and 12 gives 6.
        return juce::jlimit (0, size - 1, (int) value);
    }

    juce::String formatRatio (float value)
    {
        const auto* label = SignalPathTables::ratioLabels[(size_t) clampedIndex (value, (int) SignalPathTables::ratioLabels.size())];
        // The label is read as a number and printed again, so the shown ratio is the label's
        // numeric value followed by ":1".
        return juce::String (juce::String (label).getDoubleValue()) + ":1";
    }

    juce::String formatDecibels (float value)
    {
        // Truncated to thousandths first, so -3.2549 shows as "-3.25 dB" rather than rounding up.
        const auto truncated = std::trunc ((double) value * 1000.0) / 1000.0;
        return juce::String (truncated, 2) + " dB";
    }

    juce::String formatSidechainCorner (float value)
    {
        // Only an exact 0 shows "OFF"; 0.5 truncates to index 0 and shows that label with " Hz".
        if (value == 0.0f)
            return "OFF";
        const auto index = clampedIndex (value, (int) SignalPathTables::sidechainHighPassLabels.size());
        return juce::String (SignalPathTables::sidechainHighPassLabels[(size_t) index]) + " Hz";
    }

    float parseSidechainCorner (const juce::String& text)
    {
        // Returns the index of the label numerically nearest the typed number, so "95 Hz" picks
        // whichever corner lies closest to 95.
        const auto number = readNumber (text);
        const auto& labels = SignalPathTables::sidechainHighPassLabels;
        size_t best = 0;
        auto bestDistance = std::abs (number - labels[0]);
        for (size_t i = 1; i < labels.size(); ++i)
        {
            const auto distance = std::abs (number - labels[i]);
            if (distance < bestDistance) // strictly smaller: the lower corner wins a tie
            {
                best = i;
                bestDistance = distance;
            }
        }
        return (float) best;
    }

    float parseOnOff (const juce::String& text)
    {
        const auto trimmed = text.trim();
        if (trimmed.equalsIgnoreCase ("ON"))
            return 1.0f;
        if (trimmed.equalsIgnoreCase ("OFF"))
            return 0.0f;
        // Any other text yields its leading number unrounded, so "0.7" gives 0.7 rather than 1.
        return (float) readNumber (text);
    }

    float parseNumber (const juce::String& text) { return (float) readNumber (text); }
}

double readNumber (const juce::String& text)
{
    return SafeNumberText::readDouble (text);
}

float parseChoiceIndex (const juce::StringArray& choices, const juce::String& text)
{
    const auto trimmed = text.trim();
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].trim().equalsIgnoreCase (trimmed))
            return (float) i;

    // Only digits and points pass, so "-1" or "2:1" that match no choice fall through to 0; "3.6"
    // rounds to 4.
    if (trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789."))
        return (float) juce::jmax (0, juce::roundToInt (juce::jlimit (-1.0e9, 1.0e9, readNumber (trimmed))));

    return 0.0f;
}

juce::StringArray makeRatioChoices()
{
    juce::StringArray choices;
    for (size_t i = 0; i < SignalPathTables::ratioLabels.size(); ++i)
        choices.add (formatRatio ((float) i));
    return choices;
}

float parseParameterText (const juce::String& text, const TextToValue& parse, float currentValue)
{
    const auto trimmed = text.trim();
    // A text with no leading number reads as 0 and still passes, so choice names such as "HD"
    // reach the parser; only a leading "inf" or "nan" is refused here.
    if (trimmed.isNotEmpty() && std::isfinite (readNumber (trimmed)))
    {
        // The parser gets the untrimmed text; readNumber skips leading blanks itself.
        const auto result = parse (text);
        if (std::isfinite (result))
            return result;
    }
    return std::isfinite (currentValue) ? currentValue : 0.0f;
}

ValueToText makeValueToText (const juce::String& id)
{
    using namespace ParameterIds;
    if (id == infoDump)
        return [] (float v, int) { return juce::String (v); };
    if (id == phaseFlip || id == scSwitch)
        return [] (float v, int) { return juce::String (juce::roundToInt (v)); };
    if (id == osMode)
        return [] (float v, int) { return juce::String (v > 0.5f ? "HD" : "ECO"); };
    if (id == attack || id == release)
        return [] (float v, int) { return juce::String (v, 1); };
    if (id == ratio)
        return [] (float v, int) { return formatRatio (v); };
    if (id == in || id == out)
        return [] (float v, int) { return formatDecibels (v); };
    if (id == mix)
        return [] (float v, int) { return juce::String (v, 1) + " %D"; };
    // Link shows as a percentage, 0.75 as "75", and the parser divides by 100 to undo it.
    if (id == stereoLink)
        return [] (float v, int) { return juce::String (juce::roundToInt (v * 100.0f)); };
    if (id == scHpf)
        return [] (float v, int) { return formatSidechainCorner (v); };
    if (id == hammer)
        return [] (float v, int) { return juce::String (v > 0.5f ? "ON" : "OFF"); };
    return {};
}

TextToValue makeTextToValue (const juce::String& id)
{
    using namespace ParameterIds;
    // These read the leading number and ignore any unit, so "-3.25 dB" gives -3.25 and "50.0 %D"
    // gives 50.
    if (id == infoDump || id == phaseFlip || id == scSwitch || id == attack || id == release
        || id == in || id == out || id == mix)
        return parseNumber;
    if (id == osMode)
        return [] (const juce::String& t) { return parseChoiceIndex ({ "ECO", "HD" }, t); };
    if (id == ratio)
        return [] (const juce::String& t) { return parseChoiceIndex (makeRatioChoices(), t); };
    if (id == stereoLink)
        return [] (const juce::String& t) { return (float) (readNumber (t) / 100.0); };
    if (id == scHpf)
        return parseSidechainCorner;
    if (id == hammer)
        return parseOnOff;
    return {};
}

juce::String formatValue (const juce::String& parameterId, float value)
{
    if (auto f = makeValueToText (parameterId))
        return f (value, 0);
    // IDs without a formatter of their own print the plain number.
    return juce::String (value);
}
}
