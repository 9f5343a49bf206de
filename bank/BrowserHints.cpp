#include "bank/VXBankBrowser.h"

#include "editor/HelpTexts.h"
#include "platform/FileTimes.h"

// The description strip's hints: a preset row shows the preset itself (name, tags and
// description) without loading it; the other controls explain themselves while help is on.

namespace
{
    bool helpTextsOn()
    {
        // No editor has installed the switch yet: help counts as on.
        const auto& hook = tooltipsEnabledHook();
        return ! hook || hook();
    }

    bool isUnder (const juce::Component& control, const juce::Component* hit)
    {
        return hit != nullptr && control.isVisible() && (hit == &control || control.isParentOf (hit));
    }
}

HoverHints::Control VXBankBrowser::getControlAt (juce::Point<int> position)
{
    using HoverHints::Control;

    const auto* hit = getComponentAt (position);
    const std::pair<const juce::Component*, Control> controls[] {
        { &folderList, Control::folderList },      { &presetList, Control::presetList },
        { &newFolderButton, Control::newFolderButton }, { &saveButton, Control::saveButton },
        { &saveAsButton, Control::saveAsButton },  { &renameButton, Control::renameButton },
        { &deleteButton, Control::deleteButton },  { &closeButton, Control::closeButton },
        { &searchBox, Control::searchBox },        { &tagsButton, Control::tagsButton },
        { &starButton, Control::starButton },
    };

    for (const auto& [component, control] : controls)
        if (isUnder (*component, hit))
            return control;
    return Control::none;
}

StatusMessage VXBankBrowser::getHoverHintAt (juce::Point<int> position)
{
    if (presetList.getBounds().contains (position))
    {
        const auto row = presetList.getRowAtListPosition (position - presetList.getPosition());
        if (juce::isPositiveAndBelow (row, presetPaths.size()))
        {
            const auto& preset = presetPaths.getReference (row);
            return hintCache.getPresetHint (preset, Platform::getLastWriteTimeMs (preset), index.get());
        }

        // Not a hint but the reason the list is empty; help switched off does not hide it.
        if (view == folderView && selectedFolderUnreadable)
            return unreadableFolderText;
    }

    if (! helpTextsOn())
        return {};
    return HoverHints::getControlHint (getControlAt (position), view, folderListActive);
}

void VXBankBrowser::updateHoverHint()
{
    // Nothing is under the mouse while another window or the editor's menu covers the browser.
    const auto hint = isShowing() && isMouseOver (true) ? getHoverHintAt (getMouseXYRelative()) : StatusMessage();
    if (hint != hoverHint)
    {
        hoverHint = hint;
        repaint();
    }
}

//==============================================================================
juce::String VXBankBrowser::getSavePanelHintAt (juce::Point<int> panelPosition)
{
    using HoverHints::SaveField;

    if (! helpTextsOn())
        return {};

    const auto* hit = savePanel.getComponentAt (panelPosition);
    auto field = SaveField::none;
    if (isUnder (savePanel.nameEditor, hit))
        field = SaveField::name;
    else if (isUnder (savePanel.descriptionEditor, hit))
        field = SaveField::description;
    else if (isUnder (savePanel.tagsEditor, hit))
        field = SaveField::tags;

    return HoverHints::getSavePanelHint (field, folderPanelOpen, editingDetails);
}

void VXBankBrowser::updateSavePanelHint()
{
    const auto hint = savePanel.isShowing() && savePanel.isMouseOver (true)
                          ? getSavePanelHintAt (savePanel.getMouseXYRelative()) : juce::String();
    if (hint != savePanel.hint)
    {
        savePanel.hint = hint;
        savePanel.repaint();
    }
}
