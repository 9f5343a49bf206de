#pragma once

#include <juce_core/juce_core.h>

/** Tests that decide whether a destructive step may act on a file. Names are case-sensitive on
    Linux, so "Warm" and "warm" can be two distinct presets: only the exact entry (same device
    and inode) counts as the same file. */
namespace Platform
{
    /** True when both paths name one existing entry (same device and inode, links not
        followed for the last component). False when either is missing. */
    bool isSameEntry (const juce::File& a, const juce::File& b);

    /** True when the entry exists as a regular file (links followed) and has no write bit for
        anyone. Root may write anything, so asking the kernel for write access says nothing;
        the mode bits are what a user sets to protect a file. */
    bool isLocked (const juce::File& file);

    /** True when the entry exists as a regular file (links followed): not a folder, and not a
        named pipe, device or socket, whose opening for reading may wait forever for a writer. */
    bool isRegularFile (const juce::File& entry);

    /** The path with every symbolic link resolved (realpath). For a path that does not exist
        yet, its deepest existing folder is resolved and the rest appended. */
    juce::File resolveLinks (const juce::File& file);

    /** Turns the write bits of a regular file on (owner) or off (everyone). False on failure. */
    bool setLocked (const juce::File& file, bool locked);

    /** True when the entry exists as a folder (links followed) and has no write bit for anyone:
        it takes no new file from any user. Root would be let through by the kernel; a locked
        folder stays locked for it too, as a locked file does. */
    bool isLockedFolder (const juce::File& folder);

    /** Turns the write bits of a folder on (owner) or off (everyone). False on failure. */
    bool setFolderLocked (const juce::File& folder, bool locked);

    /** True when the entry exists (links followed) and this process may not read it: the kernel
        refuses, or no one has a read bit; for a folder also when the kernel refuses to search
        it or no one has a search (execute) bit. Root may read and search anything, so for it
        the mode bits decide, as they do for locked files; a folder like this cannot be listed. */
    bool isReadProtected (const juce::File& entry);

    /** The same for a folder already open (a descriptor of it): the kernel walks no path again,
        which for a folder thousands of levels deep costs as many steps as it has levels. */
    bool isReadProtected (int openFolder);

    /** Turns the read bits of a file or folder on (owner) or off (everyone). False on failure. */
    bool setReadProtected (const juce::File& entry, bool isProtected);
}
