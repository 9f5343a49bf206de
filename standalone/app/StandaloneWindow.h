#pragma once

#include "standalone/AudioDeviceNotice.h"
#include "standalone/JackServerWatch.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

/** JUCE's standalone window (the plug-in holder, the audio device, the panel, the state menu)
    with what the app adds: the notice above the panel while the JACK server is away, and the
    audio settings of AudioSettingsPanel behind the Options menu and the notice's button.
    Message thread. */
class StandaloneWindow : public juce::StandaloneFilterWindow,
                         private juce::ChangeListener
{
public:
    StandaloneWindow (const juce::String& title, juce::PropertySet* settingsToUse);
    ~StandaloneWindow() override;

    /** JUCE's border, with the notice's height on top while it shows. */
    juce::BorderSize<int> getContentComponentBorder() override;
    void resized() override;

private:
    /** The Options button: JUCE's menu, with the app's own audio settings. */
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void showAudioSettings();
    /** The area between the title bar and the panel, where the notice goes. */
    juce::Rectangle<int> getNoticeArea();
    int getNoticeHeight();

    JackServerWatch watch { getDeviceManager() };
    AudioDeviceNotice notice { [this] { showAudioSettings(); } };
    juce::Component::SafePointer<juce::DialogWindow> settingsDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneWindow)
};
