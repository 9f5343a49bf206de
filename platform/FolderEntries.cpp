#include "platform/FolderEntries.h"

#include "platform/DiskNames.h"
#include "platform/FileIdentity.h"
#include "platform/FileTimes.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace Platform
{
bool listFolderEntries (const juce::File& folder, std::vector<FolderEntry>& out)
{
    out.clear();
    const auto path = pathForDisk (folder);
    if (path.empty())
        return false;
    const int folderFd = ::open (path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return folderFd >= 0 && listOpenFolder (folderFd, out);
}

bool listOpenFolder (int folderFd, std::vector<FolderEntry>& out)
{
    out.clear();
    // Root could open a folder nobody may read; it is left unlisted for root too. Asked of
    // the open folder: the kernel walks no path again.
    DIR* dir = isReadProtected (folderFd) ? nullptr : ::fdopendir (folderFd);
    if (dir == nullptr)
    {
        ::close (folderFd);
        return false;
    }

    // Times come from fstatat on the open folder: one call per entry, and the name's bytes are
    // used as listed, so a name that is not valid UTF-8 still reports its kind and time.
    const auto dirFd = ::dirfd (dir);
    while (const auto* item = ::readdir (dir))
    {
        const char* name = item->d_name;
        if (std::strcmp (name, ".") == 0 || std::strcmp (name, "..") == 0)
            continue;

        FolderEntry entry;
        entry.name = nameFromDisk (name);

        struct stat info {};
        if (::fstatat (dirFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0)
        {
            entry.isLink = S_ISLNK (info.st_mode);
            entry.isFolder = S_ISDIR (info.st_mode);
            entry.isRegularFile = S_ISREG (info.st_mode);
            entry.lastWriteMs = toMilliseconds (info.st_mtim);
            entry.sizeBytes = (juce::int64) info.st_size;

            struct stat target {};
            entry.linksToFolder = entry.isLink && ::fstatat (dirFd, name, &target, 0) == 0 && S_ISDIR (target.st_mode);
        }
        out.push_back (std::move (entry));
    }

    ::closedir (dir);
    return true;
}
}
