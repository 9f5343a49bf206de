#pragma once

#include "platform/DiskNames.h"

#include <juce_core/juce_core.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

/** Another process that holds the writers' lock of a folder (an exclusive flock on the folder
    itself, as the product's stores take it) for the life of the object: another Halvessa stuck
    on a stalled disk, or any program that locks the folder. The child makes only system calls,
    safe after a fork of a process with threads. Header only, as the support library's sources
    are listed one by one. */
class LockHeldElsewhere
{
public:
    explicit LockHeldElsewhere (const juce::File& folder)
    {
        const auto path = Platform::pathForDisk (folder);
        int ready[2];
        if (::pipe (ready) != 0)
            return;

        child = ::fork();
        if (child == 0)
        {
            ::prctl (PR_SET_PDEATHSIG, SIGKILL); // never outlives a test process that crashed
            const int fd = ::open (path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const char state = (fd >= 0 && ::flock (fd, LOCK_EX) == 0) ? 'h' : 'x';
            [[maybe_unused]] const auto written = ::write (ready[1], &state, 1);
            for (;;)
                ::pause();
        }

        ::close (ready[1]);
        char state = 0;
        held = child > 0 && ::read (ready[0], &state, 1) == 1 && state == 'h';
        ::close (ready[0]);
    }

    ~LockHeldElsewhere()
    {
        if (child > 0)
        {
            ::kill (child, SIGKILL);
            ::waitpid (child, nullptr, 0);
        }
    }

    /** The other process holds the lock now. */
    bool isHeld() const noexcept { return held; }

private:
    pid_t child = -1;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (LockHeldElsewhere)
};
