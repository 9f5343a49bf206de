#pragma once

#include "bank/BankIndex.h"

#include <vector>

/** One tag of the bank: tags that fold alike count as one. */
struct BankTag
{
    /** foldForSearch of the tag. */
    juce::String folded;
    /** The written form met first in index order. */
    juce::String display;
    /** Occurrences over all read presets. */
    int count = 0;
};

/** Every tag the index's presets carry, most used first, equal counts by folded form
    (ignoring case). Unread presets carry no tags; no index gives an empty table. */
std::vector<BankTag> collectBankTags (const BankIndex* index);
