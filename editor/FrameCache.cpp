/*
 * Hands out decoded filmstrip frames keyed by the pack's data address and frame index. A miss
 * decodes the frame, counts its bytes and puts it at the front of the recency list. A hit moves it
 * to the front. After each insert the oldest entries are dropped until the total fits the budget.
 * getShared gives every caller the same instance while any holder keeps it alive.
 */
#include "editor/FrameCache.h"

namespace
{
    size_t pixelBytes (const juce::Image& image)
    {
        if (! image.isValid())
            return 0;
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        // Counted as row stride times height, so any row padding counts against the budget too.
        return (size_t) pixels.lineStride * (size_t) image.getHeight();
    }
}

std::shared_ptr<FrameCache> FrameCache::getShared()
{
    JUCE_ASSERT_MESSAGE_THREAD
    static std::weak_ptr<FrameCache> instance;
    auto cache = instance.lock();
    if (cache == nullptr)
    {
        cache = std::make_shared<FrameCache>();
        instance = cache;
    }
    return cache;
}

juce::Image FrameCache::getFrame (const FramePack::Reader& pack, int index)
{
    if (! juce::isPositiveAndBelow (index, pack.getFrameCount()))
        return {};

    // Keyed by the data address, so readers over the same embedded bytes share their frames. A
    // failed decode is stored as a null image costing 0 bytes.
    const Key key { pack.getData(), index };
    if (auto found = entries.find (key); found != entries.end())
    {
        recentFirst.splice (recentFirst.begin(), recentFirst, found->second.recency);
        return found->second.image;
    }

    ++decodeCount;
    auto image = pack.decodeFrame (index);
    const auto bytes = pixelBytes (image);
    recentFirst.push_front (key);
    entries.emplace (key, Entry { image, bytes, recentFirst.begin() });
    bytesInUse += bytes;
    evictBeyondBudget();
    return image;
}

void FrameCache::evictBeyondBudget()
{
    // The frame just decoded stays whatever its size: it is about to be drawn.
    while (bytesInUse > budget && recentFirst.size() > 1)
    {
        // The list and the map always change together, so the list's back always has an entry.
        const auto oldest = entries.find (recentFirst.back());
        bytesInUse -= oldest->second.bytes;
        entries.erase (oldest);
        recentFirst.pop_back();
    }
}
