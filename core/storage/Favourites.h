#pragma once

#include "core/storage/StatusMessage.h"

#include <juce_core/juce_core.h>

namespace storage
{
    /** The starred presets, shared by every instance of the user: bank-relative paths kept in the
        global settings file under "favourites", one per line. Every operation opens the settings
        file afresh and saves at once, so another instance sees a change the next time it reads.
        A failed save changes nothing on disk, now or later. Stars match paths exactly, as the
        file system does: "Warm" and "warm" are two presets, each with a star of its own. The
        stored form (relative paths, one per line) is the same as it always was. */

    /** The stored list: lines, empty ones dropped, duplicates removed. */
    juce::StringArray loadFavourites();

    /** Stores the list; a success when saved or when nothing changed, else a failure that says
        why (editGlobalSettings). */
    juce::Result saveFavourites (const juce::StringArray& favourites);

    /** Removes every entry equal to an earlier one (exactly: case makes two entries). */
    void dedupeFavourites (juce::StringArray& favourites);

    /** True when path is folder or lies inside it; false for an empty folder. */
    bool isSameOrInsideFolder (const juce::String& path, const juce::String& folder);

    bool isFavourite (const juce::File& preset);

    /** Stars or unstars a preset; returns whether it is starred afterwards. A preset that cannot be
        stored, or a failed save, sets error and leaves the stars as they were. */
    bool toggleFavourite (const juce::File& preset, StatusMessage& error);

    /** Stars (or unstars) a preset whatever the stored list says now: a star another instance
        set or took away since this one last read the list is not turned over by a click that
        meant the opposite. Returns whether it is starred afterwards; errors as toggleFavourite. */
    bool setFavourite (const juce::File& preset, bool starred, StatusMessage& error);

    /** Drops the stars of a deleted preset or of everything inside a deleted folder; returns how
        many went from the list (also when the save then failed, which sets error). */
    int removeFavouritesUnder (const juce::File& fileOrFolder, StatusMessage& error);

    /** Moves the stars of a renamed or moved preset or folder. Returns the number changed, or minus
        the number that would move when the new place cannot be stored (nothing changes then). */
    int moveFavourites (const juce::File& from, const juce::File& to, StatusMessage& error);

    /** Removes stars whose files are gone, unless two or more are gone and they are at least half
        of all stars (then the bank is more likely unreachable than emptied). Decided in the
        bank's turn and then the settings file's, as every rename and move takes them, so a star
        on its way to a renamed preset is never taken for missing. Returns the number removed:
        none when another writer holds either turn, which it does not wait for (the next call,
        at the browser's next re-read of the bank, tries again). */
    int pruneMissingFavourites (bool enabled);

    /** Full paths of the starred presets that exist, in the bank's natural order. */
    juce::StringArray getFavouritePresetFiles();

    /** What a failed save of the stars says, given why it failed: where the list is kept. */
    StatusMessage getFavouritesSaveErrorText (const juce::String& reason);
}
