#pragma once

#include "core/storage/StatusMessage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class PluginProcessor;

/** What the editor window knows of the preset browser: a component it places, shows and hides,
    and the few calls and callbacks that connect it to the preset bar and the help bar. The
    preset bank's browser derives from it in place of juce::Component. Message thread. */
class BankBrowserBase : public juce::Component
{
public:
    ~BankBrowserBase() override = default;

    /** Set by the editor: after a load or a save, with the preset's name. */
    std::function<void (const juce::String&)> onPresetLoaded;
    /** Set by the editor: the loaded preset got a new name. */
    std::function<void (const juce::String&)> onPresetRenamed;
    /** Set by the editor: status messages while the browser is hidden go to the help bar. */
    std::function<void (const StatusMessage&)> onMessage;

    /** Name of the preset the browser loaded last. */
    juce::String currentName { "INIT" };

    /** Shows or hides the browser; the editor widens the window around it. */
    virtual void setShown (bool shouldShow) = 0;
    /** Loads the previous (-1) or next (+1) preset. */
    virtual void stepPreset (int delta) = 0;
    /** Hides an open save panel and forgets what it was open for. */
    virtual void closeSavePanel() = 0;
};

/** What the editor window knows of the preset bar above the panel. The bank's bar derives from
    it in place of juce::Component. Message thread. */
class BankBarBase : public juce::Component
{
public:
    ~BankBarBase() override = default;

    /** Set by the editor: an arrow was clicked, -1 left, +1 right. */
    std::function<void (int)> onStep;
    /** Set by the editor: the name box was clicked. */
    std::function<void()> onOpenBrowser;

    /** The name shown, and whether the sound differs from the loaded preset. */
    juce::String presetName { "INIT" };
    bool modified = false;

    /** Store and repaint, only on a change. */
    void setPresetName (const juce::String& name);
    void setModified (bool isModified);
};

/** The preset bank's components for one editor window. Either may be null (a build without the
    bank): the editor then keeps their places empty. */
std::unique_ptr<BankBrowserBase> createBankBrowser (PluginProcessor& processor);
std::unique_ptr<BankBarBase> createBankBar (PluginProcessor& processor, BankBrowserBase* browser);
