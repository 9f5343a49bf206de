#pragma once

#include <juce_core/juce_core.h>

/** The tests every writing step of the bank passes before it touches an entry: the entry lies
    inside the bank, is reached without a symbolic link on the way, and is of the kind the step
    expects. A link inside the bank may point anywhere, so a rename, a move, a write or a trash
    never goes through one; an entry that is not what the step expects is left alone.

    Names are case-sensitive here: "Warm" and "warm" are two entries, and only the exact entry
    counts as the same one. Pure apart from lstat calls. Any thread. */
namespace BankEntryCheck
{
    enum class Kind
    {
        missing,    // nothing at the path (lstat fails)
        presetFile, // a regular file, not a link
        folder,     // a real folder, not a link to one
        link,       // a symbolic link, whatever it points at
        other       // a device, pipe or socket
    };

    /** What is at the path itself, links not followed. */
    Kind getKind (const juce::File& entry);

    /** Anything at the path, a dangling link included. */
    bool entryExists (const juce::File& entry);

    /** A path from the file system's root ('/') with no "." or ".." part. A text such as
        "~name" counts as absolute to juce::File but names no place when there is no such
        user, and juce::File::isAChildOf never returns on it: every path from outside passes
        this first. */
    bool isRootedPath (const juce::String& path);

    /** The path lies strictly below root by path components, and names no "." or ".." part. */
    bool liesBelow (const juce::File& entry, const juce::File& root);

    /** Every folder from root (exclusive) down to the entry's parent that exists is a real
        folder, not a link; parts that do not exist yet are fine (a save creates them). */
    bool isReachedWithoutLinks (const juce::File& entry, const juce::File& root);

    /** A preset file (regular file) below root, reached without links. */
    bool isPresetFileInBank (const juce::File& entry, const juce::File& root);

    /** A real folder strictly below root, reached without links (never the root itself). */
    bool isFolderInBank (const juce::File& entry, const juce::File& root);

    /** The root itself, or a real folder below it reached without links: a place entries can go. */
    bool isPlaceInBank (const juce::File& folder, const juce::File& root);

    /** Both paths name one entry: equal paths, or the same device and inode. */
    bool isSameEntry (const juce::File& a, const juce::File& b);
}
