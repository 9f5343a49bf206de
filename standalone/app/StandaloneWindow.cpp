/*
 * Adds the lost-device notice above JUCE's standalone content, and its own options menu whose
 * settings item opens AudioSettingsPanel. Each change message from the watch sets the notice's
 * text and visibility, then lays the window out again. The content border is widened at the top by
 * the notice's height, so the content sits below the notice. At most one settings dialog is open;
 * settingsDialog tracks it.
 */
#include "standalone/app/StandaloneWindow.h"

#include "standalone/AudioSettingsPanel.h"

namespace
{
    // Numbering starts at 1 because showMenuAsync reports 0 for a dismissed menu; saveStateItem
    // and the items after it are passed unchanged to handleMenuResult.
    enum MenuItem { audioSettingsItem = 1, saveStateItem, loadStateItem, resetItem };
}

StandaloneWindow::StandaloneWindow (const juce::String& title, juce::PropertySet* settingsToUse)
    : juce::StandaloneFilterWindow (title,
                                    juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                    settingsToUse, false)
{
    // A child of the window itself, as JUCE's Options button is: the content is JUCE's own.
    juce::Component::addChildComponent (notice);
    watch.addChangeListener (this);
    // Shows at once a loss the watch already found when it was built.
    changeListenerCallback (&watch);
}

StandaloneWindow::~StandaloneWindow()
{
    watch.removeChangeListener (this);
    // The dialog's panel follows the watch and the device manager, which go with this window.
    delete settingsDialog.getComponent();
}

juce::BorderSize<int> StandaloneWindow::getContentComponentBorder()
{
    auto border = juce::StandaloneFilterWindow::getContentComponentBorder();
    border.setTop (border.getTop() + getNoticeHeight());
    return border;
}

juce::Rectangle<int> StandaloneWindow::getNoticeArea()
{
    // Uses the base border rather than the widened one, so the notice starts where the content
    // would start without it.
    const auto border = juce::StandaloneFilterWindow::getContentComponentBorder();
    return border.subtractedFrom (getLocalBounds()).withHeight (getNoticeHeight());
}

int StandaloneWindow::getNoticeHeight()
{
    if (! notice.isVisible())
        return 0;
    const auto border = juce::StandaloneFilterWindow::getContentComponentBorder();
    // The width between the side borders, the same width the notice is given in getNoticeArea.
    return notice.getHeightForWidth (getWidth() - border.getLeftAndRight());
}

void StandaloneWindow::resized()
{
    // The base class lays out the content first; the notice is then placed over the strip the
    // widened border left free.
    juce::StandaloneFilterWindow::resized();
    notice.setBounds (getNoticeArea());
}

void StandaloneWindow::changeListenerCallback (juce::ChangeBroadcaster*)
{
    notice.setMessage (watch.getMessage());
    notice.setVisible (watch.isDeviceLost());
    // The window grows by the notice and shrinks back, so the panel keeps its size.
    if (auto* content = getContentComponent())
        childBoundsChanged (content);
    // Places the notice even when the window's size did not change.
    resized();
}

void StandaloneWindow::buttonClicked (juce::Button*)
{
    juce::PopupMenu menu;
    menu.addItem (audioSettingsItem, TRANS ("Audio/MIDI Settings..."));
    menu.addSeparator();
    menu.addItem (saveStateItem, TRANS ("Save current state..."));
    menu.addItem (loadStateItem, TRANS ("Load a saved state..."));
    menu.addSeparator();
    menu.addItem (resetItem, TRANS ("Reset to default state"));

    // The window may be gone by the time the asynchronous menu returns, hence the SafePointer.
    menu.showMenuAsync (juce::PopupMenu::Options(), [safeThis = juce::Component::SafePointer<StandaloneWindow> (this)] (int result) {
        if (safeThis == nullptr || result == 0)
            return;
        if (result == audioSettingsItem)
            safeThis->showAudioSettings();
        else
            safeThis->handleMenuResult (result);
    });
}

void StandaloneWindow::showAudioSettings()
{
    // A second request brings the open dialog to the front instead of opening another.
    if (settingsDialog != nullptr)
    {
        settingsDialog->toFront (true);
        return;
    }

    auto& holder = *pluginHolder;
    AudioSettingsPanel::Channels channels;
    // As JUCE's standalone counts them: the main buses' default layouts, else the preferred
    // configuration.
    if (! holder.channelConfiguration.isEmpty())
    {
        // jmax keeps a negative count in the configuration from reaching the selector as a channel
        // count.
        channels.maxInputs = juce::jmax (0, (int) holder.channelConfiguration.getReference (0).numIns);
        channels.maxOutputs = juce::jmax (0, (int) holder.channelConfiguration.getReference (0).numOuts);
    }
    // When the processor has main buses, their default layouts replace the counts taken from the
    // configuration.
    if (auto* bus = holder.processor->getBus (true, 0))
        channels.maxInputs = juce::jmax (0, bus->getDefaultLayout().size());
    if (auto* bus = holder.processor->getBus (false, 0))
        channels.maxOutputs = juce::jmax (0, bus->getDefaultLayout().size());
    channels.showMidiOutput = holder.processor->producesMidi();

    juce::DialogWindow::LaunchOptions options;
    // The dialog owns the panel, which refers to this window's watch and device manager; the
    // destructor deletes the dialog before those go.
    options.content.setOwned (new AudioSettingsPanel (getDeviceManager(), watch, holder.getMuteInputValue(),
                                                      holder.getProcessorHasPotentialFeedbackLoop(), channels));
    options.dialogTitle = TRANS ("Audio/MIDI Settings");
    options.dialogBackgroundColour = options.content->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    // Kept so a later request reuses this dialog and the destructor can delete it.
    settingsDialog = options.launchAsync();
}
