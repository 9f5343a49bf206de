/*
 * Reads an entry's last-write time with stat, links followed, and converts between stat's
 * seconds-and-nanoseconds timespec and whole milliseconds.
 */
#include "platform/FileTimes.h"

#include "platform/DiskNames.h"

#include <sys/stat.h>

namespace Platform
{
juce::int64 getLastWriteTimeMs (const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return 0;

    struct stat info {};
    if (::stat (pathForDisk (path).c_str(), &info) != 0)
        return 0;

    return toMilliseconds (info.st_mtim);
}

namespace
{
    constexpr juce::int64 nanosecondsPerMs = 1000000, msPerSecond = 1000;
}

juce::int64 toMilliseconds (const timespec& time)
{
    // Nanoseconds below a millisecond are dropped: 2 s and 999999999 ns give 2999.
    return (juce::int64) time.tv_sec * msPerSecond + (juce::int64) time.tv_nsec / nanosecondsPerMs;
}

timespec fromMilliseconds (juce::int64 ms)
{
    timespec time {};
    time.tv_sec = (time_t) (ms / msPerSecond);
    // For example 1234 ms gives tv_sec 1 and tv_nsec 234000000.
    time.tv_nsec = (long) ((ms % msPerSecond) * nanosecondsPerMs);
    return time;
}
}
