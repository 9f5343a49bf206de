/*
 * Fills and confirms the SavePanel for two actions. SAVE overwrites the loaded preset under its
 * fixed name; SAVE AS writes a new preset into the selected folder under a typed name.
 * openSavePanel checks the view and the loaded file, resets and fills the panel, and binds
 * okButton to confirmSave. confirmSave checks the name, description and tags. savePreset builds a
 * SaveRequest for BankWrites and, on success, follows up, closes the panel, rescans and reselects.
 * Problems met while the panel is open are shown inside it.
 */
#include "bank/VXBankBrowser.h"

#include "bank/BankColours.h"
#include "bank/BankWrites.h"
#include "core/PluginProcessor.h"
#include "core/storage/AtomicFileWriter.h"
#include "core/storage/ModeTexts.h"
#include "core/storage/PresetFile.h"
#include "core/storage/SavePlanning.h"
#include "core/storage/TextRules.h"
#include "editor/TextFitting.h"

namespace
{
    constexpr const char* plainNameLabel = "NAME";
    constexpr const char* fixedNameLabel = "NAME (fixed - a different name is SAVE AS or RENAME)";
    constexpr const char* nothingLoadedText = "Nothing loaded to overwrite. Use SAVE AS (or load a preset first).";

    // A field takes a description or tags from a file up to ten times what it may save: room
    // enough to pick what to keep of a longer text, little enough to edit at once (a field lays
    // a long word out in a time that grows with the square of its length).
    constexpr int fieldRoomFactor = 10;
    // The longest tag list the rules allow, joined with ", ".
    constexpr int longestTagList = storage::TextLimits::maxTags * (storage::TextLimits::maxTagCharacters + 2);
}

void VXBankBrowser::resetSavePanel()
{
    warningPanel.setVisible (false);
    // Every open-method calls this first, so nothing from a rename or folder panel (read-only
    // name, hidden detail rows, OK handler) carries over.
    closeSavePanel();
    renameFolderPath.clear();
    newFolderParent.clear();

    auto& panel = savePanel;
    panel.nameEditor.setReadOnly (false);
    panel.setNameColour ({});
    panel.nameLabel.setText (plainNameLabel, juce::dontSendNotification);
    panel.setDetailsRowsVisible (true);
    panel.tagsEditor.setText ({}, false);
    panel.updateTagsCount();
    panel.note.clear();
    panel.okButton.onClick = nullptr;
}

void VXBankBrowser::fillNameFromLoadedPreset()
{
    const auto name = storage::getPresetNameFromFile (getLoadedPresetPath());
    savePanel.nameEditor.setText (storage::applyModeSuffix (name, false, 0), false);
}

void VXBankBrowser::fillDetailsFields (const PresetSnapshot& snapshot)
{
    using namespace storage::TextLimits;
    savePanel.descriptionEditor.setText (TextFitting::cutAfter (storage::applyModeSentence (snapshot.description, false, 0),
                                                                fieldRoomFactor * maxDescriptionCharacters), false);
    // Example with assumed limits: if the rules allowed 5 tags of 10 characters, longestTagList
    // would be 5 × 12 = 60, and this field would take up to 600 characters from the file.
    savePanel.tagsEditor.setText (TextFitting::cutAfter (storage::joinTags (snapshot.tags), fieldRoomFactor * longestTagList), false);
    savePanel.updateDescriptionCount();
    savePanel.updateTagsCount();
}

void VXBankBrowser::openSavePanel (bool saveAs)
{
    if (saveAs && view != folderView)
    {
        setStatus ("Pick a folder on the left to save into; " + getViewName()
                   + " is a view, not a folder. SAVE (overwrite the loaded preset) still works from here.");
        return;
    }
    // Only SAVE AS checks the names of the target folder; SAVE writes over the loaded file.
    if (const auto problem = saveAs ? BankWrites::describeNamesNotUtf8 ({ getFolderAt (selectedFolderIndex) }, BankWrites::NotDone::saved)
                                    : StatusMessage();
        problem.isNotEmpty())
    {
        setStatus (problem);
        return;
    }

    // Reset comes after the view and folder checks but before the loaded-file checks, so a failed
    // SAVE leaves the panel closed.
    resetSavePanel();

    const auto loaded = getLoadedPresetPath();
    // SAVE needs a loaded path: an empty File means nothing is loaded, and a path whose file is
    // gone gets its own message.
    if (! saveAs && loaded == juce::File())
    {
        setStatus (nothingLoadedText);
        return;
    }
    if (! saveAs && ! loaded.existsAsFile())
    {
        setStatus (storage::describeMissingLoadedPreset (loaded));
        return;
    }

    auto& panel = savePanel;
    panel.setDetailsRowsVisible (true);
    panel.note.clear();

    // For SAVE, the loaded file's description and tags are read into this snapshot. SAVE AS fills
    // the fields from a default PresetSnapshot.
    PresetSnapshot present;
    if (saveAs)
    {
        panel.nameLabel.setText (plainNameLabel, juce::dontSendNotification);
        panel.nameEditor.setText ({}, false);
    }
    else
    {
        panel.nameEditor.setReadOnly (true);
        panel.setNameColour (BankColours::get (BankColours::fixedText));
        panel.nameLabel.setText (fixedNameLabel, juce::dontSendNotification);
        fillNameFromLoadedPreset();
        storage::readPresetFile (loaded, present);
    }
    fillDetailsFields (present);

    panel.okButton.onClick = [this, saveAs] { confirmSave (saveAs); };
    // SAVE AS starts in the name field; SAVE starts in the description, since its name is
    // read-only.
    showSavePanel (saveAs ? static_cast<juce::Component&> (panel.nameEditor) : panel.descriptionEditor);
}

bool VXBankBrowser::checkDescription (const juce::String& text)
{
    // Each field is checked alone by passing empty text for the other.
    const auto problem = BankWrites::checkDescriptionAndTags (text, {});
    if (problem.isNotEmpty())
        showPanelProblem (problem);
    return problem.isEmpty();
}

bool VXBankBrowser::checkTags (const juce::String& text)
{
    const auto problem = BankWrites::checkDescriptionAndTags ({}, text);
    if (problem.isNotEmpty())
        showPanelProblem (problem);
    return problem.isEmpty();
}

void VXBankBrowser::confirmSave (bool saveAs)
{
    // SAVE takes the name from the loaded path at click time, not from the editor. If that path
    // has been cleared since the panel opened, the name is empty and the branch below handles it.
    const auto name = saveAs ? savePanel.nameEditor.getText().trim()
                             : storage::getPresetNameFromFile (getLoadedPresetPath());

    const auto nameProblem = saveAs ? storage::validatePresetName (name) : juce::String();
    if (nameProblem.isNotEmpty())
    {
        showPanelProblem (storage::capitaliseFirst (nameProblem));
        return;
    }

    if (name.isEmpty())
    {
        // Closed first: the message goes to the strip, which shows once the panel is gone.
        closeSavePanel();
        setStatus ("There is nothing loaded to overwrite any more (the host restored this session's state). Use SAVE AS.");
        return;
    }

    const auto description = savePanel.descriptionEditor.getText();
    const auto tags = savePanel.tagsEditor.getText();
    // The || stops at a bad description: that problem is shown and the tags are not checked.
    if (! checkDescription (description) || ! checkTags (tags))
        return;

    savePreset (name, description, tags, saveAs);
}

void VXBankBrowser::savePreset (const juce::String& name, const juce::String& description, const juce::String& tagsText, bool saveAs)
{
    BankWrites::SaveRequest request;
    request.saveAs = saveAs;
    request.snapshot = processor->captureSnapshot (name, description);
    request.snapshot.tags = storage::splitTags (tagsText);
    // An out-of-range folder index leaves request.folder as a default File.
    if (juce::isPositiveAndBelow (selectedFolderIndex, folderPaths.size()))
        request.folder = folderPaths.getReference (selectedFolderIndex);
    {
        // The file time is read under the processor's stateLock, the same lock toggleTag takes to
        // read the loaded path.
        const juce::ScopedLock lock (processor->stateLock);
        request.loadedFileTimeMs = processor->loadedPresetFileTime;
    }
    request.loadedPath = getLoadedPresetPath();

    const auto outcome = BankWrites::savePreset (request);
    if (! outcome.done)
    {
        showPanelProblem (outcome.status);
        return;
    }

    followUp (outcome);
    currentName = outcome.loadedName;
    closeSavePanel();
    rescan();
    // The outcome may carry no entry; selection is attempted only when it names a file.
    if (outcome.entry != juce::File())
        selectPresetFile (outcome.entry);
    if (onPresetLoaded)
        onPresetLoaded (currentName);
    setStatus (outcome.status);
}
