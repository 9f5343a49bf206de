#include "bank/VXBankBrowser.h"

#include "core/PluginProcessor.h"

// The pieces every bank operation shares: the warning panel, the scrim behind an open panel,
// showing the SavePanel, and following up what an operation did to the bank.

void VXBankBrowser::showWarning (const juce::String& text, std::function<void()> action)
{
    closeSavePanel();
    warningPanel.resized();
    warningPanel.repaint();

    warningPanel.onAction = [this, action = std::move (action)]
    {
        warningPanel.setVisible (false);
        if (action)
            action();
    };
    warningPanel.onCancel = [this] { warningPanel.setVisible (false); };

    warningPanel.setVisible (true);
    warningPanel.message = text;
    warningPanel.repaint();
    bringToFront (warningPanel);

    // The keys answer the question: a footer button clicked to ask it keeps the focus
    // otherwise, and would take Return as another click on itself.
    if (isShowing())
        grabKeyboardFocus();
}

juce::Component* VXBankBrowser::getOpenPanel()
{
    if (warningPanel.isVisible())
        return &warningPanel;
    if (savePanel.isVisible())
        return &savePanel;
    return nullptr;
}

void VXBankBrowser::renderBackdrop (bool show)
{
    auto* panel = getOpenPanel();
    if (! show || panel == nullptr)
    {
        scrim.setVisible (false);
        scrim.backdrop = {};
        scrim.panelBounds = {};
        return;
    }

    scrim.backdrop = SaveScrim::renderBackdrop (*this, { &savePanel, &warningPanel, &scrim });
    scrim.panelBounds = panel->getBounds();
    scrim.setBounds (getLocalBounds());
    scrim.setVisible (true);
    scrim.toBehind (panel);
    scrim.repaint();
}

void VXBankBrowser::keepScrimBehindOpenPanel()
{
    if (auto* panel = getOpenPanel(); panel != nullptr && scrim.isVisible())
        scrim.toBehind (panel);
}

void VXBankBrowser::bringToFront (juce::Component& panel)
{
    // JUCE tells a child it was brought to the front only when it also takes the focus.
    panel.toFront (false);
    keepScrimBehindOpenPanel();
}

void VXBankBrowser::showSavePanel (juce::Component& focusTarget)
{
    savePanel.setVisible (true);
    bringToFront (savePanel);
    savePanel.repaint();
    if (focusTarget.isShowing())
        focusTarget.grabKeyboardFocus();
}

void VXBankBrowser::followUp (const BankWrites::Outcome& outcome)
{
    if (outcome.loadedNowAt != juce::File())
        processor->setLoadedPreset (outcome.loadedNowAt, outcome.loadedName.isNotEmpty() ? outcome.loadedName
                                                                                       : processor->getLoadedPresetName());
    if (outcome.removedFile != juce::File())
        ownChanges.noteRemovedFile (outcome.removedFile.getFullPathName());
    if (outcome.removedFolder != juce::File())
        ownChanges.noteRemovedFolder (outcome.removedFolder);
}

void VXBankBrowser::showFolder (const juce::File& folder)
{
    const auto folderIndex = findFolderIndex (folder.getFullPathName());
    if (folderIndex < 0)
        return;
    rebuildFolderList (folderIndex);
    selectOnlyRow (folderList, folderIndex + firstFolderRow);
}

void VXBankBrowser::selectLoadedPreset()
{
    const auto loaded = getLoadedPresetPath();
    if (loaded == juce::File() || ! loaded.existsAsFile())
        return;

    if (view == folderView)
        selectFolderOfFile (loaded);
    if (selectPresetFile (loaded))
        rememberNeighbours (presetList.getSelectedRow());
}
