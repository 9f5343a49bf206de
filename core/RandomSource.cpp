#include "core/RandomSource.h"

#include <atomic>

namespace RandomSource
{
namespace
{
    std::atomic<Source> installedSource { nullptr };

    juce::Random& threadGenerator() noexcept
    {
        // Each thread draws from its own generator, so the audio thread and the message
        // thread never share state or need a lock.
        thread_local juce::Random generator = []
        {
            juce::Random r;
            r.setSeedRandomly();
            return r;
        }();
        return generator;
    }
}

int nextInt (int range) noexcept
{
    jassert (range > 0);
    if (range <= 0)
        return 0;

    if (auto source = installedSource.load (std::memory_order_acquire))
        return juce::jlimit (0, range - 1, source (range));

    return threadGenerator().nextInt (range);
}

void setSource (Source source) noexcept
{
    installedSource.store (source, std::memory_order_release);
}
}
