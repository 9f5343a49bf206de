#pragma once

#include "standalone/AudioDeviceNotice.h"
#include "standalone/JackServerWatch.h"

#include <juce_audio_utils/juce_audio_utils.h>

/** The standalone app's audio settings: JUCE's device selector and the switch that mutes the
    input against feedback, as JUCE's standalone shows them, with the lost-device notice above
    them while the JACK server is away. The panel takes the height its parts need and follows
    the watch, so an open dialog shows the notice come and go. Message thread. */
class AudioSettingsPanel : public juce::Component,
                           private juce::ChangeListener
{
public:
    struct Channels
    {
        int maxInputs = 0, maxOutputs = 0;
        bool showMidiOutput = false;
    };

    /** muteInput is the app's input mute; showMuteSwitch when the app could feed back. */
    AudioSettingsPanel (juce::AudioDeviceManager&, JackServerWatch&, juce::Value& muteInput, bool showMuteSwitch, Channels);
    ~AudioSettingsPanel() override;

    /** Sets the height the notice, the switch and the selector need at the current width. */
    void setToRecommendedSize();

    const AudioDeviceNotice& getNotice() const noexcept { return notice; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;

    /** JUCE's standalone settings dialog's width. */
    static constexpr int defaultWidth = 500;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    int getNoticeHeight() const;
    int getMuteRowHeight() const;

    JackServerWatch& watch;
    const bool showMute;
    AudioDeviceNotice notice;
    juce::AudioDeviceSelectorComponent deviceSelector;
    juce::Label muteLabel { "Feedback Loop:", "Feedback Loop:" };
    juce::ToggleButton muteButton { "Mute audio input" };
    bool isResizing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSettingsPanel)
};
