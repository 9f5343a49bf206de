// The menu behind the menu button and what its items do: the about window, the user guides,
// the value labels, tooltips, theme, the preset folder and the default window size. Files and
// web pages open through the platform layer's opener, which never goes through a shell and
// never runs what it opens.

#include "editor/PluginEditor.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "core/storage/BankFolder.h"
#include "core/storage/PresetFile.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/WriteFailures.h"
#include "editor/EditorMenu.h"
#include "editor/PaletteApplication.h"
#include "editor/ThemePalette.h"
#include "platform/DefaultOpener.h"
#include "platform/FileIdentity.h"
#include "platform/Folders.h"

namespace
{
    // Used when the global settings hold no labels entry, so a fresh install shows the value
    // labels.
    constexpr int labelsOnByDefault = 1;

    /** The body of the missing-guide dialog. */
    class MissingFileNote : public juce::Label
    {
    public:
        // The dialog window takes its size from this content, so the fixed size here sets the
        // dialog's size; the light text is meant for the dark grey background set in
        // showMissingFileWarning.
        MissingFileNote() : juce::Label ({}, "File does not exist!")
        {
            constexpr int widthPixels = 300, heightPixels = 200;
            setSize (widthPixels, heightPixels);
            setJustificationType (juce::Justification::centred);
            setColour (juce::Label::textColourId, juce::Colour (0xfff5f5f5));
        }
    };
}

// Only the menu button opens the menu. Its pages are built from the current labels, tooltip and
// theme settings, so their checked states match what is in force. The callback holds a weak
// reference: if the editor is gone when an item is picked, nothing happens.
void PluginEditor::buttonClicked (juce::Button* button)
{
    if (button != &menuButton)
        return;

    auto pages = EditorMenu::buildPages (areLabelsOn(), storage::getTooltipMode(), storage::getGlobalTheme());
    juce::WeakReference<PluginEditor> weak (this);
    // The point (0, button height) is the button's bottom-left corner, so the menu opens just
    // below the button.
    showInlineMenuPages (menuButton, { 0, menuButton.getHeight() }, std::move (pages), [weak] (int id) {
        if (auto* editor = weak.get())
            editor->handleMenuResult (id);
    });
}

// Ids are tested in order. For a guide entry, pathIndexForMenuId gives an index into
// userGuidePaths; a negative answer means the id is no guide and the tests go on.
void PluginEditor::handleMenuResult (int id)
{
    using namespace EditorMenu;

    if (id == about)
        toggleVersionWindow();
    else if (id == tooltips)
        toggleTooltips();
    else if (id == quickGuides)
        Platform::openWebAddress (UserGuides::quickGuideAddress);
    else if (const auto guide = UserGuides::pathIndexForMenuId (id); guide >= 0)
        openUserGuide (userGuidePaths[(size_t) guide]);
    else if (id == presetFolder)
    {
        // The bank root is opened only when it exists as a folder; otherwise the item does nothing
        // and shows no message.
        const auto root = storage::getBankRoot();
        if (root.isDirectory())
            Platform::openFileOrFolder (root);
    }
    else if (id == defaultSize)
    {
        // A failed write to the default preset file only shows a notice: the session still records
        // the width below, so this instance reopens at it either way.
        if (const auto stored = storage::storeEditorWidthInDefault (EditorSizing::panelWidthForHeight (getLayoutHeight())); stored.failed())
            showSettingNotSaved (storage::describeNotSaved ("The default size", storage::getDefaultPresetFile(), stored.getErrorMessage()));
        {
            const juce::ScopedLock sl (pluginProcessor.stateLock);
            // Written under the state lock, which guards the processor's state tree.
            pluginProcessor.setStateValue (juce::String (panel.getWidth()), StateKeys::width, StateKeys::extraChild);
        }
        pluginProcessor.infoDumpRequest = 1;
    }
    else if (id == themeSandDune || id == themeBlackSand || id == themePreset)
    {
        // Sand Dune is stored as 1, Black Sand as 0 and the preset's own theme as 2. The theme is
        // applied before the save result is checked.
        const auto saved = storage::setGlobalTheme (id == themeSandDune ? 1 : (id == themeBlackSand ? 0 : 2));
        applyTheme();
        pluginProcessor.infoDumpRequest = 1;
        // Like the tooltips, the theme holds in this process either way.
        if (saved.failed())
            showSettingNotSaved (storage::describeThemeNotSaved (saved.getErrorMessage()));
    }
    else if (id == labels)
    {
        const bool labelsOn = ! areLabelsOn();
        const auto saved = storage::editGlobalSettings ([labelsOn] (juce::PropertiesFile& settings)
        {
            settings.setValue (storage::GlobalSettingsKeys::labelsOn, labelsOn ? 1 : 0);
        });

        // The labels show what the file holds, so a switch that could not be saved changes nothing.
        labelsCacheValid = false;
        // With the cache dropped, areLabelsOn reads the settings file again, so the panel follows
        // what was actually stored.
        updateLabelsVisibility();
        repaint();
        if (saved.failed())
            showSettingNotSaved (storage::describeSettingNotSaved (juce::String ("Show Labels: ") + (labelsOn ? "ON" : "OFF"),
                                                                   saved.getErrorMessage()));
    }
}

void PluginEditor::buildUserGuidePaths()
{
    // Built from the Documents folder; menu ids map into this list through pathIndexForMenuId.
    userGuidePaths = UserGuides::buildPaths (Platform::getDocumentsFolder());
}

void PluginEditor::openUserGuide (const juce::String& path)
{
    // Only absolute paths: an empty or relative one would be resolved against the host's
    // working folder. Checked by the path's own bytes, as the opener opens it: a Documents
    // folder named in another encoding holds its guides too.
    if (! juce::File::isAbsolutePath (path) || ! Platform::isRegularFile (juce::File (path)))
    {
        showMissingFileWarning();
        return;
    }
    Platform::openFileOrFolder (juce::File (path));
}

void PluginEditor::showMissingFileWarning()
{
    // When the editor's services supply their own warning, it replaces the built-in dialog.
    if (services.showMissingFileWarning)
    {
        services.showMissingFileWarning();
        return;
    }

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "WARNING";
    options.dialogBackgroundColour = juce::Colour (0xff555555);
    options.useNativeTitleBar = true;
    options.resizable = true;
    options.escapeKeyTriggersCloseButton = true;
    // The dialog owns the note, and launchAsync returns at once; the window deletes itself when it
    // is closed.
    options.content.setOwned (new MissingFileNote());
    options.launchAsync();
}

// The first call reads the global settings file and caches the result until labelsCacheValid is
// cleared. Any stored value other than 0 counts as on.
bool PluginEditor::areLabelsOn()
{
    if (! labelsCacheValid)
    {
        const auto settings = storage::openGlobalSettings();
        labelsOnCache = settings->getIntValue (storage::GlobalSettingsKeys::labelsOn, labelsOnByDefault) != 0;
        labelsCacheValid = true;
    }
    return labelsOnCache;
}

void PluginEditor::updateLabelsVisibility()
{
    panel.updateLabelsVisibility (areLabelsOn());
}

void PluginEditor::stampVersion()
{
    const juce::ScopedLock sl (pluginProcessor.stateLock);
    // Written under the state lock, into the same child of the state tree as the window width.
    pluginProcessor.setStateValue (JucePlugin_VersionString, StateKeys::version, StateKeys::extraChild);
}

void PluginEditor::applyTheme()
{
    // The panel is always re-themed. The bank components are re-themed only while the palette hook
    // is installed; once releaseBankComponents has cleared it, only the panel changes.
    panel.applyTheme();
    if (auto& refresh = paletteRefreshHook())
    {
        refresh();
        applyPaletteToTree (bankBrowser.get());
        applyPaletteToTree (bankBar.get());
    }
}

// The global qualifier reaches the free function that this member's name hides; it also receives
// the browser.
void PluginEditor::applyPaletteToTree (juce::Component* component)
{
    ::applyPaletteToTree (component, bankBrowser.get());
}

//==============================================================================
void PluginEditor::showInlineMenu (juce::Component& origin, juce::Point<int> point,
                                   std::vector<InlineMenu::Item> items, std::function<void (int)> onResult)
{
    // A single list is shown as a menu with one page.
    showInlineMenuPages (origin, point, { std::move (items) }, std::move (onResult));
}

void PluginEditor::showInlineMenuPages (juce::Component& origin, juce::Point<int> point,
                                        std::vector<std::vector<InlineMenu::Item>> pages, std::function<void (int)> onResult)
{
    // A scale of zero or less counts as 1, so the divisions below never divide by zero.
    const auto s = scale > 0.0f ? scale : 1.0f;
    const auto inEditor = getLocalPoint (&origin, point).toFloat();
    // The menu works in unscaled units. At scale 2, the editor point (100, 60) becomes the anchor
    // (50, 30).
    juce::Point<int> anchor { juce::roundToInt (inEditor.x / s), juce::roundToInt (inEditor.y / s) };

    // The transform is set before the menu is shown, so it lays out at the current scale.
    applyMenuTransform();

    // The menu stays above the help strip, clamped to 1 through the design height. Example: a
    // helpStripTop of 540 at scale 1.5 gives 360, and an anchor lower than that is moved up to it.
    const auto bottom = juce::jlimit (1, (int) EditorSizing::designHeight, (int) std::floor (helpStripTop / s));
    anchor.y = std::min (anchor.y, bottom);
    inlineMenu.show (*this, anchor, { 0, 0, juce::roundToInt ((float) getWidth() / s), bottom }, std::move (pages), std::move (onResult));
}

void PluginEditor::applyMenuTransform()
{
    // Same fallback as in showInlineMenuPages.
    const auto s = scale > 0.0f ? scale : 1.0f;
    inlineMenu.setScaleTransform (juce::AffineTransform::scale (s));
}
