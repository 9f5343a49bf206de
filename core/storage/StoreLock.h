#pragma once

#include "platform/FolderLock.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace storage
{
    /** One writer at a time in each of the two shared stores: the preset bank (every save,
        rename, move, delete, new folder, description edit and Default write) and the global
        settings file (favourites, tooltips, labels). A writer checks what is on disk and writes
        while it holds its store's turn, so a second instance (in this host or another) that
        checks after it sees what it wrote: exactly one of two SAVEs of the same preset at the
        same moment goes through, the other is told the file changed on disk.

        The lock is the store's folder itself (Platform::FolderLock): the bank root, the
        settings folder. Nothing is written into either for it. A thread that already holds a
        store's turn takes it again at once. Message thread, and the processor's constructor on
        the host's thread. */
    class StoreLock
    {
    public:
        enum class Store { bank, settings };

        /** Waits at most this long for another writer; a save takes milliseconds, so only a
            writer stuck on a hung disk keeps the turn that long. */
        static constexpr int waitMs = 2000;

        explicit StoreLock (Store store);

        /** Takes the turn only when no other writer holds it now, never waiting: for work that
            can as well be done next time (pruning stars, at every re-read of the bank), which
            must not hold the message thread for the whole wait behind a stalled writer. */
        static constexpr int noWait = 0;

        /** Waits at most waitForOthersMs for another writer (noWait: not at all). */
        StoreLock (Store store, int waitForOthersMs);
        ~StoreLock();

        /** Another writer kept the store for the whole wait (or held it, without a wait):
            nothing may be written. */
        bool isBusy() const noexcept { return busy; }

        StoreLock (const StoreLock&) = delete;
        StoreLock& operator= (const StoreLock&) = delete;

    private:
        Store store;
        std::optional<Platform::FolderLock> lock;
        bool busy = false;
    };

    /** What a bank operation says when another writer kept the bank for the whole wait. */
    juce::String getBankBusyText();

    /** Why a write did not happen when another writer kept the store for the whole wait, as the
        clause after "could not write <a file of the store>:". */
    juce::String describeStoreBusy (StoreLock::Store store);
}
