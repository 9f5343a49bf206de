#pragma once

#include "platform/DiskNames.h"

#include <juce_core/juce_core.h>

#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

/** Folders nested one in another, thousands deep, as a user's script or an archive tool can
    leave them in the bank. Their paths outgrow what the kernel takes in one path (PATH_MAX,
    4096 bytes) after about 2 000 levels of one-letter names, so they are made and removed by
    descriptors, a level at a time: std::filesystem::remove_all and juce::File would leave the
    deep end behind. Header only: the tests and the benchmarks use it. */
namespace DeepFolderChain
{
    /** The name of every folder of the chain. */
    inline constexpr const char* folderName = "d";

    /** Makes depth folders, each inside the one before, below parent (which must exist); with
        presetBytes, each folder holds a preset file "p.HalvessaPreset" of those bytes. False
        when any of it could not be made. */
    inline bool make (const juce::File& parent, int depth, const std::string& presetBytes = {})
    {
        int fd = ::open (Platform::pathForDisk (parent).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        bool made = fd >= 0;
        for (int level = 0; made && level < depth; ++level)
        {
            made = ::mkdirat (fd, folderName, 0755) == 0;
            const int child = made ? ::openat (fd, folderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
            ::close (fd);
            fd = child;
            made = made && fd >= 0;
            if (made && ! presetBytes.empty())
            {
                const int file = ::openat (fd, "p.HalvessaPreset", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                made = file >= 0 && ::write (file, presetBytes.data(), presetBytes.size()) == (ssize_t) presetBytes.size();
                if (file >= 0)
                    ::close (file);
            }
        }
        if (fd >= 0)
            ::close (fd);
        return made;
    }

    /** Removes folder and everything below it, however deep (links removed, never followed).
        False when something stayed. */
    inline bool remove (const juce::File& folder)
    {
        const auto path = Platform::pathForDisk (folder);
        int fd = ::open (path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;

        // The names of the folders entered below the starting one, so each can be removed from
        // its parent once it is empty.
        std::vector<std::string> entered;
        for (;;)
        {
            std::string subfolder;
            const int listing = ::dup (fd);
            if (DIR* dir = listing >= 0 ? ::fdopendir (listing) : nullptr)
            {
                ::rewinddir (dir); // the duplicate shares the position a listing before left
                while (const auto* entry = ::readdir (dir))
                {
                    const std::string name (entry->d_name);
                    if (name == "." || name == "..")
                        continue;
                    struct stat info {};
                    if (::fstatat (fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR (info.st_mode))
                    {
                        if (subfolder.empty())
                            subfolder = name;
                    }
                    else
                    {
                        ::unlinkat (fd, name.c_str(), 0);
                    }
                }
                ::closedir (dir);
            }
            else if (listing >= 0)
            {
                ::close (listing);
            }

            if (! subfolder.empty())
            {
                const int child = ::openat (fd, subfolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (child < 0)
                    break;
                ::close (fd);
                fd = child;
                entered.push_back (subfolder);
                continue;
            }

            if (entered.empty())
                break;
            const int parent = ::openat (fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close (fd);
            fd = parent;
            if (fd < 0 || ::unlinkat (fd, entered.back().c_str(), AT_REMOVEDIR) != 0)
                break;
            entered.pop_back();
        }

        if (fd >= 0)
            ::close (fd);
        return entered.empty() && ::rmdir (path.c_str()) == 0;
    }
}
