#include "core/storage/StoreLock.h"

#include "core/storage/BankFolder.h"
#include "core/storage/GlobalSettings.h"
#include "platform/DiskNames.h"

#include <array>

namespace storage
{
namespace
{
    /** How deep this thread is inside each store's turn, and whether the outermost turn found
        the store busy: an operation that calls another one of its store must not wait for the
        lock it holds itself (a second flock on the same folder conflicts with the first, also
        in one thread), nor wait a second time for a store it already found busy. */
    struct Turn
    {
        int depth = 0;
        bool busy = false;
    };
    thread_local std::array<Turn, 2> turns {};

    juce::File getLockFolder (StoreLock::Store store)
    {
        if (store == StoreLock::Store::bank)
            return getBankRoot();

        // The settings folder appears with the first save; the lock must hold from the first.
        // One whose path is not UTF-8 takes no save, and juce::File would make it at another
        // spelling of the path.
        const auto folder = getGlobalSettingsFile().getParentDirectory();
        if (folder != juce::File() && ! Platform::hasNonUtf8Bytes (folder.getFullPathName()))
            folder.createDirectory();
        return folder;
    }
}

StoreLock::StoreLock (Store storeToLock)
    : StoreLock (storeToLock, waitMs)
{
}

StoreLock::StoreLock (Store storeToLock, int waitForOthersMs)
    : store (storeToLock)
{
    auto& turn = turns[(size_t) store];
    if (turn.depth == 0)
    {
        lock.emplace (getLockFolder (store), waitForOthersMs);
        turn.busy = lock->isBusy();
    }
    busy = turn.busy;
    ++turn.depth;
}

StoreLock::~StoreLock()
{
    --turns[(size_t) store].depth;
}

juce::String describeStoreBusy (StoreLock::Store store)
{
    // The settings folder is an ordinary folder of the user's: any program may lock it.
    return store == StoreLock::Store::settings ? "another program holds it locked" : "another Halvessa held the bank";
}

juce::String getBankBusyText()
{
    return "Another Halvessa kept the preset bank busy for " + juce::String (StoreLock::waitMs / 1000)
         + " seconds (its disk may be stalled). Nothing was changed; try again.";
}
}
