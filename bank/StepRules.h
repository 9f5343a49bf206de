#pragma once

#include "core/storage/StatusMessage.h"

#include <juce_core/juce_core.h>

#include <vector>

/** Where the preset bar's arrows go: the rules that pick the previous or next preset, apart
    from the browser that loads it, so they can be checked on plain lists. Pure functions.

    Paths match exactly: on a case-sensitive disk "Warm" and "warm" are two presets, and a
    preset that vanished is not found again under a name that differs in case only. A step
    from a vanished preset carries on from the neighbours recorded when it was loaded. */
namespace StepRules
{
    /** What a step knows about the preset loaded last and the list it was stepped in. */
    struct StepState
    {
        juce::File loadedPath;          // the processor's loaded preset; empty when none
        juce::String currentName;       // the name the browser loaded last
        juce::String previousNeighbour; // full paths around the last load, in its step list
        juce::String nextNeighbour;
        juce::String neighbourKey;      // the step context the neighbours were recorded in
        juce::String contextKey;        // the step context now
    };

    /** The step contexts: the whole bank, the Favorites view, a search. */
    inline const juce::String walkKey { "walk" };
    inline const juce::String favouritesKey { "*" };
    juce::String searchKey (const juce::String& searchText);

    /** The first entry whose path is exactly path, or -1. */
    int indexOfPath (const juce::Array<juce::File>& list, const juce::String& path);
    /** The last entry whose path is exactly path, or -1. */
    int lastIndexOfPath (const juce::Array<juce::File>& list, const juce::String& path);

    /** The file's name without its extension, cleaned as names from outside are, equals name
        exactly. */
    bool presetFileHasName (const juce::String& name, const juce::File& file);

    /** The entries before and after row in list, wrapping round. */
    struct Neighbours
    {
        juce::String previous, next;
    };
    Neighbours neighboursOf (const juce::Array<juce::File>& list, int row);

    /** A step in the Favorites or the Search view, over the rows listed. currentRow is the row
        of the loaded preset (-1 when it is not listed): the caller records its neighbours
        before loading targetRow. No target (-1) only for an empty list. */
    struct ListStep
    {
        int currentRow = -1;
        int targetRow = -1;
    };
    ListStep stepInList (const juce::Array<juce::File>& rows, const StepState& state, int delta);

    /** A step through the whole bank (every folder in the folder list's order). Either a target
        index into all, or a status text when there is nothing to step to. from is the preset
        the step starts at (-1 when the loaded one is not in the bank). */
    struct WalkStep
    {
        int target = -1;
        int from = -1;
        juce::String status;
    };
    WalkStep walkBank (const juce::Array<juce::File>& all, const juce::Array<juce::File>& listed,
                       const StepState& state, const juce::File& defaultPreset, int delta);

    /** Wraps an index into 0 .. size-1: below 0 to the last, size or more to the first. */
    int wrapIndex (int index, int size) noexcept;

    /** The entries a step tries in turn until one can be read: the target first, then on in
        the step's direction (delta below 1: backward), wrapping round at the ends, each once,
        and after the target never from (the entry the step starts at; -1 for none), which is
        the target only in a list of one. A file that cannot be read is stepped over, so the
        next press does not try it again, and a list of such files ends the step after one
        round. Empty for an empty list or a target outside it. */
    std::vector<int> stepCandidates (int target, int delta, int size, int from);

    /** The status after a step that had to pass over presets it could not read; empty when
        it passed over none. */
    StatusMessage describeSkipped (const juce::Array<juce::File>& skipped);

    /** The status when none of the presets a step tried could be read. fromAPreset: the step
        started at a preset, which it does not count. */
    StatusMessage describeNoneReadable (const juce::Array<juce::File>& tried, bool fromAPreset);
}
