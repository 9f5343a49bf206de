#pragma once

#include "editor/ButtonLAF.h"
#include "editor/CrossMovement.h"
#include "editor/CustomMeter.h"
#include "editor/IOMeter.h"
#include "editor/MSlider.h"
#include "editor/MToggleButton.h"
#include "editor/SliderLAF.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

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

    /** Sets the theme button, without notification, to the theme stored with the state, as a
        panel opened now starts: 1 is dark; 2, 0, no entry or anything else is light. The
        global theme option is left to applyTheme. */
    void showStoredTheme();

    /** Starts decoding, on worker threads, the background and meter face a panel opened now on
        this processor will show first (the theme as applyTheme will resolve it), so they decode
        while the editor is being built. Returns true. Message thread. */
    static bool prefetchOpeningImages (PluginProcessor&);

    /** Attack and Release show their time texts anew (after the text rules changed). */
    void refreshTimeKnobText();

    /** Writes the panel's width into the state's EXTRA entries and flags the state changed. */
    void storeEditorWidth();

    /** What the editor window draws behind the panel: the background of the current theme. */
    const juce::Image& getBackgroundImage() const;

    /** Shows or hides the value boxes of the five round knobs (the editor's label option). */
    void updateLabelsVisibility (bool labelsOn);

    /** Where the section switches read the held keys; tests replace it. */
    std::function<juce::ModifierKeys()> readModifiers = [] { return juce::ModifierKeys::getCurrentModifiersRealtime(); };

    //==============================================================================
    void paint (juce::Graphics&) override {}
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int timerId) override;
    int getControlParameterIndex (juce::Component&) override;

    static constexpr int stateTimerId = 0, stateIntervalMs = 100;
    static constexpr int syncTimerId = 4, syncIntervalMs = 30;
    static constexpr int osFadeMs = 110, osReappearDelayMs = 150;

private:
    void buildControls();
    void createAttachments();
    void setupButton (juce::Button&, LAFs::ButtonLAF&, bool syncNow);
    void setupSlider (MSlider&, LAFs::SliderLAF&, juce::Slider::SliderStyle);
    void createStepLabels (juce::OwnedArray<juce::ToggleButton>&, const char* prefix, int count);
    void placeButton (juce::Button&, LAFs::ButtonLAF&, float x, float y, float w, float h);
    void placeKnob (MSlider&, LAFs::SliderLAF&, float x, float y, float w, float h, float sensitivityPerPixel);
    juce::Rectangle<int> toPixels (float x, float y, float w, float h) const;
    void placeStepLabels();
    void fadeOsModeSwitch();
    void onStepLabelClicked (juce::Button*);
    void runSyncTick();
    void runStateTick();
    void runSectionSwitches();
    void switchSectionOff (MSlider&, juce::ModifierKeys);
    void switchSectionOn (MSlider&, juce::ModifierKeys);
    bool isMouseOverForSectionSwitch (const juce::Component&) const;
    void requestInfoDump();
    void repaintAbCopy();
    static void setSliderValueAsGesture (juce::Slider&, double value);

    /** The theme stored with the state (EXTRA entry): 1 dark, 2 light. */
    static constexpr int storedThemeDark = 1, storedThemeLight = 2;
    /** Whether the theme stored with the state shows the light theme on a panel opened now. */
    static bool storedThemeIsLight (const PluginProcessor&);

    juce::Image backgroundImage;
    PluginProcessor& processor;

    // Look-and-feels come first so they outlive the controls they draw.
    LAFs::ButtonLAF themeLook { LAFs::ButtonLAF::theme, false };
    LAFs::ButtonLAF labelLook { LAFs::ButtonLAF::invisible, false };
    LAFs::ButtonLAF bypassLook { LAFs::ButtonLAF::bypass, false };
    LAFs::ButtonLAF powerLook { LAFs::ButtonLAF::power, false };
    LAFs::ButtonLAF phaseLook { LAFs::ButtonLAF::phaseFlip, false };
    LAFs::ButtonLAF abLook { LAFs::ButtonLAF::abSwitch, false };
    LAFs::ButtonLAF abCopyLook { LAFs::ButtonLAF::abCopy, true };
    LAFs::ButtonLAF scLook { LAFs::ButtonLAF::sidechain, false };
    LAFs::ButtonLAF osLook { LAFs::ButtonLAF::osMode, false };
    LAFs::ButtonLAF hammerLook { LAFs::ButtonLAF::hammer, false };
    LAFs::ButtonLAF matchLook { LAFs::ButtonLAF::match, false };
    LAFs::SliderLAF attackLook { LAFs::SliderLAF::attack, false, false };
    LAFs::SliderLAF releaseLook { LAFs::SliderLAF::release, false, false };
    LAFs::SliderLAF ratioLook { LAFs::SliderLAF::ratio, false, false };
    LAFs::SliderLAF inLook { LAFs::SliderLAF::in, false, false };
    LAFs::SliderLAF outLook { LAFs::SliderLAF::out, false, false };
    LAFs::SliderLAF mixLook { LAFs::SliderLAF::mix, false, false };
    LAFs::SliderLAF scHpfLook { LAFs::SliderLAF::scHpf, false, false };
    LAFs::SliderLAF linkLook { LAFs::SliderLAF::link, false, true };

    MToggleButton themeButton, infoDumpButton, bypassButton, powerButton, phaseButton, abButton, abCopyButton;
    MSlider attack, release, ratio, in, out, mix, scHpf;
    MToggleButton hammerButton, matchButton;
    bool matchOnAtPress = false;
    MSlider link;
    IOMeter largeMeter;
    MToggleButton scButton, osButton;
    meters::CustomMeter gainReductionStrip;
    CrossMovement linkedMovement { in, out };
    juce::OwnedArray<juce::ToggleButton> ratioLabels, scHpfLabels;

    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;

    JUCE_DECLARE_WEAK_REFERENCEABLE (HLVSGUI)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HLVSGUI)
};
