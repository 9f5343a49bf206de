#include "platform/FolderLock.h"

#include "platform/DiskNames.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace Platform
{
namespace
{
    // A writer holds the lock for one save (a few milliseconds, a flush included): polling
    // starts fine and backs off so a long wait does not spin.
    constexpr int firstPollMs = 1, longestPollMs = 16;
}

FolderLock::FolderLock (const juce::File& folder, int timeoutMs)
{
    const auto path = pathForDisk (folder);
    if (path.empty())
        return;

    fd = ::open (path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;

    using SteadyClock = std::chrono::steady_clock;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds (std::max (0, timeoutMs));
    int pollMs = firstPollMs;

    for (;;)
    {
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
        {
            state = State::held;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            break; // no locks on this file system

        if (SteadyClock::now() >= deadline)
        {
            state = State::busy;
            break;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (pollMs));
        pollMs = std::min (2 * pollMs, longestPollMs);
    }

    ::close (fd);
    fd = -1;
}

FolderLock::~FolderLock()
{
    if (fd >= 0)
        ::close (fd); // closing the last descriptor of its open file releases the lock
}
}
