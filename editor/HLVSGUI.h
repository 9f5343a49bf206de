#pragma once

#include "editor/MToggleButton.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class PluginProcessor;

/** The image-based control panel on the left of the editor window: every parameter control,
    the chrome buttons, the meters and the step labels, laid out on the 570 x 1154 design
    canvas and scaled to the panel's size. The editor window paints the background image this
    panel chooses. Message thread only. */
class HLVSGUI : public juce::AudioProcessorEditor,
                public juce::Button::Listener,
                public juce::Slider::Listener,
                public juce::MultiTimer
{
public:
    explicit HLVSGUI (PluginProcessor&);
    ~HLVSGUI() override;

    /** Set by the editor window; called with the A/B button's new state (0 = A, 1 = B) when
        the user presses it. */
    std::function<void (int)> onABSwitch;

    /** Resolves the theme from the global option and the theme stored with the state, picks
        the images, sets PluginProcessor::currentTheme and designHeight, lays out and repaints. */
    void applyTheme();

    /** Attack and Release show their time texts anew (after the text rules changed). */
    void refreshTimeKnobText();

    /** Writes the panel's width into the state's EXTRA entries and flags the state changed. */
    void storeEditorWidth();

    /** What the editor window draws behind the panel: the background of the current theme. */
    const juce::Image& getBackgroundImage() const;

    /** Shows or hides the value boxes of the five round knobs (the editor's label option). */
    void updateLabelsVisibility (bool labelsOn);

    //==============================================================================
    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int timerId) override;
    int getControlParameterIndex (juce::Component&) override;

private:
    juce::Image backgroundImage;
    PluginProcessor& processor;
    MToggleButton themeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HLVSGUI)
};
