/*
 * Renames with renameat2 and RENAME_NOREPLACE first; only when that call itself is unsupported
 * does it hard-link the new name and unlink the old one.
 */
#include "platform/NoReplaceRename.h"

#include "platform/DiskNames.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform
{
namespace
{
    int renameWithoutReplacing (const char* from, const char* to)
    {
        // Called through syscall(): older C libraries have no wrapper for it.
        return (int) ::syscall (SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    }

    // These errors say the call or flag is unsupported, not that the target exists or access
    // failed, so only they justify the fallback.
    bool isFallbackWorthTrying (int error)
    {
        return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
    }
}

bool renameNoReplace (const juce::File& from, const juce::File& to)
{
    const auto fromBytes = pathForDisk (from), toBytes = pathForDisk (to);
    if (fromBytes.empty() || toBytes.empty() || fromBytes == toBytes)
        return false;

    const auto* fromPath = fromBytes.c_str();
    const auto* toPath = toBytes.c_str();
    if (renameWithoutReplacing (fromPath, toPath) == 0)
        return true;

    if (! isFallbackWorthTrying (errno))
        return false;

    struct stat info {};
    // Folders cannot be hard-linked, so they are refused.
    if (::lstat (fromPath, &info) != 0 || S_ISDIR (info.st_mode))
        return false;

    if (::link (fromPath, toPath) != 0)
        return false;

    // When the old name cannot be removed, the new link is undone so that only the original name
    // remains.
    if (::unlink (fromPath) != 0)
    {
        ::unlink (toPath);
        return false;
    }
    return true;
}
}
