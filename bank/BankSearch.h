#pragma once

#include "bank/BankIndex.h"

#include <juce_core/juce_core.h>

class OwnBankChanges;

/** The browser's search over the bank index: every word of the query must match (a plain word
    anywhere in the folded name, folder, description and tags; "#word" inside a tag, a lone "#"
    any tagged preset), optionally only among starred presets. */
namespace BankSearchLimits
{
    /** Rows listed; every match is still counted. */
    constexpr int maxRows = 500;
}

struct BankSearchQuery
{
    /** splitSearchWords of the search box text. */
    juce::StringArray words;
    bool favouritesOnly = false;
    /** Bank-relative paths of the starred presets, compared exactly. */
    juce::StringArray starredPaths;
    /** The root the index was built from, to find entries' bank-relative paths. */
    juce::File bankRoot;
};

struct BankSearchResult
{
    /** Full paths of the first maxRows matches, in index order. */
    juce::StringArray paths;
    /** Every match, also those beyond maxRows. */
    int matchCount = 0;
};

/** Runs the query over the index (nothing when index is null), leaving out what the browser
    removed since the index was built. */
BankSearchResult searchBankIndex (const BankIndex* index, const BankSearchQuery& query, const OwnBankChanges* ownChanges);

/** The count label's text: rows listed " / " matches, e.g. "500 / 812". */
juce::String getSearchCountText (const BankSearchResult& result);

/** The line that explains the search when nothing else is shown. boxText is the search box's
    text as typed; matchCount that of the last search. */
juce::String getSearchStatusText (bool inSearchView, const BankIndex* index, const juce::String& boxText,
                                  int matchCount, bool favouritesOnly);
