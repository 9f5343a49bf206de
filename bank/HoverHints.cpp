/*
 * Provides the status-line hints. Fixed texts describe each control and each field of the save
 * panel. A preset's hint is its shown name followed by a tail of tags and description.
 * PresetHintCache takes that tail from the bank index when the index entry was parsed at the
 * file's current modification time. Otherwise it reads the file through its reader and keeps the
 * tail per full path, together with the time it was read for.
 */
#include "bank/HoverHints.h"

#include "core/storage/BankFolder.h"
#include "core/storage/PresetFile.h"
#include "core/storage/TextRules.h"

namespace HoverHints
{
namespace
{
    const juce::String separator { juce::CharPointer_UTF8 ("  \xc2\xb7  ") };   // "  ·  "
}

juce::String getControlHint (Control control, int view, bool folderListActive)
{
    // These numbers match the favourites and search values of the browser's view. Any other view,
    // such as 0 for a folder, gets the folder-view preset-list text.
    constexpr int favouritesView = 1, searchView = 2;

    switch (control)
    {
        case Control::folderList:
            return "Click a folder to show its presets. Drag a preset onto a folder to move it. Right-click to add, rename, or delete.";
        case Control::presetList:
            if (view == favouritesView)
                return "Starred presets from across the bank. Click a preset's star to unstar it.";
            if (view == searchView)
                return "Presets matching every word you typed. Click to load; double-click to load and close.";
            return "Click to load; double-click to load and close. Click the star to add a favorite. Right-click for more.";
        case Control::newFolderButton:
            return "Creates a folder inside the selected folder.";
        case Control::saveButton:
            return "Overwrites the preset you loaded, in its own folder, keeping its name and description. Nothing loaded? Use SAVE AS.";
        case Control::saveAsButton:
            return "Names a new preset.";
        case Control::renameButton:
            // The text follows whichever list was clicked last, since that is the list the button
            // acts on.
            if (folderListActive)
                return "Renames the FOLDER highlighted on the left, because that is what you clicked last. The presets inside keep their own names untouched.";
            return "Renames the selected preset and re-edits its description. Click a folder on the left first if you mean to rename the folder.";
        case Control::deleteButton:
            return folderListActive ? "Moves the selected folder and everything in it to the Trash."
                                    : "Moves the selected preset to the Trash.";
        case Control::closeButton:
            return "Closes the browser. Nothing is saved or discarded by closing.";
        case Control::searchBox:
            return "Search names, folders, descriptions, and tags. Start a word with # to search tags only.";
        case Control::tagsButton:
            return "Add or remove tags for this preset. Choose New tag... to create one.";
        case Control::starButton:
            return "While lit, search results are restricted to favorites. It stacks with the search box; nothing else does.";
        // none, and any value not handled here, ends in the empty string below.
        case Control::none:
            break;
    }
    return {};
}

juce::String getSavePanelHint (SaveField field, bool folderPanelOpen, bool editingDetails)
{
    using namespace storage::TextLimits;

    switch (field)
    {
        case SaveField::name:
            // An open folder panel wins over editing details.
            if (folderPanelOpen)
                return "The folder is created inside whichever folder is selected on the left.";
            if (editingDetails)
                return "Edit the description and tags here. Use Rename to change the name.";
            return "The name of the new preset. It is also its file name.";
        case SaveField::description:
            // The limits are read from TextLimits, so the text follows any change to them.
            return "Read in the browser BEFORE loading, and the one field a file manager cannot edit. Up to "
                   + juce::String (maxDescriptionCharacters)
                   + " characters - the strip beneath the lists shows two lines, and the counter beside the label tracks what is left.";
        case SaveField::tags:
            return "Comma separated, up to " + juce::String (maxTags) + " of them and " + juce::String (maxTagCharacters)
                   + " characters each. They travel INSIDE the preset file, so a rename in the file manager or a copied bank keeps them, "
                     "and searching #warm finds every preset tagged warm. Case does not make two tags; the spelling you type first is the one stored.";
        case SaveField::none:
            break;
    }
    return {};
}

// The tail is appended straight after the name, so each part starts with its own spacing. Tags
// "warm" and "pad" with the description "Soft" give separator, "warm, pad", separator, "Soft". No
// tags and no description give "  (no description)".
juce::String formatPresetHintTail (const juce::StringArray& tags, const juce::String& description)
{
    juce::String tail;
    if (! tags.isEmpty())
        tail << separator << tags.joinIntoString (", ");
    if (description.isNotEmpty())
        tail << separator << description;
    else
        tail << "  (no description)";
    return tail;
}

juce::String getUnreadableTail()
{
    return "  (unreadable preset)";
}

StatusMessage makePresetHint (const juce::String& name, const juce::String& tail)
{
    return StatusMessage::ofName (name) + tail;
}
}

//==============================================================================
PresetHintCache::PresetHintCache (Reader readerToUse)
    : reader (std::move (readerToUse))
{
    // An empty reader is replaced by the real file read, so getCachedTail can always call it.
    if (! reader)
        reader = [] (const juce::File& file, PresetSnapshot& out) { return storage::readPresetFile (file, out); };
}

StatusMessage PresetHintCache::getPresetHint (const juce::File& preset, juce::int64 timeMs, const BankIndex* index)
{
    juce::String tail;
    // The lookup is by full path; with no index, every hint falls back to the cache.
    const auto* entry = index != nullptr ? index->find (preset.getFullPathName()) : nullptr;

    // An unread entry, or one read before the file last changed, cannot answer.
    if (entry != nullptr && entry->parsed && entry->modificationTime == timeMs)
        tail = entry->readable ? HoverHints::formatPresetHintTail (entry->tags, entry->description)
                               : HoverHints::getUnreadableTail();
    else
        tail = getCachedTail (preset, timeMs);

    // The shown name goes through StatusMessage::ofName before the tail is appended.
    return HoverHints::makePresetHint (storage::getShownPresetName (preset), tail);
}

juce::String PresetHintCache::getCachedTail (const juce::File& preset, juce::int64 timeMs)
{
    const auto key = preset.getFullPathName();
    if (const auto found = entries.find (key); found != entries.end() && found->second.timeMs == timeMs)
        return found->second.tail;

    PresetSnapshot snapshot;
    // A failed read is cached as the unreadable tail, so that file is not read again until its
    // time changes.
    const auto tail = reader (preset, snapshot) ? HoverHints::formatPresetHintTail (snapshot.tags, snapshot.description)
                                                : HoverHints::getUnreadableTail();
    entries[key] = { timeMs, tail };
    return tail;
}
