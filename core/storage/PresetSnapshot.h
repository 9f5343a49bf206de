#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** The value record of one preset state: what the processor captures and applies, what an A/B
    slot holds, what a preset file reads into and is written from. A plain value type; the
    compiler's copy and move do exactly what is needed (a moved-from snapshot keeps empty maps). */
struct PresetSnapshot
{
    /** Set from the file name by the reader, never from the file's contents. */
    juce::String name;
    /** Free text; the editing rules accept at most 200 characters. */
    juce::String description;
    /** Trimmed tag words in the order written, no empty entries. */
    juce::StringArray tags;
    /** Format number of the file's root attribute "fmt". */
    int fmt = 1;
    /** Whether name and description carry the instance mode texts. */
    bool applyMode = false;
    /** 0 none, 1 MID, 2 SIDE, 3 L, 4 R. */
    int mode = 0;
    /** Parameter ID to plain (unnormalised) value, finite values only; ordered by ID in
        code-point order, which is what juce::String's operator< gives. */
    std::map<juce::String, float> values;
    /** Further EXTRA keys a file format may admit; none is defined. */
    std::map<juce::String, juce::String> extras;
};
