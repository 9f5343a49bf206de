// The editor's side of the preset bar and the browser: their places in the window, the hooks
// the bank paints and hints through, the bar's name and reference values kept in the active A/B
// slot across editor windows, and messages left for the help bar.

#include "editor/PluginEditor.h"

#include "core/Clock.h"
#include "core/PluginProcessor.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/StorageNotices.h"
#include "editor/ChromeNames.h"
#include "editor/HelpTexts.h"
#include "editor/ThemePalette.h"

namespace
{
    /** The editor that installed the palette hook last. */
    PluginEditor* currentEditor = nullptr;

    int activeSlot (const SlotBank& slots) { return juce::jlimit (0, SlotBank::numSlots - 1, slots.current); }
}

void PluginEditor::wireBankComponents()
{
    currentEditor = this;

    juce::WeakReference<PluginEditor> weak (this);
    paletteRefreshHook() = [weak] {
        if (auto* editor = weak.get())
            ThemePalette::current().copyFrom (ThemePalette::forTheme (editor->pluginProcessor.currentTheme));
    };
    paletteRefreshHook()();
    tooltipsEnabledHook() = [] { return storage::getTooltipMode() == storage::tooltipsOn; };

    if (services.makeBankBrowser)
        bankBrowser = services.makeBankBrowser (pluginProcessor);
    if (bankBrowser != nullptr)
        addChildComponent (*bankBrowser);

    if (services.makeBankBar)
        bankBar = services.makeBankBar (pluginProcessor, bankBrowser.get());
    if (bankBar != nullptr)
    {
        addAndMakeVisible (*bankBar);
        bankBar->setName (ChromeNames::preset);
    }

    showInitialPresetName();

    // Each callback holds a plain pointer: the editor owns the bar and the browser, so they
    // never call it once it is gone.
    if (bankBar != nullptr)
    {
        bankBar->onOpenBrowser = [this] {
            if (bankBrowser == nullptr)
                return;
            const bool open = ! bankBrowser->isVisible();
            bankBrowser->setShown (open);
            setBrowserExpanded (open);
        };
        bankBar->onStep = [this] (int delta) {
            if (bankBrowser != nullptr)
                bankBrowser->stepPreset (delta);
        };
    }
    panel.onABSwitch = [this] (int slot) { switchABSlot (slot); };
    if (bankBrowser != nullptr)
    {
        bankBrowser->onPresetLoaded = [this] (const juce::String& name) { presetLoaded (name); };
        bankBrowser->onPresetRenamed = [this] (const juce::String& name) {
            if (bankBar != nullptr)
                bankBar->setPresetName (name);
            bankBrowser->currentName = name;
        };
        bankBrowser->onMessage = [this] (const StatusMessage& text) { showStatusMessage (text); };
    }
}

void PluginEditor::showInitialPresetName()
{
    juce::String name;
    {
        const juce::ScopedLock sl (pluginProcessor.stateLock);
        name = pluginProcessor.slotBank.names[(size_t) activeSlot (pluginProcessor.slotBank)];
        if (name.isEmpty())
            name = pluginProcessor.loadedPresetName;
    }
    if (name.isEmpty())
        return;
    if (bankBar != nullptr)
        bankBar->setPresetName (name);
    if (bankBrowser != nullptr)
        bankBrowser->currentName = name;
}

void PluginEditor::takeReferenceValuesAtOpening()
{
    {
        const juce::ScopedLock sl (pluginProcessor.stateLock);
        const auto& stored = pluginProcessor.slotBank.referenceValues[(size_t) activeSlot (pluginProcessor.slotBank)];
        if (! stored.empty())
            parameterSnapshot = stored;
        else
            takeParameterSnapshot();
        stateGenerationSeen = pluginProcessor.stateGeneration.load();
    }
    checkModified();
}

void PluginEditor::takeParameterSnapshot()
{
    parameterSnapshot = pluginProcessor.captureReferenceValues();
}

void PluginEditor::followStateGeneration()
{
    const auto generation = pluginProcessor.stateGeneration.load();
    if (generation == stateGenerationSeen)
    {
        checkModified();
        return;
    }

    // A session restore, or another editor of this instance, changed the state.
    stateGenerationSeen = generation;
    if (bankBrowser != nullptr)
        bankBrowser->closeSavePanel();
    juce::String name;
    {
        const juce::ScopedLock sl (pluginProcessor.stateLock);
        name = pluginProcessor.loadedPresetName;
    }
    presetLoaded (name);
}

int PluginEditor::getActiveSlot() const
{
    return activeSlot (pluginProcessor.slotBank);
}

void PluginEditor::presetLoaded (const juce::String& name)
{
    // A held message (the description of the preset before, or what its step said) is about
    // the preset that was left: the new one's own description, when it has one, comes next.
    releaseStatusMessage();

    if (bankBar != nullptr)
        bankBar->setPresetName (name);
    if (bankBrowser != nullptr)
        bankBrowser->currentName = name;

    takeParameterSnapshot();
    {
        const juce::ScopedLock sl (pluginProcessor.stateLock);
        pluginProcessor.slotBank.referenceValues[(size_t) getActiveSlot()] = parameterSnapshot;
    }

    // Re-theming repaints and writes the width: after the lock, never under it.
    if (bankBar != nullptr)
        bankBar->setModified (false);
    syncThemeFromState();
}

void PluginEditor::syncThemeFromState()
{
    panel.refreshTimeKnobText();
    storeEditorWidth();
    // As a panel opened now would start: a restored state without a theme entry shows the light
    // theme, whatever the button showed before.
    panel.showStoredTheme();
    applyTheme();
    panel.repaint();
}

void PluginEditor::checkModified()
{
    if (bankBar == nullptr || parameterSnapshot.empty())
        return;

    bool modified = false;
    for (const auto& [id, reference] : parameterSnapshot)
    {
        // Read the way the reference values were taken, so an untouched value compares equal.
        const auto* value = pluginProcessor.parameterState.getRawParameterValue (id);
        if (value == nullptr)
            continue;
        // NaN never equals anything, so a NaN on either side counts as a change.
        if (! (value->load() == reference))
        {
            modified = true;
            break;
        }
    }
    bankBar->setModified (modified);
}

void PluginEditor::switchABSlot (int slot)
{
    auto& slots = pluginProcessor.slotBank;
    if (bankBar == nullptr || slot == slots.current)
    {
        checkModified();
        return;
    }

    {
        const juce::ScopedLock sl (pluginProcessor.stateLock);
        const auto left = (size_t) getActiveSlot();
        slots.names[left] = bankBar->presetName;
        slots.referenceValues[left] = parameterSnapshot;
    }

    // Applying the other slot sets parameters, whose listeners must not run under the lock.
    const auto result = (slot == 0 || slot == 1) ? slots.switchTo (slot) : 0;

    constexpr int storedStateApplied = 2; // SlotBank::switchTo's answer when the target was filled
    if (result == storedStateApplied)
    {
        juce::String name;
        {
            const juce::ScopedLock sl (pluginProcessor.stateLock);
            const auto target = (size_t) getActiveSlot();
            name = slots.names[target];
            parameterSnapshot = slots.referenceValues[target];
        }
        bankBar->setPresetName (name);
        if (bankBrowser != nullptr)
            bankBrowser->currentName = name;
    }

    checkModified();
}

void PluginEditor::showPendingMessage()
{
    StatusMessage message;
    {
        const juce::ScopedLock sl (pluginProcessor.stateLock);
        message = pluginProcessor.pendingMessage;
        pluginProcessor.pendingMessage.clear();
    }
    // Held like any status message: the next hover tick would otherwise replace it at once.
    if (message.isNotEmpty() && ! statusHold.contains (Clock::getMillisecondCounter()))
        showStatusMessage (message);
}

void PluginEditor::showStorageNotice()
{
    // Taken only where it is seen: the help bar shows nothing while tooltips are off.
    const bool browserShows = bankBrowser != nullptr && bankBrowser->isVisible();
    if (browserShows || ! storage::Notices::isPending() || storage::getTooltipMode() != storage::tooltipsOn
        || statusHold.contains (Clock::getMillisecondCounter()))
        return;

    const auto notice = storage::Notices::take();
    if (notice.isNotEmpty())
        showStatusMessage (notice);
}

void PluginEditor::releaseBankComponents()
{
    if (currentEditor == this)
    {
        paletteRefreshHook() = nullptr;
        currentEditor = nullptr;
    }

    if (bankBar == nullptr)
        return;
    const juce::ScopedLock sl (pluginProcessor.stateLock);
    auto& slots = pluginProcessor.slotBank;
    const auto slot = (size_t) activeSlot (slots);
    slots.names[slot] = bankBar->presetName;
    slots.referenceValues[slot] = parameterSnapshot;
}
