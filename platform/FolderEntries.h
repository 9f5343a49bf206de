#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One folder's listing with what the bank's walks need of each entry, read without following
    symbolic links: a link is reported as a link, never as what it points at. */
namespace Platform
{
    struct FolderEntry
    {
        /** The name as listed (no path), its bytes that are not UTF-8 carried as nameFromDisk
            carries them. */
        juce::String name;
        /** A real folder, not a link to one. */
        bool isFolder = false;
        /** A regular file, not a link, device, pipe or socket. */
        bool isRegularFile = false;
        /** A symbolic link, whatever it points at (or a dangling one). */
        bool isLink = false;
        /** A symbolic link to a folder (links followed to the end). */
        bool linksToFolder = false;
        /** Last-write time in milliseconds since 1970, 0 when it could not be read. */
        juce::int64 lastWriteMs = 0;
        juce::int64 sizeBytes = 0;
    };

    /** Replaces out with the entries of the folder in the file system's order, "." and ".."
        left out. False, with out empty, when the folder cannot be opened (missing, not a
        folder, no permission: isReadProtected, which holds for root too). An entry that
        vanishes while listed keeps its name with no kind and time 0. */
    bool listFolderEntries (const juce::File& folder, std::vector<FolderEntry>& out);

    /** The same for a folder open as the descriptor (O_DIRECTORY), which it takes over and
        closes. */
    bool listOpenFolder (int folderFd, std::vector<FolderEntry>& out);
}
