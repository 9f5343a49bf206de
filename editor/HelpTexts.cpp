/*
 * Maps a component name to its help line through a fixed table, then filters every result to a
 * narrow ASCII set cut to maxLength. getTooltipText runs lookUp and then sanitiseTooltipText, and
 * getAllHelpTexts sends every table name through that same path, so the set the font is fitted
 * against matches what the bar shows. The tooltip hook is a separate process-wide slot that holds
 * a function.
 */
#include "editor/HelpTexts.h"

#include "core/ParameterIds.h"
#include "editor/ChromeNames.h"

#include <utility>
#include <vector>

namespace HelpTexts
{
// Unlike the table's texts, this is never passed through sanitiseTooltipText; getAllHelpTexts puts
// it first as it stands.
const juce::String defaultText { "HALVESSA. Hover over a control for help." };

namespace
{
    // Held in named strings so that lookUp can return them both for the exact IDs and for the step
    // labels.
    const juce::String ratioHelp { "Higher ratios clamp the volume harder." };
    const juce::String scHpfHelp { "Raise it if bass makes the track pump." };

    /** Exact names first, in the order the lookup compares them. */
    const std::vector<std::pair<juce::String, juce::String>>& exactTexts()
    {
        // Built once, on the first lookup.
        static const std::vector<std::pair<juce::String, juce::String>> table {
            { ChromeNames::abSwitch, "A/B slots. Click to switch. Not saved in presets." },
            { ChromeNames::abCopy, "Copies this setting into the other slot." },
            { ChromeNames::menu, "Help Menu" },
            { ChromeNames::preset, "Opens the preset browser." },
            { ChromeNames::meter, "Input, output or gain reduction." },
            { ChromeNames::theme, "Sand Dune or Black Sand." },
            { ChromeNames::power, "Turns the plug-in on or off." },
            { ParameterIds::bypass, "Hear the signal without compression." },
            { ParameterIds::match, "Matches the output level to the input." },
            { ParameterIds::in, "Higher drives the compressor harder." },
            { ParameterIds::out, "Sets the level of the compressed signal." },
            { ParameterIds::attack, "Slower lets more initial transients through." },
            { ParameterIds::release, "Slower lets the track breathe." },
            { ParameterIds::ratio, ratioHelp },
            { ParameterIds::mix, "Blends dry signal back in." },
            { ParameterIds::stereoLink, "Lower lets left and right move apart." },
            { ParameterIds::scHpf, scHpfHelp },
            { ParameterIds::phaseFlip, "Flips the polarity of the signal." },
            { ParameterIds::scSwitch, "External sidechain" },
            { ParameterIds::hammer, "More low weight and top gloss." },
            { ParameterIds::osMode, "HD is sharper. Eco saves CPU." },
        };
        return table;
    }

    juce::String lookUp (const juce::String& name)
    {
        // Linear scan in table order. The step-label substring tests run only when the loop
        // reaches the ratio or SC-HPF entry, so a name equal to any earlier key gets that key's
        // text first.
        for (const auto& [key, text] : exactTexts())
        {
            if (name == key)
                return text;
            // The step labels below each stepped strip share the strip's help; the strips sit at
            // these places in the table.
            if (key == ParameterIds::ratio && name.contains ("ratio") && name.contains ("btn"))
                return ratioHelp;
            if (key == ParameterIds::scHpf && name.contains ("schp") && name.contains ("btn"))
                return scHpfHelp;
        }
        // An unknown name gives an empty string, which sanitising leaves empty and getAllHelpTexts
        // then drops.
        return {};
    }

    // Only ASCII passes: accented letters, typographic quotes and dashes are dropped, not
    // replaced.
    bool isAllowed (juce::juce_wchar c)
    {
        static const juce::String punctuation { ".,:;!?()[]{}/\\+-*=<>%&#@'_|~^$\"" };
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == ' ' || punctuation.containsChar (c);
    }
}

juce::String getTooltipText (const juce::String& componentName)
{
    return sanitiseTooltipText (lookUp (componentName));
}

juce::String sanitiseTooltipText (const juce::String& text)
{
    juce::String kept;
    kept.preallocateBytes ((size_t) text.length());
    // Filters first and cuts afterwards, so the limit counts only kept characters: 60 characters
    // with 10 of them dropped come out at 50 and are not cut.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (isAllowed (*p))
            kept += *p;

    return kept.length() > maxLength ? kept.substring (0, maxLength) : kept;
}

juce::StringArray getAllHelpTexts()
{
    juce::StringArray texts { defaultText };
    const juce::StringArray names { ChromeNames::abSwitch, ChromeNames::abCopy, ChromeNames::menu, ChromeNames::preset,
                                    ChromeNames::meter, ChromeNames::theme, ChromeNames::power,
                                    ParameterIds::bypass, ParameterIds::match, ParameterIds::in, ParameterIds::out,
                                    ParameterIds::attack, ParameterIds::release, ParameterIds::ratio, ParameterIds::mix,
                                    ParameterIds::stereoLink, ParameterIds::scHpf, ParameterIds::phaseFlip,
                                    ParameterIds::scSwitch, ParameterIds::hammer, ParameterIds::osMode };
    // addIfNotAlreadyThere keeps a text shared by several names only once, at its first place.
    for (const auto& name : names)
        texts.addIfNotAlreadyThere (getTooltipText (name));
    texts.removeEmptyStrings();
    return texts;
}
}

std::function<bool()>& tooltipsEnabledHook()
{
    // One slot for the whole process, empty until an editor installs a function; calling it while
    // empty throws std::bad_function_call.
    static std::function<bool()> hook;
    return hook;
}
