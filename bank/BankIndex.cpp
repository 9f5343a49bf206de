#include "bank/BankIndex.h"

#include <algorithm>

const BankIndexEntry* BankIndex::find (const juce::String& fullPath) const
{
    const auto found = pathToEntry.find (fullPath);
    return found == pathToEntry.end() ? nullptr : &entries[(size_t) found->second];
}

void BankIndex::sortAndMap()
{
    std::sort (entries.begin(), entries.end(), [] (const BankIndexEntry& a, const BankIndexEntry& b)
               { return compareIndexPaths (a.fullPath, b.fullPath) < 0; });

    pathToEntry.clear();
    pathToEntry.reserve (entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        pathToEntry.emplace (entries[i].fullPath, (int) i);
}

int compareIndexPaths (const juce::String& a, const juce::String& b) noexcept
{
    if (const auto natural = a.compareNatural (b, false); natural != 0)
        return natural;
    return a.compare (b);
}
