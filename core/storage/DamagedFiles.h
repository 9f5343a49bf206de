#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace storage
{
    /** What is done with a settings or theme file that cannot be read: the damaged file is kept
        beside it before anything rewrites it, and what is still readable in it is read. */

    /** Keeps the bytes of a damaged file beside it as "<its name>.damaged-<date>_<time>" and
        returns that copy. A kept copy that already holds the same bytes (the same damage met
        before, in this or another process) is returned instead of making a second one; an
        earlier copy is never overwritten ("-2", "-3" follow a name already taken). An empty
        File when no copy could be written. */
    juce::File keepDamagedCopy (const juce::File& damaged, const juce::MemoryBlock& bytes);

    /** The name and value of every entry of a settings file (an XML property file) that stands
        whole on its own: a file cut off keeps the entries before the cut, a bad byte loses only
        the entry it falls in. Entries that are not plain name-value pairs are left out. */
    std::vector<std::pair<juce::String, juce::String>> readWholeSettingsEntries (const juce::MemoryBlock& bytes);

    /** True when the bytes hold nothing but white space: such a file has nothing to lose. */
    bool holdsNothing (const juce::MemoryBlock& bytes);
}
