#pragma once

#include <juce_core/juce_core.h>

/** Every parameter ID and state key, built once at load and shared by all instances.
    Everything that names a parameter or a state key uses these constants. The Hammer switch's
    ID is spelled "halvessa" while every other key says "halvesa": stored sessions and preset
    files rely on both spellings, so neither may be "corrected". */
namespace ParameterIds
{
    extern const juce::String infoDump;
    extern const juce::String bypass;
    extern const juce::String phaseFlip;
    extern const juce::String osMode;
    extern const juce::String scSwitch;
    extern const juce::String attack;
    extern const juce::String release;
    extern const juce::String ratio;
    extern const juce::String in;
    extern const juce::String out;
    extern const juce::String mix;
    extern const juce::String stereoLink;
    extern const juce::String scHpf;
    extern const juce::String hammer;
    extern const juce::String match;
    extern const juce::String gainReduction;
}

namespace StateKeys
{
    extern const juce::String stateType;      // "HLVS": tree type and root tag of sessions and presets
    extern const juce::String paramChild;     // "PARAM"
    extern const juce::String extraChild;     // "EXTRA"
    extern const juce::String version;        // EXTRA: editor version text
    extern const juce::String width;          // EXTRA: editor width
    extern const juce::String theme;          // EXTRA: theme stored with the state
    extern const juce::String loadedName;     // session root attribute
    extern const juce::String loadedPath;     // session root attribute
    extern const juce::String loadedTime;     // session root attribute
    extern const juce::String sessionFormat;  // session root attribute
}

namespace ProductInfo
{
    extern const juce::String productName;     // "Halvessa"
    extern const juce::String companyName;     // "Corvath"
    extern const juce::String presetExtension; // ".HalvessaPreset"
    extern const int presetExtensionLength;
}
