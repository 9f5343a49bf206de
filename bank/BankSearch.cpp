/*
 * Answers the preset browser's search over an already built bank index and words the count label
 * and status line from the answer. searchBankIndex walks the index entries in order and applies
 * three filters to each one. It drops entries the browser removed since the index was built, then
 * unstarred entries when only favourites are wanted, then any entry that misses one of the query's
 * words. Each entry that survives is counted, but only the first maxRows paths are kept. The two
 * text functions only read a result or its count afterwards and share no state with the search.
 */
#include "bank/BankSearch.h"

#include "bank/OwnBankChanges.h"
#include "core/storage/SearchText.h"
#include "core/storage/TextRules.h"

#include <unordered_set>

namespace
{
    /** The starred presets as a set of bank-relative paths, so that the star filter costs one
        lookup per entry, not one comparison per star. Exact text: a star is on one file. */
    class StarFilter
    {
    public:
        // The trailing separator makes the prefix test match whole folders only. For a root of
        // /bank the prefix is "/bank/", so "/bankX/a" is never taken as lying inside it.
        explicit StarFilter (const BankSearchQuery& query)
            : rootPrefix (juce::File::addTrailingSeparator (query.bankRoot.getFullPathName()))
        {
            for (const auto& path : query.starredPaths)
                starred.insert (path);
        }

        bool isStarred (const juce::String& fullPath) const
        {
            // Paths outside the root, and the root itself (which would leave an empty relative
            // path), are never starred. "/bank/Pads/Warm" is looked up as "Pads/Warm".
            if (! fullPath.startsWith (rootPrefix) || fullPath.length() == rootPrefix.length())
                return false;
            return starred.count (fullPath.substring (rootPrefix.length())) != 0;
        }

    private:
        juce::String rootPrefix;
        std::unordered_set<juce::String> starred;
    };

    // A logical AND over the query words: the first word that fails ends the test. searchBankIndex
    // never calls this with an empty word list, which would pass every entry.
    bool matchesEveryWord (const BankIndexEntry& entry, const juce::StringArray& words)
    {
        for (const auto& word : words)
            if (! storage::matchesSearchWord (word, entry.searchText, entry.foldedTags))
                return false;
        return true;
    }

    using storage::quoted;
}

BankSearchResult searchBankIndex (const BankIndex* index, const BankSearchQuery& query, const OwnBankChanges* ownChanges)
{
    BankSearchResult result;
    // An empty query gives no rows and a count of zero rather than listing the whole bank.
    if (index == nullptr || query.words.isEmpty())
        return result;

    // The star set is built only when the star filter is on; a null pointer means every entry
    // passes that test.
    const auto stars = query.favouritesOnly ? std::make_unique<StarFilter> (query) : nullptr;
    for (const auto& entry : index->entries)
    {
        // Entries this browser already removed from disk stay in the index until the next pass, so
        // they are skipped here.
        if (ownChanges != nullptr && ownChanges->isRemovedSinceIndex (entry.fullPath))
            continue;
        if (stars != nullptr && ! stars->isStarred (entry.fullPath))
            continue;
        if (! matchesEveryWord (entry, query.words))
            continue;

        // Counting goes on past the row limit. With 812 matches the result holds 500 paths and a
        // matchCount of 812.
        ++result.matchCount;
        if (result.paths.size() < BankSearchLimits::maxRows)
            result.paths.add (entry.fullPath);
    }
    return result;
}

juce::String getSearchCountText (const BankSearchResult& result)
{
    // Rows listed, then matches, for example "500 / 812".
    return juce::String (result.paths.size()) + " / " + juce::String (result.matchCount);
}

juce::String getSearchStatusText (bool inSearchView, const BankIndex* index, const juce::String& boxText,
                                  int matchCount, bool favouritesOnly)
{
    if (! inSearchView)
        return "hover a preset to read what it does. Click loads; double-click loads and closes.";

    const auto query = quoted (boxText.trim());
    // A null index means the first reading pass has not finished, so no count can be given yet.
    if (index == nullptr)
        return "still reading the bank - " + query + " will be answered as soon as the first pass finishes.";

    const auto unread = index->unreadCount;
    // While presets are still unread, a zero count may change, so the message reports progress
    // (for example "still reading 40 of 1200 presets") instead of a final no-match.
    if (matchCount == 0 && unread > 0)
        return "no match yet for " + query + " - still reading " + juce::String (unread) + " of "
               + juce::String ((int) index->entries.size()) + " presets.";

    if (matchCount == 0)
        return "nothing matches " + query + ". Descriptions and tags are searched too; type #tag to search tags only."
               + (favouritesOnly ? " The star is lit, so only favorites were considered." : "");

    // Up to maxRows every match is listed. The wording picks "match" for exactly one and "matches"
    // otherwise, and adds an unread note while reading goes on.
    if (matchCount <= BankSearchLimits::maxRows)
        return juce::String (matchCount) + " match" + (matchCount == 1 ? "" : "es") + " for " + query
               + " - the folder each one lives in is on the right."
               + (unread > 0 ? " Still reading " + juce::String (unread) + " presets." : juce::String());

    // Above maxRows the list is cut, so the user is asked to narrow the query.
    return "showing the first " + juce::String (BankSearchLimits::maxRows) + " of " + juce::String (matchCount)
           + " matches - type another word.";
}
