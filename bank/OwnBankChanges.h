#pragma once

#include <juce_core/juce_core.h>

#include <unordered_set>
#include <vector>

/** Presets and folders the browser itself removed or moved away since the installed index was
    built. Searches skip them at once instead of listing files that are gone until the next
    index arrives. The generation counts these changes, so that an index whose pass started
    before the latest one does not wipe the record of it. Message thread only. */
class OwnBankChanges
{
public:
    /** The preset at this full path was removed or moved away. */
    void noteRemovedFile (const juce::String& fullPath);
    /** The folder, and everything in it, was removed or moved away. */
    void noteRemovedFolder (const juce::File& folder);

    /** True for a noted path, or one inside a noted folder (exact text: names are
        case-sensitive here). */
    bool isRemovedSinceIndex (const juce::String& fullPath) const;

    int getGeneration() const noexcept { return generation; }

    /** An index arrived from a pass started at postedGeneration: when nothing was noted since
        that start, the index already shows every noted change and the record is emptied. */
    void indexInstalled (int postedGeneration);

private:
    std::unordered_set<juce::String> removedPaths;
    /** Full folder paths, each ending in a separator. */
    std::vector<juce::String> removedFolderPrefixes;
    int generation = 0;
};
