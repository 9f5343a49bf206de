#pragma once

#include "platform/DiskNames.h"

#include <juce_core/juce_core.h>

#include <sys/inotify.h>
#include <unistd.h>

/** Counts the times a file is opened, by anyone, as the kernel reports them (inotify): how often
    the product reads a file, seen from outside it. Opens are reported when they happen, so a
    count taken after a call has returned holds that call's; opens that overlap may count as
    one. Header only, as the support library's sources are listed one by one. */
class FileOpenCounter
{
public:
    explicit FileOpenCounter (const juce::File& file)
        : descriptor (::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC))
    {
        // Closes too: the kernel reports two opens in a row that nobody has read yet as one.
        watching = descriptor >= 0 && ::inotify_add_watch (descriptor, Platform::pathForDisk (file).c_str(), IN_OPEN | IN_CLOSE) >= 0;
    }

    ~FileOpenCounter()
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }

    /** False when the kernel would not watch the file (then every count is -1). */
    bool isWatching() const noexcept { return watching; }

    /** The opens since the counter was made, or since the last count. */
    int takeCount()
    {
        if (! watching)
            return -1;

        int opens = 0;
        alignas (inotify_event) char events[4096];
        for (;;)
        {
            const auto got = ::read (descriptor, events, sizeof (events));
            if (got <= 0)
                return opens;
            for (auto* p = events; p < events + got;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (p);
                opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                p += sizeof (inotify_event) + event->len;
            }
        }
    }

private:
    int descriptor = -1;
    bool watching = false;
    JUCE_DECLARE_NON_COPYABLE (FileOpenCounter)
};
