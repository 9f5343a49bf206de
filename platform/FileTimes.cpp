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

    constexpr juce::int64 nanosecondsPerMs = 1000000, msPerSecond = 1000;
    return (juce::int64) info.st_mtim.tv_sec * msPerSecond + (juce::int64) info.st_mtim.tv_nsec / nanosecondsPerMs;
}
}
