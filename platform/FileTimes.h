#pragma once

#include <juce_core/juce_core.h>

#include <ctime>

/** File times with millisecond resolution. JUCE reports whole seconds, which cannot tell two
    saves in the same second apart; stat's nanosecond field can. */
namespace Platform
{
    /** Last-write time of the entry in milliseconds since 1970-01-01 UTC, or 0 when it cannot be
        read (missing file, empty path, no permission on the folder). 0 means "not known" to
        every caller. Links are followed, as a save through a link changes the target. */
    juce::int64 getLastWriteTimeMs (const juce::File& file);

    /** A time as stat reports it (st_mtim), in whole milliseconds, and back as futimens takes it. */
    juce::int64 toMilliseconds (const timespec& time);
    timespec fromMilliseconds (juce::int64 ms);
}
