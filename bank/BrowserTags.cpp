#include "bank/VXBankBrowser.h"

#include "bank/BankTags.h"
#include "bank/StepRules.h"
#include "bank/TagsMenu.h"
#include "core/PluginProcessor.h"
#include "core/storage/BankFolder.h"
#include "core/storage/PresetFile.h"
#include "editor/PluginEditor.h"

// The tags menu: the TAGS button opens it for the selected preset, the preset menu's "Tags"
// item for the clicked one. Ticking or unticking a tag writes the preset file at once.

TagsMenu::Menu VXBankBrowser::buildTagsMenuItems (const juce::File& preset) const
{
    PresetSnapshot snapshot;
    const bool readable = storage::readPresetFile (preset, snapshot);
    // The bank's table is counted afresh for every menu: it is one walk over the index.
    return TagsMenu::build (storage::getShownPresetName (preset), readable ? &snapshot.tags : nullptr,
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

    if (const auto written = storage::updatePresetNoteAndTags (preset, snapshot.description, change.tags); written.failed())
    {
        setStatus (TagsMenu::describeWriteFailure (storage::getShownPresetName (preset), written.getErrorMessage()));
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
    if (loadedPath.getFullPathName() == preset.getFullPathName())
        processor->setLoadedPreset (loadedPath, loadedName);

    // Re-read like after every change the browser makes itself, so that the next index pass
    // does not announce the new file time as a change made outside.
    rescan();
    if (view != folderView)
        refreshViewSoon();
    showPresetDetails (presetList.getSelectedRow());

    setStatus (TagsMenu::describeToggle (tag, change.adding, preset.getFileNameWithoutExtension()));
}

//==============================================================================
void VXBankBrowser::tagsButtonClicked()
{
    const auto row = presetList.getSelectedRow();
    if (! juce::isPositiveAndBelow (row, presetPaths.size()))
    {
        setStatus (TagsMenu::selectPresetFirstText);
        return;
    }

    auto* editor = dynamic_cast<PluginEditor*> (findEditor());
    if (editor == nullptr)
        return;

    const auto preset = presetPaths.getReference (row);
    auto menu = buildTagsMenuItems (preset);
    editor->showInlineMenu (tagsButton, { 0, tagsButton.getHeight() }, std::move (menu.items),
                            makeTagsMenuHandler (preset, menu.tags));
}

void VXBankBrowser::showTagsMenu (const juce::File& preset, const juce::MouseEvent& event)
{
    auto menu = buildTagsMenuItems (preset);
    showInlineMenu (event, std::move (menu.items), makeTagsMenuHandler (preset, menu.tags));
}

std::function<void (int)> VXBankBrowser::makeTagsMenuHandler (const juce::File& preset, const juce::StringArray& tags)
{
    return [browser = juce::Component::SafePointer<VXBankBrowser> (this), preset, tags] (int id)
    {
        if (browser != nullptr)
            browser->applyTagsMenuChoice (preset, tags, id);
    };
}

void VXBankBrowser::applyTagsMenuChoice (const juce::File& preset, const juce::StringArray& tags, int id)
{
    if (id == TagsMenu::detailsPanelId)
    {
        // The panel edits the selected preset: the one the menu was for, wherever it is listed.
        presetList.deselectAllRows();
        if (const auto row = StepRules::indexOfPath (presetPaths, preset.getFullPathName()); row >= 0)
            presetList.selectRow (row);
        openEditDetailsPanel();
        return;
    }

    TagsMenu::Menu chosen;
    chosen.tags = tags;
    const auto tag = TagsMenu::getChosenTag (chosen, id);
    if (tag.isNotEmpty())
        toggleTag (preset, tag);
}
