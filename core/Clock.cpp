/*
 * Reads milliseconds from an atomically installed source when one is set, and otherwise from
 * JUCE's counter.
 */
#include "core/Clock.h"

#include <atomic>

namespace Clock
{
namespace
{
    std::atomic<Source> installedSource { nullptr };
}

juce::uint32 getMillisecondCounter() noexcept
{
    // Acquire pairs with the release store in setSource.
    if (auto source = installedSource.load (std::memory_order_acquire))
        return source();
    return juce::Time::getMillisecondCounter();
}

void setSource (Source source) noexcept
{
    installedSource.store (source, std::memory_order_release);
}
}
