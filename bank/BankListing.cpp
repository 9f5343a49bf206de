/*
 * Builds the browser's folder and preset lists from one walk of the bank, collecting entries
 * through the scan's onEntry hook, so the lists and the fingerprint come from the same pass.
 * Preset names are grouped by folder during the walk, and each group is then sorted naturally with
 * the Default moved to the front.
 */
#include "bank/BankListing.h"

#include "bank/BankScan.h"
#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "core/storage/SearchText.h"
#include "core/storage/TextRules.h"
#include "platform/PathJoin.h"

namespace
{
    bool isDefaultName (const juce::String& fileName)
    {
        // The extension is cut by its length without being checked, and the rest is compared
        // ignoring case.
        return fileName.dropLastCharacters (ProductInfo::presetExtensionLength).equalsIgnoreCase (PluginProcessor::defaultPresetName);
    }
}

bool BankListing::naturalLess (const juce::String& a, const juce::String& b)
{
    const auto order = storage::compareBankPaths (a, b);
    // Names the bank order calls equal (differing only in case) fall back to code-point order, so
    // "Warm" and "warm" always sort the same way.
    return order != 0 ? order < 0 : a.compare (b) < 0;
}

bool BankListing::isListedPresetName (const juce::String& fileName)
{
    return storage::isListedPresetFileName (fileName);
}

void BankListing::orderPresetNames (std::vector<juce::String>& names)
{
    std::sort (names.begin(), names.end(), naturalLess);
    // Index 0 is skipped because a Default already first needs no move. The rotate puts the first
    // Default found at the front and shifts the names before it down one place: [A, B, Default, C]
    // becomes [Default, A, B, C].
    if (names.size() > 1)
        if (const auto d = std::find_if (names.begin() + 1, names.end(), isDefaultName); d != names.end())
            std::rotate (names.begin(), d, d + 1);
}

BankListing BankListing::read (const juce::File& root)
{
    BankListing listing;
    if (! root.isDirectory())
        return listing;

    const auto rootPrefix = juce::File::addTrailingSeparator (root.getFullPathName());
    BankScanHooks hooks;
    hooks.onEntry = [&listing, &rootPrefix] (const juce::String& folderPrefix, const Platform::FolderEntry& entry)
    {
        // Only entries the walk reports count here, so hidden names and links never mark the root
        // as having entries.
        if (! listing.rootHasEntries && folderPrefix == rootPrefix)
            listing.rootHasEntries = true;
        // folderPrefix ends in a separator; dropping that one character gives the key form that
        // getPresets looks up with getFullPathName.
        if (entry.isFolder)
            listing.folders.add (folderPrefix + entry.name);
        else if (entry.isRegularFile && isListedPresetName (entry.name))
            listing.presetNames[folderPrefix.dropLastCharacters (1)].push_back (entry.name);
    };

    int noReads = 0;
    // No index is passed, so no file is read and the budget is never spent; the walk only hashes
    // entries and reports them.
    listing.fingerprint = scanBankFolder (root, root, &hooks, nullptr, nullptr, noReads);

    for (auto& [folder, names] : listing.presetNames)
        orderPresetNames (names);
    return listing;
}

juce::Array<juce::File> BankListing::getPresets (const juce::File& folder) const
{
    juce::Array<juce::File> presets;
    const auto found = presetNames.find (folder.getFullPathName());
    if (found == presetNames.end())
        return presets;

    presets.ensureStorageAllocated ((int) found->second.size());
    for (const auto& name : found->second)
        presets.add (Platform::joinName (folder, name));
    return presets;
}
