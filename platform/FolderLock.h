#pragma once

#include <juce_core/juce_core.h>

/** An exclusive advisory lock on a folder, taken on the folder itself (flock on a descriptor of
    the folder), so no lock file ever appears in it or beside it, and none is left behind by a
    writer that crashed: the kernel drops the lock with the descriptor.

    flock rather than a POSIX (fcntl) lock: a flock lock belongs to the open descriptor, so two
    threads of one process that each take it exclude each other exactly as two processes do,
    where a POSIX lock belongs to the process and lets its second thread straight through.
    An open-file-description lock (F_OFD_SETLK) would do the same, but it needs a file opened
    for writing, that is a lock file; a folder opened for reading takes a flock lock.

    Only writers that take the lock wait for each other; a program that ignores it (a file
    manager) is not held back. Any thread. */
namespace Platform
{
    class FolderLock
    {
    public:
        enum class State
        {
            /** This object holds the lock until it is destroyed. */
            held,
            /** Another writer held it for the whole wait: nothing may be changed. */
            busy,
            /** The folder cannot be opened (missing, not a folder, unreadable) or its file system
                keeps no locks (NFS keeps none on a folder): the caller goes on unlocked, as
                every writer did before there was a lock, since no other writer can hold it
                either. */
            unavailable
        };

        /** Takes the lock, waiting at most timeoutMs for a writer that holds it (real time, not
            a test's clock: a frozen clock must not turn a short wait into a hang). */
        FolderLock (const juce::File& folder, int timeoutMs);
        ~FolderLock();

        FolderLock (FolderLock&&) = delete;
        FolderLock& operator= (FolderLock&&) = delete;
        FolderLock (const FolderLock&) = delete;
        FolderLock& operator= (const FolderLock&) = delete;

        State getState() const noexcept { return state; }
        bool isBusy() const noexcept { return state == State::busy; }

    private:
        int fd = -1;
        State state = State::unavailable;
    };
}
