#include "core/storage/AtomicFileWriter.h"

#include "core/storage/BankFolder.h"
#include "core/storage/TextRules.h"
#include "platform/DiskNames.h"
#include "core/storage/WriteFailures.h"
#include "core/storage/XmlReading.h"
#include "platform/FileIdentity.h"
#include "platform/FileTimes.h"
#include "platform/NoReplaceRename.h"
#include "platform/PathJoin.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storage
{
namespace
{
    constexpr int maxNameAttempts = 16;
    constexpr mode_t ownerWritableMask = 0755; // every permission bit but group and world write
    // How far ahead of the clock a replaced file's time may be and still be followed (below).
    constexpr juce::int64 maxFollowedLeadMs = 1000;

    /** Owns a temporary file's descriptor and name; removes the file unless released. A step
        that fails keeps the system's error for the user's message (getError). */
    class TemporaryBeside
    {
    public:
        TemporaryBeside (const juce::File& target, bool hidden)
        {
            const auto folder = target.getParentDirectory();
            const auto ext = target.getFileName().substring (getPresetNameFromFile (target).length());
            for (int attempt = 0; attempt < maxNameAttempts && fd < 0; ++attempt)
            {
                const auto number = (juce::uint32) juce::Random::getSystemRandom().nextInt();
                file = Platform::joinName (folder, juce::String (hidden ? "." : "") + makeTemporarySaveName (getPresetNameFromFile (target), number) + ext);
                // Presets live in the user's Documents: other users may read them, never
                // change them, whatever the umask allows. Narrowed further by the umask.
                constexpr mode_t newFileMode = 0644;
                fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);
                if (fd < 0)
                    error = errno;
                if (fd < 0 && errno != EEXIST)
                    break;
            }
        }

        ~TemporaryBeside()
        {
            closeFile();
            if (! released && file != juce::File())
                ::unlink (file.getFullPathName().toRawUTF8());
        }

        bool isOpen() const noexcept { return fd >= 0; }

        /** The error of the step that failed last (errno), 0 when none did. */
        int getError() const noexcept { return error; }

        /** A file that replaces another keeps who may read it, and only its owner may write. */
        void takeModeOf (const juce::File& replaced)
        {
            struct stat info {};
            if (fd >= 0 && ::stat (replaced.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode))
                ::fchmod (fd, (info.st_mode & ownerWritableMask) | S_IRUSR | S_IWUSR);
        }

        bool writeAll (const void* data, size_t numBytes)
        {
            auto bytes = static_cast<const char*> (data);
            while (numBytes > 0)
            {
                const auto written = ::write (fd, bytes, numBytes);
                if (written < 0 && errno == EINTR)
                    continue;
                if (written <= 0)
                {
                    // A write that takes nothing without an error has met the end of the disk.
                    error = written < 0 ? errno : ENOSPC;
                    return false;
                }
                bytes += written;
                numBytes -= (size_t) written;
            }
            return succeeded (::fsync (fd) == 0);
        }

        /** A save must change the last-write time the changed-on-disk check compares, also
            when the clock has not moved on since the file it replaces was written: file times
            advance in ticks of a few milliseconds, and a second save within the tick would
            look unchanged to an instance that loaded the first. So the new file is dated at
            least a millisecond after the one it replaces; a replaced file dated far ahead (a
            clock set wrong elsewhere) is not followed. */
        void dateAfter (const juce::File& replaced)
        {
            const auto replacedMs = Platform::getLastWriteTimeMs (replaced);
            struct stat info {};
            if (fd < 0 || replacedMs == 0 || ::fstat (fd, &info) != 0)
                return;

            const auto ownMs = Platform::toMilliseconds (info.st_mtim);
            if (ownMs > replacedMs || replacedMs - ownMs >= maxFollowedLeadMs)
                return;

            timespec times[2];
            times[0].tv_sec = 0;
            times[0].tv_nsec = UTIME_OMIT;
            times[1] = Platform::fromMilliseconds (replacedMs + 1);
            ::futimens (fd, times);
        }

        bool closeFile()
        {
            if (fd < 0)
                return true;
            const auto ok = succeeded (::close (fd) == 0);
            fd = -1;
            return ok;
        }

        juce::int64 getSizeOnDisk() const
        {
            struct stat info {};
            return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (juce::int64) info.st_size : 0;
        }

        /** rename() replaces the target in one step: readers see the old or the new file. A
            new file only takes a name nothing has. */
        bool moveOnto (const juce::File& target, bool replace)
        {
            const auto moved = replace ? ::rename (file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0
                                       : Platform::renameNoReplace (file, target);
            if (! succeeded (moved))
                return false;
            released = true;
            syncFolder (target.getParentDirectory());
            return true;
        }

    private:
        bool succeeded (bool ok)
        {
            if (! ok)
                error = errno;
            return ok;
        }

        static void syncFolder (const juce::File& folder)
        {
            const auto dirFd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dirFd >= 0)
            {
                ::fsync (dirFd);
                ::close (dirFd);
            }
        }

        juce::File file;
        int fd = -1;
        int error = 0;
        bool released = false;
    };
}

juce::String getPresetNameFromFile (const juce::File& file)
{
    const auto name = file.getFileName();
    const auto dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
}

StatusMessage describeDefaultWriteProblem (const juce::File& defaultFile, const juce::String& reason)
{
    if (defaultFile.isDirectory())
        return "The Default is a folder. Remove it.";
    if (defaultFile.existsAsFile() && Platform::isLocked (defaultFile))
        return "The Default is locked. Unlock it.";
    return "Could not write the Default preset " + StatusMessage::ofQuotedName (Platform::toShownText (defaultFile.getFullPathName()))
         + ": " + reason + ".";
}

juce::MemoryBlock encodePresetContainer (const juce::XmlElement& document)
{
    const auto text = document.toString();
    const auto textBytes = text.getNumBytesAsUTF8();

    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out (block, false);
        out.writeInt ((int) XmlContainer::magic);
        out.writeInt ((int) textBytes);
        out.write (text.toRawUTF8(), textBytes);
        out.writeByte (0);
    }
    return block;
}

namespace
{
    /** Why nothing may be written at the target before anything is tried; empty when nothing
        stands in the way. */
    juce::String describeBlockedTarget (const juce::File& target)
    {
        if (target.getFullPathName().isEmpty())
            return WriteFailureTexts::noPlace;
        // Every call below names the target with JUCE's bytes, which are other bytes for a name
        // that is not UTF-8, and JUCE's steps through a path (its folder) go wrong on bytes that
        // are not UTF-8 in a root it took from the environment. Read as the disk holds it, the
        // path shows both as names that are not UTF-8.
        const juce::File asOnDisk { Platform::nameFromDisk (Platform::pathForDisk (target).c_str()) };
        if (describeNameNotUtf8 (asOnDisk).isNotEmpty())
            return WriteFailureTexts::pathNotUtf8;
        if (target.isDirectory())
            return WriteFailureTexts::folderInPlace;
        if (target.existsAsFile() && Platform::isLocked (target))
            return WriteFailureTexts::lockedFile;

        // The kernel lets root create files in a folder nobody may write to; the folder's lock
        // holds for root as well, as a locked file's does.
        if (Platform::isLockedFolder (target.getParentDirectory()))
            return WriteFailureTexts::lockedFolder;
        return {};
    }

    juce::Result writeThroughTemporary (const juce::File& target, const void* data, size_t numBytes, bool hiddenTemporary, bool replace)
    {
        if (const auto blocked = describeBlockedTarget (target); blocked.isNotEmpty())
            return juce::Result::fail (blocked);

        TemporaryBeside temporary (target, hiddenTemporary);
        const auto failed = [&temporary] { return juce::Result::fail (describeWriteError (temporary.getError())); };
        if (! temporary.isOpen())
            return failed();
        temporary.takeModeOf (target);

        if (! temporary.writeAll (data, numBytes))
            return failed();
        temporary.dateAfter (target);
        if (! temporary.closeFile())
            return failed();

        if (temporary.getSizeOnDisk() != (juce::int64) numBytes)
            return juce::Result::fail ("the disk kept only part of it");

        return temporary.moveOnto (target, replace) ? juce::Result::ok() : failed();
    }
}

juce::Result writeFileAtomically (const juce::File& target, const void* data, size_t numBytes, bool hiddenTemporary)
{
    return writeThroughTemporary (target, data, numBytes, hiddenTemporary, true);
}

juce::Result writeNewFileAtomically (const juce::File& target, const void* data, size_t numBytes)
{
    return writeThroughTemporary (target, data, numBytes, true, false);
}

juce::Result writePresetXmlAtomically (const juce::File& target, const juce::XmlElement& document)
{
    if (const auto blocked = describeBlockedTarget (target); blocked.isNotEmpty())
        return juce::Result::fail (blocked);

    const auto block = encodePresetContainer (document);
    return writeFileAtomically (target, block.getData(), block.getSize());
}
}
