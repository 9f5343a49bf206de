/*
 * Stacks the lost-device notice, the optional mute row and JUCE's device selector from top to
 * bottom, and sizes the panel to the sum of their heights. The watch's change messages set the
 * notice's text and visibility, then resize and lay out the panel again. Height changes the
 * selector makes on its own arrive through childBoundsChanged. isResizing keeps the panel from
 * reacting to bounds it is setting itself inside resized.
 */
#include "standalone/AudioSettingsPanel.h"

AudioSettingsPanel::AudioSettingsPanel (juce::AudioDeviceManager& manager, JackServerWatch& watchToFollow,
                                        juce::Value& muteInput, bool showMuteSwitch, Channels channels)
    : watch (watchToFollow),
      showMute (showMuteSwitch),
      // As JUCE's standalone: MIDI inputs listed, channels in stereo pairs, every option shown.
      deviceSelector (manager, 0, channels.maxInputs, 0, channels.maxOutputs, true, channels.showMidiOutput, true, false)
{
    setOpaque (true);
    addChildComponent (notice);
    addAndMakeVisible (deviceSelector);

    muteButton.setClickingTogglesState (true);
    muteButton.getToggleStateValue().referTo (muteInput);
    if (showMute)
    {
        addAndMakeVisible (muteButton);
        addAndMakeVisible (muteLabel);
        muteLabel.attachToComponent (&muteButton, true);
    }

    watch.addChangeListener (this);
    // The width comes first because the notice's height and the selector's layout depend on it;
    // the height of 1 is replaced by the call below.
    setSize (defaultWidth, 1);
    // Brings the notice in line with the watch at once, so a dialog opened while the device is
    // lost shows it from the start.
    changeListenerCallback (&watch);
}

AudioSettingsPanel::~AudioSettingsPanel()
{
    watch.removeChangeListener (this);
}

void AudioSettingsPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    notice.setMessage (watch.getMessage());
    notice.setVisible (watch.isDeviceLost());
    setToRecommendedSize();
    // setSize calls resized only when the size changes, so this call places the notice even when
    // the new height equals the old one.
    resized();
}

int AudioSettingsPanel::getNoticeHeight() const
{
    return notice.isVisible() ? notice.getHeightForWidth (getWidth()) : 0;
}

int AudioSettingsPanel::getMuteRowHeight() const
{
    // JUCE's layout: the switch one item high, half an item above and below it.
    const auto itemHeight = deviceSelector.getItemHeight();
    // For example, an item height of 24 gives 24 + 12 = 36.
    return showMute ? itemHeight + itemHeight / 2 : 0;
}

void AudioSettingsPanel::setToRecommendedSize()
{
    setSize (getWidth(), getNoticeHeight() + getMuteRowHeight() + deviceSelector.getHeight());
}

void AudioSettingsPanel::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void AudioSettingsPanel::resized()
{
    // Keeps the selector's new bounds from reaching setToRecommendedSize through
    // childBoundsChanged while the layout is being set.
    const juce::ScopedValueSetter<bool> resizing (isResizing, true);
    auto area = getLocalBounds();
    notice.setBounds (area.removeFromTop (getNoticeHeight()));

    if (showMute)
    {
        const auto itemHeight = deviceSelector.getItemHeight();
        auto row = area.removeFromTop (getMuteRowHeight());
        // At a width of 500 the button starts at x = 175 and is 300 wide, half an item below the
        // row's top; the attached label fills the space to its left.
        muteButton.setBounds (row.proportionOfWidth (0.35f), row.getY() + itemHeight / 2, row.proportionOfWidth (0.60f), itemHeight);
    }
    deviceSelector.setBounds (area);
}

void AudioSettingsPanel::childBoundsChanged (juce::Component* child)
{
    // The selector sets its own height whenever its controls change (another device type).
    if (! isResizing && child == &deviceSelector)
        setToRecommendedSize();
}
