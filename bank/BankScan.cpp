/*
 * Walks the bank with an explicit list of folders still to visit. For each visible entry it adds a
 * hash of the path plus the write time to the fingerprint, and when an index is given it turns
 * preset files into index entries. buildBankIndex resets the index, runs the walk with a fresh
 * read budget and then sorts against the previous index. The fingerprint functions run the same
 * walk with no index or hooks. collectBankFolders is a separate pre-order walk that gathers folder
 * paths only.
 */
#include "bank/BankScan.h"

#include "core/ParameterIds.h"
#include "core/storage/BankFolder.h"
#include "core/storage/PresetFile.h"
#include "core/storage/SearchText.h"
#include "core/storage/TextRules.h"
#include "platform/FolderEntries.h"
#include "platform/FolderWalk.h"

namespace
{
    bool askedToExit (const BankScanHooks* hooks)
    {
        // A null hooks pointer or an empty function means the pass never stops.
        return hooks != nullptr && hooks->shouldExit && hooks->shouldExit();
    }

    bool readPreset (const BankScanHooks* hooks, const juce::File& file, PresetSnapshot& out)
    {
        // A readPreset hook replaces the storage reader entirely.
        return (hooks != nullptr && hooks->readPreset) ? hooks->readPreset (file, out) : storage::readPresetFile (file, out);
    }

    juce::String childPath (const juce::String& folderPath, const juce::String& name)
    {
        return juce::File::addTrailingSeparator (folderPath) + name;
    }

    /** juce::String::hashCode64 of the folder's path with the separator, continued over a name:
        the hash of the entry's full path without building it (result = 101 * result + code
        point, wrapping). */
    juce::uint64 continuePathHash (juce::uint64 prefixHash, const juce::String& name) noexcept
    {
        constexpr juce::uint64 multiplier = 101;
        auto hash = prefixHash;
        for (auto p = name.getCharPointer(); ! p.isEmpty();)
            hash = multiplier * hash + (juce::uint64) p.getAndAdvance();
        return hash;
    }

    struct PendingFolder
    {
        juce::String fullPath;
        /** Below the root, '/' separated; empty for the root itself. */
        juce::String relativePath;
    };

    /** A new entry for a preset file that has to be read, or cannot be. */
    BankIndexEntry makeEntry (const juce::String& fullPath, juce::int64 timeMs, const juce::String& name,
                              const juce::String& folder, const PresetSnapshot* snapshot)
    {
        BankIndexEntry entry;
        entry.fullPath = fullPath;
        entry.modificationTime = timeMs;
        if (snapshot == nullptr)
        {
            entry.searchText = storage::foldForSearch (name + " " + folder);
            return entry;
        }

        // parsed is set even for a failed or oversized read, because the caller passes an empty
        // snapshot in those cases; readable tells them apart.
        entry.parsed = true;
        entry.description = snapshot->description;
        entry.tags = snapshot->tags;
        for (const auto& tag : entry.tags)
            entry.foldedTags.add (storage::foldForSearch (tag));
        entry.searchText = storage::foldForSearch (name + " " + folder + " " + entry.description + " " + entry.tags.joinIntoString (" "));
        return entry;
    }

    /** Adds one preset file to the index: copied from the previous pass when unchanged, read
        while the budget lasts, else listed by name. False when asked to exit before a read. */
    bool indexPresetFile (const Platform::FolderEntry& item, const juce::String& fullPath, const juce::String& folder,
                          const BankScanHooks* hooks, BankIndex& index, const BankIndex* previous, int& budget)
    {
        const auto name = item.name.dropLastCharacters (ProductInfo::presetExtensionLength);

        if (previous != nullptr)
            if (const auto* old = previous->find (fullPath); old != nullptr && old->parsed && old->modificationTime == item.lastWriteMs)
            {
                index.entries.push_back (*old);
                return true;
            }

        // Oversized files cost no budget and end up parsed but unreadable, so later passes copy
        // them as long as their time is unchanged.
        if (item.sizeBytes > storage::PresetFileLimits::maxFileBytes)
        {
            // The reader would refuse it anyway; no need to spend a read on learning that.
            PresetSnapshot nothing;
            auto entry = makeEntry (fullPath, item.lastWriteMs, name, folder, &nothing);
            entry.readable = false;
            index.entries.push_back (std::move (entry));
            return true;
        }

        // Once the budget is spent, an entry stays unparsed and is counted. For example, 2500 new
        // presets with a budget of 2000 leave 500 unread; on the next pass the 2000 are copied and
        // the 500 are read.
        if (budget < 1)
        {
            ++index.unreadCount;
            index.entries.push_back (makeEntry (fullPath, item.lastWriteMs, name, folder, nullptr));
            return true;
        }

        // The exit hook is polled only before a real read, after the copy, oversized and
        // over-budget cases have returned.
        if (askedToExit (hooks))
            return false;

        --budget;
        PresetSnapshot snapshot;
        const auto readable = readPreset (hooks, juce::File (fullPath), snapshot);
        // A failed read keeps nothing the reader may have half filled.
        if (! readable)
            snapshot = {};
        auto entry = makeEntry (fullPath, item.lastWriteMs, name, folder, &snapshot);
        entry.readable = readable;
        index.entries.push_back (std::move (entry));
        return true;
    }
}

juce::int64 scanBankFolder (const juce::File& root, const juce::File& folder, const BankScanHooks* hooks,
                            BankIndex* index, const BankIndex* previous, int& budget)
{
    const auto start = folder.getFullPathName();
    const auto rootPath = root.getFullPathName();
    // The relative path is empty for the root and otherwise taken from root; it becomes each
    // preset's searchable folder text.
    std::vector<PendingFolder> pending { { start, start == rootPath ? juce::String() : folder.getRelativePathFrom (root) } };
    std::vector<Platform::FolderEntry> listing;
    Platform::FolderWalk walk;

    // Unsigned: the sum wraps by design, and signed overflow would be undefined.
    juce::uint64 sum = 0;
    while (! pending.empty())
    {
        if (askedToExit (hooks))
            return 0;

        // Popping from the back makes the walk depth-first. The order does not change the
        // fingerprint, because the sum is commutative, and the index is sorted afterwards.
        const auto current = std::move (pending.back());
        pending.pop_back();
        // A folder that cannot be listed is skipped and adds nothing to the fingerprint.
        if (! walk.list (juce::File (current.fullPath), listing))
            continue;

        const auto prefix = juce::File::addTrailingSeparator (current.fullPath);
        // The prefix is hashed once per folder, and every entry in it continues from that value.
        const auto prefixHash = (juce::uint64) prefix.hashCode64();
        for (const auto& item : listing)
        {
            if (askedToExit (hooks))
                return 0;
            // Links and hidden names are skipped before hashing, so they never change the
            // fingerprint or reach onEntry.
            if (item.isLink || item.name.startsWithChar ('.'))
                continue;

            // Folders are summed too, with their own time, so adding, removing or renaming an
            // empty folder still changes the fingerprint.
            sum += continuePathHash (prefixHash, item.name) + (juce::uint64) item.lastWriteMs;
            if (hooks != nullptr && hooks->onEntry)
                hooks->onEntry (prefix, item);

            if (item.isFolder)
            {
                // Relative paths are always joined with '/', whatever the platform separator is.
                pending.push_back ({ prefix + item.name, current.relativePath.isEmpty() ? item.name : current.relativePath + "/" + item.name });
                continue;
            }

            if (index == nullptr || ! item.isRegularFile || ! storage::isListedPresetFileName (item.name))
                continue;

            // False means the hooks asked to exit before a read, so the pass returns 0 like any
            // stopped pass.
            if (! indexPresetFile (item, prefix + item.name, current.relativePath, hooks, *index, previous, budget))
                return 0;
        }
    }

    return (juce::int64) sum;
}

bool buildBankIndex (const juce::File& root, const BankScanHooks* hooks, BankIndex& index, const BankIndex* previous)
{
    if (! root.isDirectory())
        return false;

    // The index is reset only after the root check, so a missing root leaves the caller's index as
    // it was.
    index = {};
    int budget = BankScanLimits::readBudgetPerPass;
    index.fingerprint = scanBankFolder (root, root, hooks, &index, previous, budget);
    // A stopped walk returns 0, but 0 can also be a real sum, so the hook is asked again to tell
    // the two apart.
    if (askedToExit (hooks))
        return false;

    index.sortAndMap (previous);
    return true;
}

juce::int64 computeBankFingerprint (const juce::File& root)
{
    if (! root.isDirectory())
        return 0;
    int noReads = 0;
    // With a null index and no hooks nothing is read, and the budget is never touched.
    return scanBankFolder (root, root, nullptr, nullptr, nullptr, noReads);
}

juce::int64 computeBankFingerprint()
{
    return computeBankFingerprint (storage::getBankRoot());
}

void collectBankFolders (const juce::File& folder, juce::StringArray& out)
{
    // Visited in pre-order: each folder is appended before its own sub-folders, which are
    // pushed in reverse so that they come off the list in listing order.
    std::vector<juce::String> pending { folder.getFullPathName() };
    std::vector<Platform::FolderEntry> listing;
    Platform::FolderWalk walk;
    bool isStart = true;
    while (! pending.empty())
    {
        const auto current = std::move (pending.back());
        pending.pop_back();
        // The starting folder itself is never appended, only the folders below it.
        if (! isStart)
            out.add (current);
        isStart = false;

        if (! walk.list (juce::File (current), listing))
            continue;

        const auto firstChild = pending.size();
        for (const auto& item : listing)
            if (item.isFolder && ! item.name.startsWithChar ('.'))
                pending.push_back (childPath (current, item.name));
        // Only the children just pushed are reversed. Children A, B and C are pushed in that
        // order, reversed to C, B, A, and A comes off first; A's own sub-folders then come off
        // before B.
        std::reverse (pending.begin() + (std::ptrdiff_t) firstChild, pending.end());
    }
}
