#pragma once

#include "bank/BankWrites.h"

/** What the files of the bank's writing operations share; not for use outside them. */
namespace BankWrites::Shared
{
    enum class RenameResult { renamed, targetTaken, failed };

    /** Renames a preset or folder without ever replacing what is at the target; taken when the
        rename failed because something now stands at the target. */
    RenameResult renameEntry (const juce::File& from, const juce::File& to);

    /** The refusal for an entry that is a link, or lies outside the bank. */
    Outcome notInBank (const juce::String& name);

    Outcome refused (const juce::String& status);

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
