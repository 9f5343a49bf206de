#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>
#include <vector>

/** One preset file of the bank as the index thread found it. */
struct BankIndexEntry
{
    juce::String fullPath;
    /** Last-write time in milliseconds since 1970 when the entry was made; 0 when unreadable. */
    juce::int64 modificationTime = 0;
    /** Folded name, folder, description and tags, searched by plain words. */
    juce::String searchText;
    juce::String description;
    juce::StringArray tags;
    /** Each tag folded for search, in the same order. */
    juce::StringArray foldedTags;
    /** The file was read (successfully or not); unread entries are found by name and folder. */
    bool parsed = false;
    /** The read succeeded. */
    bool readable = false;
};

/** Every preset file below the bank root, sorted by natural path order, with the bank's
    fingerprint from the same pass. Built by the index thread, then shared read-only by
    pointer: nothing changes an index once it has been handed on. */
struct BankIndex
{
    std::vector<BankIndexEntry> entries;
    /** Exact full path to its position in entries. */
    std::unordered_map<juce::String, int> pathToEntry;
    /** Entries left unread because a pass reads only so many files. */
    int unreadCount = 0;
    juce::int64 fingerprint = 0;

    /** The entry with exactly this full path, or nullptr. */
    const BankIndexEntry* find (const juce::String& fullPath) const;

    /** Sorts the entries (compareIndexPaths) and rebuilds pathToEntry. Paths the previous
        index (when given) holds keep its order. */
    void sortAndMap (const BankIndex* previous = nullptr);
};

/** Natural order of whole paths (juce::String::compareNatural ignoring case: digit runs by
    value), then plain code-point order for paths it calls equal ("Warm" and "warm" are two
    files on a case-sensitive disk). A strict total order, so sorting names that arrive from
    outside is well defined. Returns <0, 0 or >0. */
int compareIndexPaths (const juce::String& a, const juce::String& b);
