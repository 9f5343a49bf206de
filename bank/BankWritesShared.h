#pragma once

#include "bank/BankWrites.h"
#include "core/storage/StoreLock.h"

/** What the files of the bank's writing operations share; not for use outside them. */
namespace BankWrites::Shared
{
    /** Renames a preset or folder without ever replacing what is at the target. Empty when it
        was renamed; taken when something stands at the target (before the rename, or appearing
        just before it), failed when the rename fails otherwise. */
    StatusMessage renameUnlessTaken (const juce::File& from, const juce::File& to,
                                     const StatusMessage& taken, const StatusMessage& failed);

    /** Moves a preset or folder to the Trash and drops its stars: the outcome says so, with
        starLost appended when the stars could not be saved. */
    Outcome trashEntry (const juce::File& entry, const StatusMessage& failed, const StatusMessage& done,
                        const juce::String& starLost);

    /** The refusal for an entry that is a link, or lies outside the bank. */
    Outcome notInBank (const juce::String& name);

    Outcome refused (const StatusMessage& status);

    /** Held for the whole of one operation, its checks and its writes: another instance's
        operation runs before or after it, never between its check and its write. */
    struct BankTurn : storage::StoreLock
    {
        BankTurn() : StoreLock (Store::bank) {}
    };

    /** The refusal when another writer kept the bank for the whole wait. */
    Outcome bankBusy();

    /** The refusal of a write that failed: when the bank folder itself cannot be created,
        which fails every write alike, that and why; else the operation's own text. */
    Outcome writeFailed (const StatusMessage& status);

    /** "Could not write" the named preset, and why the writer failed. */
    StatusMessage describeWriteFailure (const juce::String& name, const juce::Result& written);

    /** The place a preset can be written to: below the root, reached without links, and
        nothing there but a preset file (a folder there is left to the writer, which refuses). */
    bool isWritablePresetPlace (const juce::File& target);

    /** The file name without its extension. */
    juce::String nameOf (const juce::File& file);

    /** The same preset file: exact path, or one entry under two spellings. */
    bool isSamePreset (const juce::File& a, const juce::File& b);

    /** The loaded path inside a folder that moved from oldFolder to newFolder, or empty when
        the loaded preset was not inside it. */
    juce::File followIntoMovedFolder (const juce::File& loadedPath, const juce::File& oldFolder, const juce::File& newFolder);
}
