#include "bank/BankIndex.h"

#include "core/storage/SearchText.h"

#include <algorithm>

namespace
{
    bool pathLess (const BankIndexEntry& a, const BankIndexEntry& b) noexcept
    {
        return compareIndexPaths (a.fullPath, b.fullPath) < 0;
    }

    /** Entries whose path the previous index holds, in its order; the rest sorted. Empty
        known when the previous order no longer agrees with the comparator (the natural
        order follows the host's locale, which a host may change between passes). */
    void splitByPreviousOrder (std::vector<BankIndexEntry>& entries, const BankIndex& previous,
                               std::vector<BankIndexEntry>& known, std::vector<BankIndexEntry>& fresh)
    {
        std::vector<std::pair<int, size_t>> positions;
        positions.reserve (entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const auto found = previous.pathToEntry.find (entries[i].fullPath);
            if (found != previous.pathToEntry.end())
                positions.emplace_back (found->second, i);
            else
                fresh.push_back (std::move (entries[i]));
        }

        std::sort (positions.begin(), positions.end());
        known.reserve (positions.size());
        for (const auto& [position, i] : positions)
            known.push_back (std::move (entries[i]));

        if (! std::is_sorted (known.begin(), known.end(), pathLess))
        {
            fresh.insert (fresh.end(), std::make_move_iterator (known.begin()), std::make_move_iterator (known.end()));
            known.clear();
        }
        std::sort (fresh.begin(), fresh.end(), pathLess);
    }
}

const BankIndexEntry* BankIndex::find (const juce::String& fullPath) const
{
    const auto found = pathToEntry.find (fullPath);
    return found == pathToEntry.end() ? nullptr : &entries[(size_t) found->second];
}

void BankIndex::sortAndMap (const BankIndex* previous)
{
    if (previous == nullptr)
    {
        std::sort (entries.begin(), entries.end(), pathLess);
    }
    else
    {
        // A bank changes little between passes: the entries the last index knew keep its
        // order, so only new paths need sorting, and a merge places them. Comparing whole
        // paths naturally is the dearest step of a pass otherwise.
        std::vector<BankIndexEntry> known, fresh;
        splitByPreviousOrder (entries, *previous, known, fresh);
        entries.clear();
        entries.reserve (known.size() + fresh.size());
        std::merge (std::make_move_iterator (known.begin()), std::make_move_iterator (known.end()),
                    std::make_move_iterator (fresh.begin()), std::make_move_iterator (fresh.end()),
                    std::back_inserter (entries), pathLess);
    }

    pathToEntry.clear();
    pathToEntry.reserve (entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        pathToEntry.emplace (entries[i].fullPath, (int) i);
}

int compareIndexPaths (const juce::String& a, const juce::String& b)
{
    // Both orders read the paths from their start and stand equal wherever the bytes have been
    // the same up to a separator, which is neither a digit nor a space, so no run of either
    // goes across it: from the last such separator on, the rest decides. A chain of folders
    // thousands deep gives every pair of its paths thousands of such characters in common,
    // which the natural order would compare one by one at every comparison of a sort.
    const auto* textA = a.toRawUTF8();
    const auto* textB = b.toRawUTF8();
    const auto shared = storage::findSharedPathStart (textA, textB);
    if (shared.same)
        return 0;
    const auto from = shared.lastSeparator == std::string::npos ? 0 : shared.lastSeparator;

    const juce::String restA (juce::CharPointer_UTF8 (textA + from));
    if (const auto natural = restA.compareNatural (juce::CharPointer_UTF8 (textB + from), false); natural != 0)
        return natural;
    return restA.compare (textB + from);
}
