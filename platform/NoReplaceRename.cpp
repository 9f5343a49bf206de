#include "platform/NoReplaceRename.h"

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

    bool isFallbackWorthTrying (int error)
    {
        return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
    }
}

bool renameNoReplace (const juce::File& from, const juce::File& to)
{
    const auto fromPath = from.getFullPathName();
    const auto toPath = to.getFullPathName();
    if (fromPath.isEmpty() || toPath.isEmpty() || fromPath == toPath)
        return false;

    if (renameWithoutReplacing (fromPath.toRawUTF8(), toPath.toRawUTF8()) == 0)
        return true;

    if (! isFallbackWorthTrying (errno))
        return false;

    struct stat info {};
    if (::lstat (fromPath.toRawUTF8(), &info) != 0 || S_ISDIR (info.st_mode))
        return false;

    if (::link (fromPath.toRawUTF8(), toPath.toRawUTF8()) != 0)
        return false;

    if (::unlink (fromPath.toRawUTF8()) != 0)
    {
        ::unlink (toPath.toRawUTF8());
        return false;
    }
    return true;
}
}
