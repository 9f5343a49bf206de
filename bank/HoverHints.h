#pragma once

#include "bank/BankIndex.h"
#include "core/storage/PresetSnapshot.h"
#include "core/storage/StatusMessage.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>

/** The one- or two-line hints the browser's description strip shows for what the mouse is
    over, apart from the browser: the texts of its controls and of the save panel's fields, and
    a preset row's own hint (its name, tags and description) read without loading it. */
namespace HoverHints
{
    /** The browser's controls that explain themselves, in the order they are tested. */
    enum class Control
    {
        none,
        folderList,
        presetList,
        newFolderButton,
        saveButton,
        saveAsButton,
        renameButton,
        deleteButton,
        closeButton,
        searchBox,
        tagsButton,
        starButton
    };

    /** What a control's hint depends on besides the control. view: 0 folder, 1 Favorites,
        2 Search. folderListActive: the last click went to the folder list (RENAME and DELETE
        then act on the folder). */
    juce::String getControlHint (Control, int view, bool folderListActive);

    /** The save panel's fields. */
    enum class SaveField { none, name, description, tags };

    /** folderPanelOpen: the panel names a new or renamed folder; editingDetails: it edits a
        preset's description and tags. */
    juce::String getSavePanelHint (SaveField, bool folderPanelOpen, bool editingDetails);

    /** What follows the name in a preset row's hint: "  ·  " and the tags, then "  ·  " and
        the description, or "  (no description)". */
    juce::String formatPresetHintTail (const juce::StringArray& tags, const juce::String& description);

    /** The tail of a preset that cannot be read. */
    juce::String getUnreadableTail();

    /** The name, marked as the part that may be shortened, then the tail (the tail alone for
        an empty name). */
    StatusMessage makePresetHint (const juce::String& name, const juce::String& tail);
}

/** Tails of presets the installed index could not describe, by full path, each with the
    file's last-write time when it was read: a file is read again only after it changed. Grows
    by one entry per such preset hovered until the browser re-reads the bank and empties it.
    Message thread. */
class PresetHintCache
{
public:
    using Reader = std::function<bool (const juce::File&, PresetSnapshot&)>;

    /** Reads with readPresetFile unless a reader is given (tests count the reads). */
    explicit PresetHintCache (Reader reader = {});

    /** The hint of a preset row: from the index entry when it has this exact path and was read
        at this time (timeMs, 0 when the file's time cannot be read), else from the cache, else
        from one read of the file. */
    StatusMessage getPresetHint (const juce::File& preset, juce::int64 timeMs, const BankIndex* index);

    void clear() { entries.clear(); }
    size_t size() const noexcept { return entries.size(); }

private:
    struct Entry
    {
        juce::int64 timeMs = 0;
        juce::String tail;
    };

    juce::String getCachedTail (const juce::File& preset, juce::int64 timeMs);

    Reader reader;
    std::map<juce::String, Entry> entries;
};
