/*
 * Keeps removals as exact paths and as folder prefixes, and bumps the generation on every note, so
 * indexInstalled empties both records only for an index whose pass began after the latest note.
 */
#include "bank/OwnBankChanges.h"

void OwnBankChanges::noteRemovedFile (const juce::String& fullPath)
{
    removedPaths.insert (fullPath);
    ++generation;
}

void OwnBankChanges::noteRemovedFolder (const juce::File& folder)
{
    // The trailing separator keeps folder /a/b from matching /a/bc/x.
    removedFolderPrefixes.push_back (juce::File::addTrailingSeparator (folder.getFullPathName()));
    ++generation;
}

bool OwnBankChanges::isRemovedSinceIndex (const juce::String& fullPath) const
{
    if (removedPaths.count (fullPath) != 0)
        return true;
    for (const auto& prefix : removedFolderPrefixes)
        if (fullPath.startsWith (prefix))
            return true;
    return false;
}

void OwnBankChanges::indexInstalled (int postedGeneration)
{
    if (postedGeneration != generation)
        return;
    removedPaths.clear();
    removedFolderPrefixes.clear();
}
