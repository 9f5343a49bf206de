#pragma once

#include "editor/FramePack.h"

#include <list>
#include <map>
#include <memory>

/** The decoded frames of the packed filmstrips, shared by every editor of the process. A frame
    is decoded the first time it is asked for and kept; once the kept frames pass the byte budget
    the least recently drawn ones go first. A frame that does not decode is remembered as a null
    image, drawn as nothing, and not tried again. Message thread only. */
class FrameCache
{
public:
    /** The process's cache, created on first use and freed with the last holder (the last
        editor closing gives its memory back). */
    static std::shared_ptr<FrameCache> getShared();

    explicit FrameCache (size_t budgetBytes = defaultBudgetBytes) : budget (budgetBytes) {}

    juce::Image getFrame (const FramePack::Reader& pack, int index);

    size_t getBytesInUse() const noexcept { return bytesInUse; }
    int getFramesKept() const noexcept { return (int) entries.size(); }
    int getDecodeCount() const noexcept { return decodeCount; }

    // Holds both needles' usual swing, the IN strip and the knobs several times over (a needle
    // frame is about 216 KiB), so the meters do not decode again while music plays; the whole
    // art decoded would be about 96 MiB.
    static constexpr size_t defaultBudgetBytes = 32 * 1024 * 1024;

private:
    using Key = std::pair<const void*, int>;
    struct Entry
    {
        juce::Image image;
        size_t bytes;
        std::list<Key>::iterator recency;
    };

    void evictBeyondBudget();

    size_t budget;
    size_t bytesInUse = 0;
    int decodeCount = 0;
    std::map<Key, Entry> entries;
    std::list<Key> recentFirst;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameCache)
};
