/*
 * Keeps one process-wide notice queue behind a lock. post adds a text unless its key was posted
 * before, and take hands out the oldest one. isPending reads an atomic copy of the queue's size
 * without taking the lock.
 */
#include "core/storage/StorageNotices.h"

#include <atomic>

namespace storage::Notices
{
namespace
{
    struct Queue
    {
        juce::CriticalSection lock;
        // Keys stay after their notice is taken, so each key posts at most once until
        // resetForTests.
        juce::StringArray keysSeen;
        juce::Array<StatusMessage> waiting;
        // Set under the lock after every change, so isPending can poll it without locking.
        std::atomic<int> waitingCount { 0 };
    };

    Queue& getQueue()
    {
        static Queue queue;
        return queue;
    }
}

void post (const juce::String& key, const StatusMessage& text)
{
    auto& queue = getQueue();
    const juce::ScopedLock sl (queue.lock);
    if (queue.keysSeen.contains (key))
        return;
    queue.keysSeen.add (key);
    queue.waiting.add (text);
    queue.waitingCount = queue.waiting.size();
}

bool isPending() noexcept
{
    return getQueue().waitingCount.load() > 0;
}

StatusMessage take()
{
    auto& queue = getQueue();
    const juce::ScopedLock sl (queue.lock);
    if (queue.waiting.isEmpty())
        return {};
    const auto text = queue.waiting.getReference (0);
    queue.waiting.remove (0);
    queue.waitingCount = queue.waiting.size();
    return text;
}

void resetForTests()
{
    auto& queue = getQueue();
    const juce::ScopedLock sl (queue.lock);
    queue.keysSeen.clear();
    queue.waiting.clear();
    queue.waitingCount = 0;
}
}
