#include "platform/FileIdentity.h"

#include "platform/DiskNames.h"
#include "platform/PathJoin.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{
    constexpr mode_t anyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
    constexpr mode_t anyReadBit = S_IRUSR | S_IRGRP | S_IROTH;
    constexpr mode_t anySearchBit = S_IXUSR | S_IXGRP | S_IXOTH;
    constexpr mode_t allModeBits = 07777;

    /** The entry's mode (links followed), or false when it cannot be read. */
    bool statMode (const juce::File& entry, mode_t& mode)
    {
        struct stat info {};
        const auto path = entry.getFullPathName();
        if (path.isEmpty() || ::stat (pathForDisk (path).c_str(), &info) != 0)
            return false;
        mode = info.st_mode;
        return true;
    }

    bool changeMode (const juce::File& entry, mode_t mode)
    {
        return ::chmod (pathForDisk (entry).c_str(), mode & allModeBits) == 0;
    }

    bool isFileMode (mode_t mode) { return S_ISREG (mode); }
    bool isFolderMode (mode_t mode) { return S_ISDIR (mode); }

    /** isReadProtected's rules for an entry of that mode, the kernel asked about the path
        (relative to the folder descriptor, as faccessat takes it). */
    bool refusesReading (mode_t mode, int folderFd, const char* path)
    {
        if ((mode & anyReadBit) == 0 || ::faccessat (folderFd, path, R_OK, 0) != 0)
            return true;
        // A folder without the search (execute) bit lists its names but none of their kinds or
        // times, nor lets anything inside be opened: it cannot be listed either.
        return isFolderMode (mode) && ((mode & anySearchBit) == 0 || ::faccessat (folderFd, path, X_OK, 0) != 0);
    }

    /** Locked: an entry of the kind with no write bit for anyone. */
    bool isLockedEntry (const juce::File& entry, bool (*isKind) (mode_t))
    {
        mode_t mode = 0;
        return statMode (entry, mode) && isKind (mode) && (mode & anyWriteBit) == 0;
    }

    /** Locking takes every write bit away; unlocking lets the owner write again. */
    bool setEntryLocked (const juce::File& entry, bool (*isKind) (mode_t), bool locked)
    {
        mode_t mode = 0;
        return statMode (entry, mode) && isKind (mode)
            && changeMode (entry, locked ? (mode & ~anyWriteBit) : (mode | S_IWUSR));
    }
}

bool isSameEntry (const juce::File& a, const juce::File& b)
{
    if (a.getFullPathName().isEmpty() || b.getFullPathName().isEmpty())
        return false;

    struct stat infoA {}, infoB {};
    if (::lstat (pathForDisk (a).c_str(), &infoA) != 0 || ::lstat (pathForDisk (b).c_str(), &infoB) != 0)
        return false;

    return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
}

bool isLocked (const juce::File& file)
{
    return isLockedEntry (file, isFileMode);
}

bool setLocked (const juce::File& file, bool locked)
{
    return setEntryLocked (file, isFileMode, locked);
}

bool isLockedFolder (const juce::File& folder)
{
    return isLockedEntry (folder, isFolderMode);
}

bool setFolderLocked (const juce::File& folder, bool locked)
{
    return setEntryLocked (folder, isFolderMode, locked);
}

bool isReadProtected (const juce::File& entry)
{
    mode_t mode = 0;
    if (! statMode (entry, mode))
        return false;
    const auto pathBytes = pathForDisk (entry);
    return refusesReading (mode, AT_FDCWD, pathBytes.c_str());
}

bool isReadProtected (int openFolder)
{
    struct stat info {};
    if (::fstat (openFolder, &info) != 0)
        return false;
    return refusesReading (info.st_mode, openFolder, ".");
}

bool setReadProtected (const juce::File& entry, bool isProtected)
{
    mode_t mode = 0;
    if (! statMode (entry, mode))
        return false;
    return changeMode (entry, isProtected ? (mode & ~anyReadBit) : (mode | S_IRUSR));
}

bool isRegularFile (const juce::File& entry)
{
    mode_t mode = 0;
    return statMode (entry, mode) && isFileMode (mode);
}

juce::File resolveLinks (const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return {};

    if (char* resolved = ::realpath (pathForDisk (path).c_str(), nullptr))
    {
        const juce::File result { nameFromDisk (resolved) };
        std::free (resolved);
        return result;
    }

    const auto parent = file.getParentDirectory();
    if (parent == file)
        return file;
    return joinName (resolveLinks (parent), file.getFileName());
}
}
