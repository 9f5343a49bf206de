#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>
#include <vector>

/** What the browser's lists are made of, read in one walk over the bank: every folder below
    the root, the preset files of each folder in list order (the Default first, then natural
    order), and the bank's fingerprint from the same walk. Hidden names (starting with '.') and
    symbolic links are left out, as the index leaves them out. Message thread (any thread for
    read). */
struct BankListing
{
    /** Full paths of the folders below the root, in the order the walk met them. */
    juce::StringArray folders;
    /** Folder full path (no trailing separator) to the names of its preset files, ordered. */
    std::unordered_map<juce::String, std::vector<juce::String>> presetNames;
    juce::int64 fingerprint = 0;
    /** The root holds at least one entry that is neither hidden nor a link. */
    bool rootHasEntries = false;

    /** Empty (fingerprint 0) when root is not an existing folder. */
    static BankListing read (const juce::File& root);

    /** A preset file as the lists and the index show it (storage::isListedPresetFileName). */
    static bool isListedPresetName (const juce::String& fileName);

    /** Natural order of names or relative paths, folder by folder (digit runs by value,
        ignoring case); names that differ only in case (two files on this disk) keep a fixed
        order. */
    static bool naturalLess (const juce::String& a, const juce::String& b);

    /** Natural order, the Default moved to the front. */
    static void orderPresetNames (std::vector<juce::String>& names);

    /** The ordered preset files of one folder, or none. */
    juce::Array<juce::File> getPresets (const juce::File& folder) const;
};
