#include "core/storage/WriteFailures.h"

#include "core/storage/TextRules.h"
#include "platform/DiskNames.h"
#include "platform/FileIdentity.h"

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>

namespace storage
{
juce::String describeWriteError (int errorNumber)
{
    switch (errorNumber)
    {
        case ENOSPC:
        case EDQUOT:       return "the disk is full";
        case EROFS:        return "the disk is read-only";
        case EACCES:
        case EPERM:        return "no permission to write there";
        case EFBIG:        return "it is too large for this disk";
        case EIO:          return "the disk reported an error";
        case ENOENT:
        case ENOTDIR:      return "its folder is gone";
        case ENAMETOOLONG: return "its path is too long";
        case EEXIST:       return "something else took its name";
        case EISDIR:       return WriteFailureTexts::folderInPlace;
        case EMFILE:
        case ENFILE:       return "too many files are open";
        default:           break;
    }
    return "the system refused it (" + juce::String (std::strerror (errorNumber)) + ")";
}

juce::String describeWhyNotWritten (const juce::File& target, juce::int64 numBytes)
{
    if (target.getFullPathName().isEmpty())
        return WriteFailureTexts::noPlace;
    // Every question below would be asked of another spelling of the path.
    if (Platform::hasNonUtf8Bytes (target.getFullPathName()))
        return WriteFailureTexts::pathNotUtf8;
    if (target.isDirectory())
        return WriteFailureTexts::folderInPlace;
    if (target.exists() && ! Platform::isRegularFile (target))
        return "something not a file has its name";
    if (target.existsAsFile() && Platform::isLocked (target))
        return WriteFailureTexts::lockedFile;

    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        return describeWhatBlocksFolder (folder);

    // A folder without write bits is locked for every user, root too, whatever access says.
    if (Platform::isLockedFolder (folder))
        return WriteFailureTexts::lockedFolder;
    const auto folderPath = Platform::pathForDisk (folder);
    if (::access (folderPath.c_str(), W_OK | X_OK) != 0)
        return describeWriteError (errno);

    // A new file needs a free entry and room for its bytes, whole blocks of them.
    struct statvfs disk {};
    if (::statvfs (folderPath.c_str(), &disk) == 0)
    {
        const auto blockBytes = (juce::int64) juce::jmax ((unsigned long) 1, disk.f_frsize);
        const auto blocksNeeded = juce::jmax ((juce::int64) 1, (numBytes + blockBytes - 1) / blockBytes);
        if ((disk.f_flag & ST_RDONLY) != 0)
            return describeWriteError (EROFS);
        // A file system that counts no entries (btrfs) reports none free, too.
        if ((juce::int64) disk.f_bavail < blocksNeeded || (disk.f_files > 0 && disk.f_favail == 0))
            return describeWriteError (ENOSPC);
    }
    return "the system refused it";
}

StatusMessage describeNotSaved (const juce::String& what, const juce::File& file, const juce::String& reason)
{
    if (file.getFullPathName().isEmpty())
        return what + " could not be saved: " + reason + ".";
    return what + " could not be saved in " + StatusMessage::ofQuotedName (Platform::toShownText (file.getFullPathName())) + ": " + reason + ".";
}

juce::String describeWhatBlocksFolder (const juce::File& missing)
{
    auto existing = missing;
    while (! existing.exists() && existing.getParentDirectory() != existing)
        existing = existing.getParentDirectory();

    const auto where = quoted (Platform::toShownText (existing.getFullPathName()));
    if (! existing.isDirectory())
        return where + " is a file, not a folder";

    // Making a folder needs write and search permission in its parent. Root passes the
    // kernel's test everywhere but on a read-only disk; a folder without write bits stays
    // locked for it too, as it does for every writer here.
    const auto refused = ::access (Platform::pathForDisk (existing).c_str(), W_OK | X_OK) != 0;
    if (refused && errno == EROFS)
        return "the disk that holds " + where + " is read-only";
    if (refused || Platform::isLockedFolder (existing))
        return "no permission to create a folder in " + where;
    return "the folder could not be made";
}
}
