#include "platform/FileLinks.h"

#include "platform/DiskNames.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{
    /** The folder part of a path's bytes ("/" for an entry of the root). */
    std::string folderOf (const std::string& path)
    {
        const auto slash = path.rfind ('/');
        return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr (0, slash));
    }

    std::string nameOf (const std::string& path)
    {
        const auto slash = path.rfind ('/');
        return slash == std::string::npos ? path : path.substr (slash + 1);
    }

    /** What the link at path holds, or nothing when it cannot be read. */
    std::optional<std::string> readLink (const std::string& path)
    {
        std::string target (PATH_MAX, '\0');
        const auto length = ::readlink (path.c_str(), target.data(), target.size());
        if (length <= 0 || (size_t) length >= target.size())
            return std::nullopt;
        target.resize ((size_t) length);
        return target;
    }
}

std::optional<juce::File> findFileBehindLinks (const juce::File& path)
{
    auto current = pathForDisk (path);
    if (current.empty())
        return path;

    for (int followed = 0;; ++followed)
    {
        struct stat info {};
        if (::lstat (current.c_str(), &info) != 0)
        {
            if (followed == 0)
                return path; // nothing there yet: a save creates the file itself
            if (errno != ENOENT)
                return std::nullopt;
            break; // a link to a file that does not exist yet
        }
        if (! S_ISLNK (info.st_mode))
        {
            if (followed == 0)
                return path;
            if (S_ISDIR (info.st_mode))
                return std::nullopt; // a link to a folder, by its name: no file a save could replace
            break;
        }
        if (followed == maxLinksFollowed)
            return std::nullopt;

        const auto target = readLink (current);
        if (! target.has_value() || target->empty())
            return std::nullopt;
        current = target->front() == '/' ? *target : folderOf (current) + "/" + *target;
    }

    const auto name = nameOf (current);
    if (name.empty() || name == "." || name == "..")
        return std::nullopt; // a link to a folder's path, not to a file in it

    // Named through its real folder, so the temporary file of a save lies beside the file
    // itself and the rename lands on it, whatever links and ".." the chain passed through.
    char* folder = ::realpath (folderOf (current).c_str(), nullptr);
    if (folder == nullptr)
        return std::nullopt;
    std::string resolved (folder);
    std::free (folder);

    struct stat info {};
    if (::stat (resolved.c_str(), &info) != 0 || ! S_ISDIR (info.st_mode))
        return std::nullopt;
    return juce::File (nameFromDisk ((resolved == "/" ? resolved : resolved + "/").append (name).c_str()));
}
}
