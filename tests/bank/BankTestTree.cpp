/*
 * Helpers for bank tests that create real files, symbolic links and write times, and list index
 * entries relative to a root. ReadCounter wraps the real preset reader and records each name read,
 * under a lock, from any thread. StalledReads blocks every read on a shared event until it is
 * released. Setup failures abort the process instead of returning an error the test could ignore.
 */
#include "BankTestTree.h"

#include "core/storage/AtomicFileWriter.h"
#include "core/storage/PresetFile.h"
#include "support/StorageTestSupport.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BankTest
{
// Only the description and tags are set on a default snapshot; StorageTest::writePreset writes it.
juce::File writePreset (const juce::File& file, const juce::String& description, const juce::StringArray& tags)
{
    PresetSnapshot snapshot;
    snapshot.description = description;
    snapshot.tags = tags;
    return StorageTest::writePreset (file, snapshot);
}

// Parent folders are created first, so nested paths work on an empty bank.
juce::File writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    if (! file.replaceWithText (text))
        std::abort();
    return file;
}

void setWriteTimeMs (const juce::File& file, juce::int64 ms)
{
    constexpr juce::int64 msPerSecond = 1000, nanosecondsPerMs = 1000000;
    // Splits the milliseconds into seconds and nanoseconds; for example, 1234 ms becomes 1 s and
    // 234000000 ns. The same stamp is used for access and modification, and AT_SYMLINK_NOFOLLOW
    // stamps a link itself, not its target.
    const timespec stamp { (time_t) (ms / msPerSecond), (long) ((ms % msPerSecond) * nanosecondsPerMs) };
    const timespec times[2] { stamp, stamp };
    if (::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, AT_SYMLINK_NOFOLLOW) != 0)
        std::abort();
}

void makeLink (const juce::File& target, const juce::File& link)
{
    if (::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()) != 0)
        std::abort();
}

juce::StringArray relativePaths (const BankIndex& index, const juce::File& root)
{
    juce::StringArray paths;
    for (const auto& entry : index.entries)
        paths.add (juce::File (entry.fullPath).getRelativePathFrom (root));
    return paths;
}

std::function<bool (const juce::File&, PresetSnapshot&)> ReadCounter::reader()
{
    // The lambda captures this, so the counter must outlive every pass that holds the reader. The
    // lock is released before the real read, so a slow read does not block reads() or names().
    return [this] (const juce::File& file, PresetSnapshot& out)
    {
        {
            const juce::ScopedLock hold (lock);
            read.add (file.getFileNameWithoutExtension());
        }
        return storage::readPresetFile (file, out);
    };
}

int ReadCounter::reads() const
{
    const juce::ScopedLock hold (lock);
    return read.size();
}

juce::StringArray ReadCounter::names() const
{
    const juce::ScopedLock hold (lock);
    return read;
}

void ReadCounter::reset()
{
    const juce::ScopedLock hold (lock);
    read.clear();
}

StalledReads::~StalledReads()
{
    // Releasing here keeps blocked readers from waiting forever once the test ends.
    release();
}

std::function<bool (const juce::File&, PresetSnapshot&)> StalledReads::reader() const
{
    // Each reader copies the shared_ptr, so the events stay alive for as long as any copy of the
    // reader exists. The reader signals that it is reading before it waits, which lets
    // waitForARead return while the read is still held.
    return [state = state] (const juce::File& file, PresetSnapshot& out)
    {
        state->reading.signal();
        state->released.wait();
        return storage::readPresetFile (file, out);
    };
}

bool StalledReads::waitForARead (int timeoutMs) const
{
    return state->reading.wait (timeoutMs);
}

void StalledReads::release() const
{
    state->released.signal();
}

// A use_count above 1 means some reader copy still holds the state. The loop polls every 5 ms, so
// a 100 ms timeout gives up after 20 polls.
bool StalledReads::waitUntilReadersAreGone (int timeoutMs) const
{
    constexpr int pollMs = 5;
    for (int waitedMs = 0; state.use_count() > 1; waitedMs += pollMs)
    {
        if (waitedMs >= timeoutMs)
            return false;
        juce::Thread::sleep (pollMs);
    }
    return true;
}
}
