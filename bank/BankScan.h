#pragma once

#include "bank/BankIndex.h"
#include "core/storage/PresetSnapshot.h"
#include "platform/FolderEntries.h"

#include <functional>

/** The walk over the bank folder behind the index thread, the browser's change detection and
    its folder list. Symbolic links are never followed or counted, and names starting with '.'
    are left out. The walks keep their own list of folders still to visit, so a deep tree costs
    memory, not stack. */
namespace BankScanLimits
{
    /** Preset files read per pass: a huge bank becomes searchable over a few passes instead of
        one long one, and unread files are still found by name and folder meanwhile. */
    constexpr int readBudgetPerPass = 2000;
}

/** What a pass asks of the thread running it. Empty functions: never stop, read with
    readPresetFile. */
struct BankScanHooks
{
    /** Polled before every entry, after every folder and before every file read; once it
        says true the pass gives up and its results are worthless. */
    std::function<bool()> shouldExit;
    /** Reads one preset file into the snapshot; false when it cannot be read. */
    std::function<bool (const juce::File&, PresetSnapshot&)> readPreset;
    /** Told of every entry the fingerprint counts, with the path of the folder it lies in
        (ending in a separator): the browser builds its lists from the same walk. */
    std::function<void (const juce::String& folderPrefix, const Platform::FolderEntry&)> onEntry;
};

/** Fills index with every preset file below root. Entries of previous with the same path and
    time are copied instead of read again; at most readBudgetPerPass files are read, the rest
    are counted in unreadCount. False, index untouched, when root is not an existing folder;
    false too when the hooks asked the pass to stop (index then holds a partial pass). */
bool buildBankIndex (const juce::File& root, const BankScanHooks* hooks, BankIndex& index, const BankIndex* previous);

/** The fingerprint of everything below folder (root gives the bank-relative folder of each
    preset): a wrapping 64-bit sum over every entry of its path's hashCode64 and its time, so
    any file or folder added, removed, renamed or written changes it. When index is given,
    preset files are also added to it, reading from the budget (decremented per read). Returns
    0 when the hooks asked the pass to stop. */
juce::int64 scanBankFolder (const juce::File& root, const juce::File& folder, const BankScanHooks* hooks,
                            BankIndex* index, const BankIndex* previous, int& budget);

/** The bank root's fingerprint alone, on the calling thread (no file is read); 0 when the root
    is not an existing folder. */
juce::int64 computeBankFingerprint();
juce::int64 computeBankFingerprint (const juce::File& root);

/** Appends the full path of every folder below folder, each followed by its own sub-folders,
    in the file system's listing order; the caller sorts them for display. */
void collectBankFolders (const juce::File& folder, juce::StringArray& out);
