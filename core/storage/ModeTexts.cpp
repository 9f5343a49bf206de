/*
 * Removes mode texts from preset names and descriptions, and can add one back. applyModeSuffix
 * works on the end of a name and applyModeSentence on the start of a description. Each first
 * strips every mode text it finds, then appends or prepends the text for the given mode when apply
 * is on.
 */
#include "core/storage/ModeTexts.h"

namespace storage
{
namespace ModeTexts
{
    const juce::String separator { juce::CharPointer_UTF8 (" \xe2\x80\x94 ") };
}

namespace
{
    constexpr int firstMode = 1, lastMode = 4;

    juce::String getModeSentence (const juce::String& modeName)
    {
        return "Saved in " + modeName + " mode.";
    }
}

juce::String getModeName (int mode)
{
    switch (mode)
    {
        case 1: return "MID";
        case 2: return "SIDE";
        case 3: return "L";
        case 4: return "R";
        default: return "NONE";
    }
}

juce::String applyModeSuffix (const juce::String& name, bool apply, int mode)
{
    auto t = name.trimEnd();
    // Strips again after each match, so stacked suffixes all go: "Pad — MID — L" loses " — L",
    // then " — MID", and leaves "Pad". Trailing spaces are trimmed after each cut, so a space left
    // before an earlier suffix cannot hide it.
    for (bool cut = true; cut;)
    {
        cut = false;
        for (int m = firstMode; m <= lastMode; ++m)
        {
            const auto suffix = ModeTexts::separator + getModeName (m);
            if (t.endsWith (suffix))
            {
                t = t.dropLastCharacters (suffix.length()).trimEnd();
                cut = true;
                break;
            }
        }
    }
    t = t.trim();

    if (apply && mode != 0 && t.isNotEmpty())
        return t + ModeTexts::separator + getModeName (mode);
    return t;
}

juce::String applyModeSentence (const juce::String& description, bool apply, int mode)
{
    auto t = description.trim();
    // Leading sentences are stripped repeatedly as well: "Saved in MID mode. Saved in L mode.
    // Warm" becomes "Warm". With apply on and nothing left, the sentence stands alone.
    for (bool cut = true; cut;)
    {
        cut = false;
        for (int m = firstMode; m <= lastMode; ++m)
        {
            const auto sentence = getModeSentence (getModeName (m));
            if (t.startsWith (sentence))
            {
                t = t.substring (sentence.length()).trim();
                cut = true;
                break;
            }
        }
    }

    if (apply && mode != 0)
    {
        const auto s = getModeSentence (getModeName (mode));
        return t.isEmpty() ? s : s + " " + t;
    }
    return t;
}
}
