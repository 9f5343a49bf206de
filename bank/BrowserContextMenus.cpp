#include "bank/VXBankBrowser.h"

#include "bank/BankEntryCheck.h"
#include "bank/ContextMenus.h"
#include "bank/StepRules.h"
#include "core/storage/BankFolder.h"
#include "editor/PluginEditor.h"
#include "platform/DefaultOpener.h"

// The context menus of the two lists, opened by a right click or a long press. They are the
// editor's in-panel menu, so they scale and theme with the panel; each item only starts an
// operation the browser already has.

namespace
{
    InlineMenu* findInlineMenu (juce::Component& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* menu = dynamic_cast<InlineMenu*> (child))
                return menu;
        return nullptr;
    }
}

//==============================================================================
bool VXBankBrowser::showInlineMenu (const juce::MouseEvent& event, std::vector<InlineMenu::Item> items,
                                    std::function<void (int)> onResult)
{
    auto* editor = dynamic_cast<PluginEditor*> (findEditor());
    if (editor == nullptr)
        return false;

    auto& origin = event.eventComponent != nullptr ? *event.eventComponent : static_cast<juce::Component&> (*this);
    editor->showInlineMenu (origin, event.getPosition(), std::move (items), std::move (onResult));
    return true;
}

juce::Point<int> VXBankBrowser::getMenuAnchor (const juce::MouseEvent& event) const
{
    auto* editor = findEditor();
    auto* menu = editor != nullptr ? findInlineMenu (*editor) : nullptr;
    if (menu == nullptr || event.eventComponent == nullptr)
        return event.getPosition();

    return event.eventComponent->getLocalPoint (editor, menu->getLastTriggerPoint());
}

void VXBankBrowser::revealInFileManager (const juce::File& target)
{
    // Only what lies in the bank is shown; a preset is shown by opening its folder, since the
    // desktop's opener would start whatever application handles the file itself.
    const auto root = storage::getBankRoot();
    juce::File folder;
    if (BankEntryCheck::isPresetFileInBank (target, root))
        folder = target.getParentDirectory();
    else if (BankEntryCheck::isPlaceInBank (target, root))
        folder = target;

    if (folder == juce::File() || ! Platform::openFileOrFolder (folder))
        setStatus ("Could not open that folder.");
}

//==============================================================================
VXBankBrowser::PresetMenuTarget VXBankBrowser::getPresetMenuTarget (int row) const
{
    PresetMenuTarget target;
    target.valid = juce::isPositiveAndBelow (row, presetPaths.size());
    if (target.valid)
        target.file = presetPaths.getReference (row);

    if (view != folderView)
        target.folder = storage::getBankRoot();
    else if (juce::isPositiveAndBelow (selectedFolderIndex, folderPaths.size()))
        target.folder = folderPaths.getReference (selectedFolderIndex);
    return target;
}

std::vector<InlineMenu::Item> VXBankBrowser::buildPresetMenuItems (const PresetMenuTarget& target) const
{
    ContextMenus::PresetMenuContext context;
    context.view = static_cast<ContextMenus::View> (view);
    context.validRow = target.valid;
    context.presetName = storage::getShownPresetName (target.file);
    context.folderName = storage::getShownFolderName (target.folder);
    return ContextMenus::buildPresetMenuItems (context);
}

void VXBankBrowser::showPresetMenu (int row, const juce::MouseEvent& event)
{
    const auto target = getPresetMenuTarget (row);
    // The event is kept against the list, which lives as long as the browser: the row
    // component it came from may be gone by the time a follow-up menu opens from it.
    const auto kept = event.getEventRelativeTo (&presetList);
    showInlineMenu (kept, buildPresetMenuItems (target),
                    [browser = juce::Component::SafePointer<VXBankBrowser> (this), target, kept] (int id)
                    {
                        if (browser != nullptr)
                            browser->handlePresetMenuResult (target, kept, id);
                    });
}

void VXBankBrowser::handlePresetMenuResult (const PresetMenuTarget& target, const juce::MouseEvent& event, int id)
{
    using Id = ContextMenus::PresetItem;

    if (id == Id::revealPreset)
    {
        revealInFileManager (target.valid ? target.file : target.folder);
        return;
    }
    if (id == Id::saveStartupDefault)
    {
        saveStartupDefault();
        return;
    }
    if (id == Id::saveHere)
    {
        if (view == folderView)
            openSavePanel (true);
        return;
    }
    if (! target.valid)
        return;

    switch (id)
    {
        case Id::loadPreset:
        {
            // The lists may have changed while the menu was open. Only that exact file is
            // loaded: a name in another case is another preset on this disk.
            const auto row = StepRules::indexOfPath (presetPaths, target.file.getFullPathName());
            if (row < 0)
                setStatus (describeLoadFailure (target.file, "nothing loaded"));
            else
                loadPresetAtRow (row, true);
            break;
        }
        case Id::renamePreset: openRenamePanel(); break;
        case Id::editDetails: openEditDetailsPanel(); break;
        case Id::deletePreset: deleteClicked(); break;
        case Id::tags: showTagsMenu (target.file, event.withNewPosition (getMenuAnchor (event))); break;
        default: break;
    }
}

//==============================================================================
std::vector<InlineMenu::Item> VXBankBrowser::buildFolderMenuItems (int row, juce::File& folder) const
{
    if (row == favouritesRow || row == searchRow)
        return ContextMenus::buildViewRowMenuItems (row == favouritesRow);

    // The root is not a folder that can be renamed or deleted.
    const auto folderIndex = row - firstFolderRow;
    const bool valid = folderIndex >= 1 && folderIndex < folderPaths.size();
    folder = valid ? folderPaths.getReference (folderIndex) : juce::File();

    int presets = 0, others = 0;
    if (valid)
        storage::countFolderContents (folder, presets, others);
    return ContextMenus::buildFolderMenuItems (valid, storage::getShownFolderName (folder), presets);
}

void VXBankBrowser::showFolderMenu (int row, const juce::MouseEvent& event)
{
    juce::File folder;
    auto items = buildFolderMenuItems (row, folder);
    const bool viewRow = row == favouritesRow || row == searchRow;
    showInlineMenu (event, std::move (items),
                    [browser = juce::Component::SafePointer<VXBankBrowser> (this), folder, viewRow] (int id)
                    {
                        if (browser != nullptr)
                            browser->handleFolderMenuResult (folder, viewRow, id);
                    });
}

void VXBankBrowser::handleFolderMenuResult (const juce::File& folder, bool viewRow, int id)
{
    using Id = ContextMenus::FolderItem;
    const bool valid = folder != juce::File();

    if (id == Id::revealFolder)
        revealInFileManager (valid ? folder : storage::getBankRoot());
    else if (viewRow)
        return;
    else if (id == Id::newFolder)
        openNewFolderPanel();
    else if (id == Id::renameFolder && valid)
        openRenameFolderPanel (folder);
    else if (id == Id::deleteFolder && valid)
        confirmDeleteFolder (folder);
}
