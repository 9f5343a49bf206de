/*
 * Gathers every tag in the index into one table row per folded form, counting each occurrence and
 * keeping the written form met first, then orders the rows by use.
 */
#include "bank/BankTags.h"

#include <algorithm>
#include <unordered_map>

std::vector<BankTag> collectBankTags (const BankIndex* index)
{
    std::vector<BankTag> table;
    if (index == nullptr)
        return table;

    // Maps each folded form to its row in the table. emplace inserts only the first time a form is
    // met, so later tags that fold alike add to that row's count and keep the first display form.
    std::unordered_map<juce::String, size_t> rowOfFolded;
    for (const auto& entry : index->entries)
    {
        jassert (entry.foldedTags.size() == entry.tags.size());
        for (int i = 0; i < entry.tags.size(); ++i)
        {
            const auto& folded = entry.foldedTags[i];
            // Tags whose folded form is empty get no row.
            if (folded.isEmpty())
                continue;
            const auto [found, isNew] = rowOfFolded.emplace (folded, table.size());
            if (isNew)
                table.push_back ({ folded, entry.tags[i], 0 });
            ++table[found->second].count;
        }
    }

    // Ties in count are ordered case-insensitively by folded form, then by exact comparison. The
    // final step makes the order total, so equal counts always come out in the same order.
    std::sort (table.begin(), table.end(), [] (const BankTag& a, const BankTag& b)
    {
        if (a.count != b.count)
            return a.count > b.count;
        if (const auto c = a.folded.compareIgnoreCase (b.folded); c != 0)
            return c < 0;
        return a.folded.compare (b.folded) < 0;
    });
    return table;
}
