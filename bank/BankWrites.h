#pragma once

#include "core/storage/PresetSnapshot.h"
#include "core/storage/TextRules.h"
#include "core/storage/StatusMessage.h"

#include <juce_core/juce_core.h>

#include <functional>

class ParameterRangeLookup;

/** The bank's writing operations without any window: save, rename, new folder, delete to the
    Trash, move, description and tags, the startup Default. Each takes the places and texts the
    browser gathered, does the file work through the storage layer, and answers with what the
    status line says and what the browser must follow up (the loaded-preset record, the lists,
    the record of its own changes). Nothing here is ever erased or written outside the bank;
    renames and moves never replace. Message thread. */
namespace BankWrites
{
    /** What one operation did. */
    struct Outcome
    {
        /** It went through: the bank changed (the panel closes, the lists are re-read). */
        bool done = false;
        /** The status line; empty only for a folder renamed to its own name. */
        StatusMessage status;
        /** The saved, renamed, moved or created preset or folder, to select afterwards. */
        juce::File entry;
        /** A preset or folder that left its place, or was found gone: the browser notes it so
            the next index pass does not announce it as a change made outside. */
        juce::File removedFile, removedFolder;
        /** The loaded-preset record moves here, under loadedName (empty: unchanged). */
        juce::File loadedNowAt;
        juce::String loadedName;
        /** The loaded preset went to the Trash: every preset bar shows it deleted at once. */
        bool loadedTrashed = false;
        /** The lists must be re-read although nothing was done (something was found gone). */
        bool rescan = false;
    };

    /** A name in the bank's quotes, marked as the part of a status line that may be shortened. */
    inline StatusMessage quoted (const juce::String& name) { return StatusMessage::ofQuotedName (name); }

    /** The bank root's Default itself (this exact entry; "default" beside it is another preset). */
    bool isStartupDefault (const juce::File& file);

    /** The description and tags rules, capitalised for the status line; empty when both pass. */
    juce::String checkDescriptionAndTags (const juce::String& description, const juce::String& tagsText);

    /** What an operation refused left undone, as its status says it. */
    enum class NotDone { saved, created, renamed, deleted, moved, written };

    /** Why nothing can be done through these entries when one of them holds a name that is not
        UTF-8 (storage::describeNameNotUtf8), followed by what was not done; empty when none
        does. Every operation here asks it first, since juce::File would name other bytes than
        that entry's; the browser asks it too before it opens a panel or a question. */
    StatusMessage describeNamesNotUtf8 (std::initializer_list<juce::File> entries, NotDone notDone);

    //==============================================================================
    // Save and Save As (BankWritesSave.cpp)

    /** Why a folder of the bank shows no presets when this process may not list it (no read
        or no search permission). */
    inline constexpr const char* unreadableFolderText =
        "No permission to read this folder, so its presets cannot be listed. Allow reading it in the file manager.";

    /** Why SAVE AS into such a folder saves nothing; the answer goes on with the folder's own
        reason (unreadableFolderText), so the user knows both what failed and what to change. */
    inline constexpr const char* notSavedIntoUnlistableFolderText =
        "Nothing was saved: a preset saved here could not be listed, loaded or stepped to.";

    struct SaveRequest
    {
        juce::File loadedPath;
        juce::int64 loadedFileTimeMs = 0;
        /** The folder SAVE AS writes into (empty when none is selected). */
        juce::File folder;
        bool saveAs = false;
        /** Name, description, tags and values as captured. */
        PresetSnapshot snapshot;
    };

    /** Plans and writes the preset; a SAVE under a new name writes into the old file first and
        then renames it. A refusal or a failed write changes nothing (done false). */
    Outcome savePreset (const SaveRequest&);

    //==============================================================================
    // Rename and new folder (BankWritesRename.cpp)

    /** What RENAME read when it opened: the panel works from this, not from the file as it is
        when confirmed, which must not have changed in between. */
    struct RenameRecord
    {
        PresetSnapshot snapshot;
        juce::File file;
        juce::String oldName;
        juce::int64 fileTimeMs = 0;
    };

    /** Reads the file as RENAME opens it; false when it cannot be read. */
    bool readRenameRecord (const juce::File& file, RenameRecord& out);

    Outcome renamePreset (const RenameRecord&, const juce::String& newNameText, const juce::String& description,
                          const juce::String& tagsText, const juce::File& loadedPath);

    Outcome renameFolder (const juce::File& folder, const juce::String& nameText, const juce::File& loadedPath);

    Outcome createFolder (const juce::File& parent, const juce::String& nameText);

    //==============================================================================
    // Delete to the Trash (BankWritesDelete.cpp)

    /** The question asked before a folder goes, with its counts; outcome.status holds it. When
        the folder is gone, the outcome says so instead and done and confirm stay false. */
    Outcome askToDeleteFolder (const juce::File& folder, bool& confirm);

    Outcome deletePreset (const juce::File& preset, const juce::File& loadedPath);
    Outcome deleteFolder (const juce::File& folder, const juce::File& loadedPath);

    //==============================================================================
    // Move by drag (BankWritesMove.cpp). destination is the folder of the drop row (empty when
    // the row is no longer in the bank); destinationLabel is its label in the folder list.

    Outcome movePreset (const juce::File& source, const juce::File& destination, const juce::File& loadedPath);
    Outcome moveFolder (const juce::File& source, const juce::File& destination, const juce::String& destinationLabel,
                        const juce::File& loadedPath);

    //==============================================================================
    // Description, tags and the startup Default (BankWritesDetails.cpp)

    Outcome applyDetails (const juce::File& preset, const juce::String& description, const juce::String& tagsText,
                          const juce::File& loadedPath);

    /** Writes the snapshot as the Default, keeping the Default's own tags and non-blank
        description and its stored editor width; values with the given ranges' decimals. */
    Outcome saveStartupDefault (PresetSnapshot snapshot, const ParameterRangeLookup* ranges, const juce::File& loadedPath);

    //==============================================================================
    /** Tests only: runs between the last check of a rename's or move's target and the rename
        itself, where another program could take the name. */
    std::function<void (const juce::File& from, const juce::File& to)>& beforeRenameHook();
}
