#pragma once

#include "core/storage/StatusMessage.h"

#include <juce_core/juce_core.h>

namespace storage
{
    /** Why a file could not be written, in the user's words: each text is the clause that
        follows "could not write <the file>:", in lower case without a full stop, so the caller
        names the file (and, for the settings and theme files, where they are). A folder the
        reason is about is "its folder": the caller has named the file. Short, because a message
        that names a path must still read in three lines of the smallest help bar. */

    /** The reasons a writer finds before it tries: they hold whatever the error would be. */
    namespace WriteFailureTexts
    {
        inline constexpr const char* lockedFile = "it is locked (read-only)";
        inline constexpr const char* lockedFolder = "its folder is locked (read-only)";
        inline constexpr const char* folderInPlace = "a folder has its name";
        inline constexpr const char* noPlace = "no place on disk is known for it";
        inline constexpr const char* pathNotUtf8 = "its path holds a name that is not valid UTF-8";
        inline constexpr const char* linkLeadsNowhere = "it is a link that leads nowhere it can be saved to";
        /** A value JUCE's settings writer would parse and loop on (a starred preset's folder
            named like markup); its reason is found before it tries too. */
        inline constexpr const char* readsAsMarkup = "a name in it reads as markup, which the settings file cannot keep";
    }

    /** From the error a failed system call left (errno): a full disk, a read-only disk, no
        permission, and the rarer ones; anything else with the system's own words. */
    juce::String describeWriteError (int errorNumber);

    /** What the disk shows now about a file a writer failed to write without saying why (JUCE's
        own writer, behind the settings file): a path that is not UTF-8, something not a file in
        its place, a locked file, a folder that is missing or takes no new file, a read-only
        disk, or too little room for numBytes; else a plain refusal. */
    juce::String describeWhyNotWritten (const juce::File& target, juce::int64 numBytes);

    /** The sentence for a setting or list that could not be saved: what, where it is kept (the
        file's path, marked as the message's name) and why. */
    StatusMessage describeNotSaved (const juce::String& what, const juce::File& file, const juce::String& reason);

    /** What keeps a missing folder from being made: the nearest part of its path that exists
        is a file, or a folder that takes no new folder (with its path). */
    juce::String describeWhatBlocksFolder (const juce::File& missing);
}
