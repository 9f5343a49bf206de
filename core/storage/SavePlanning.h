#pragma once

#include "core/storage/StatusMessage.h"

#include <juce_core/juce_core.h>

namespace storage
{
    /** Where a preset save goes and whether it may: SAVE overwrites the loaded preset (renaming its
        file when the name changed), SAVE AS writes a new preset into a folder. Guards against
        overwriting another preset, against saving over a file changed on disk since it was
        loaded, and against a loaded file that has vanished. Names are case-sensitive here: a
        name differing only in case is another file, never silently replaced. */
    struct PresetSavePlan
    {
        juce::File target;      // empty when the save is refused
        juce::File renameFrom;  // SAVE under a new name: the loaded file to rename to target after writing
        StatusMessage error;    // the refusal, the name in it marked; empty when the save may go ahead
    };

    PresetSavePlan planPresetSave (const juce::File& loadedPath, juce::int64 loadedFileTime,
                                   const juce::File& folder, bool saveAs, const juce::String& name);

    /** Why the loaded preset's file cannot be found. */
    juce::String describeMissingLoadedPreset (const juce::File& loaded);

    /** True when the file's last-write time (ms) is not the one it had when loaded, cannot be read,
        or its name on disk now differs in letter case. False when loadedFileTime is 0 (unknown). */
    bool hasChangedOnDisk (const juce::File& file, juce::int64 loadedFileTime);

    /** The entry name in the file's folder equal to its name (exactly, else the last one equal
        ignoring case); empty when none. */
    juce::String getNameAsStoredOnDisk (const juce::File& file);

    /** Renames a preset or a folder; never replaces an existing entry. True when both paths are
        equal; a change of letter case only is a rename of the same entry where the file system
        ignores case. */
    bool renamePresetFile (const juce::File& from, const juce::File& to);
}
