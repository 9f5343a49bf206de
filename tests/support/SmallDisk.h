#pragma once

#include "platform/DiskNames.h"

#include <juce_core/juce_core.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

/** A real disk of a few kilobytes (a tmpfs) mounted on a folder for the life of the object,
    hiding what the folder held until it goes: a full disk and a read-only disk made for real,
    so the errors the product meets are the kernel's own. Mounting needs root; elsewhere
    isMounted() is false and the test skips. The folder is created when missing. Header only,
    as the support library's sources are listed one by one. */
class SmallDisk
{
public:
    explicit SmallDisk (const juce::File& folderToUse) : folder (folderToUse), path (Platform::pathForDisk (folderToUse))
    {
        folder.createDirectory();
        mounted = ::mount ("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") == 0;
    }

    ~SmallDisk()
    {
        if (mounted)
            ::umount2 (path.c_str(), MNT_DETACH);
    }

    bool isMounted() const noexcept { return mounted; }

    /** Takes every byte left with one file, hidden so no listing of the folder shows it. */
    void fill() const
    {
        const auto filler = path + "/.filler";
        const int fd = ::open (filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        const std::string block (4096, 'x');
        for (std::size_t size = block.size(); size > 0; size /= 2)
            while (::write (fd, block.data(), size) == (ssize_t) size) {}
        ::close (fd);
    }

    /** From now on the disk takes no change at all. */
    bool makeReadOnly() const
    {
        return ::mount (nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

private:
    const juce::File folder;
    const std::string path;
    bool mounted = false;

    JUCE_DECLARE_NON_COPYABLE (SmallDisk)
};
