#include "bank/VXBankBrowser.h"

#include "bank/BankTags.h"
#include "bank/TagsMenu.h"
#include "core/PluginProcessor.h"
#include "core/storage/PresetFile.h"

// The tags menu: the TAGS button opens it for the selected preset, the preset menu's "Tags"
// item for the clicked one. Ticking or unticking a tag writes the preset file at once.

TagsMenu::Menu VXBankBrowser::buildTagsMenuItems (const juce::File& preset) const
{
    PresetSnapshot snapshot;
    const bool readable = storage::readPresetFile (preset, snapshot);
    // The bank's table is counted afresh for every menu: it is one walk over the index.
    return TagsMenu::build (preset.getFileNameWithoutExtension(), readable ? &snapshot.tags : nullptr,
                            readable ? collectBankTags (index.get()) : std::vector<BankTag>());
}

void VXBankBrowser::toggleTag (const juce::File& preset, const juce::String& tag)
{
    PresetSnapshot snapshot;
    if (! storage::readPresetFile (preset, snapshot))
    {
        setStatus (TagsMenu::unreadablePresetText);
        return;
    }

    const auto change = TagsMenu::toggle (snapshot.tags, tag);
    if (change.error.isNotEmpty())
    {
        setStatus (change.error);
        return;
    }

    if (! storage::updatePresetNoteAndTags (preset, snapshot.description, change.tags))
    {
        setStatus (TagsMenu::writeFailedText);
        return;
    }

    // The loaded preset's record keeps the file's time, which the write just changed: without
    // this, the preset bar would take the tagged file for one changed behind its back.
    juce::File loadedPath;
    juce::String loadedName;
    {
        const juce::ScopedLock lock (processor->stateLock);
        loadedPath = processor->loadedPresetPath;
        loadedName = processor->loadedPresetName;
    }
    if (loadedPath.getFullPathName().equalsIgnoreCase (preset.getFullPathName()))
        processor->setLoadedPreset (loadedPath, loadedName);

    // Re-read like after every change the browser makes itself, so that the next index pass
    // does not announce the new file time as a change made outside.
    rescan();
    if (view != folderView)
        refreshViewSoon();
    showPresetDetails (presetList.getSelectedRow());

    setStatus (TagsMenu::describeToggle (tag, change.adding, preset.getFileNameWithoutExtension()));
}
