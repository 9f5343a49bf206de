#pragma once

#include <juce_core/juce_core.h>

namespace storage
{
    /** The instance mode texts a preset name (" — MID") and description ("Saved in MID mode.") can
        carry. Snapshots never carry a mode, so callers pass apply = false and these functions only
        strip such texts from names and descriptions that still hold them. */
    namespace ModeTexts
    {
        /** " — " with an em dash: the separator between a name and its mode. */
        extern const juce::String separator;
    }

    /** "MID", "SIDE", "L", "R" for 1 to 4, else "NONE". */
    juce::String getModeName (int mode);

    /** The name without trailing mode suffixes, trimmed; with apply on, a mode and a non-empty
        name, the suffix of that mode appended. */
    juce::String applyModeSuffix (const juce::String& name, bool apply, int mode);

    /** The description without leading mode sentences, trimmed; with apply on and a mode, that
        mode's sentence put in front. */
    juce::String applyModeSentence (const juce::String& description, bool apply, int mode);
}
