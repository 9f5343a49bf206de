#pragma once

#include "editor/Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace LAFs
{
    /** Draws one rotary slider as the frame of its filmstrip that matches the slider's position,
        and runs its value box: a text box at the knob's foot that fades in while the mouse is
        over the knob and out a second after it leaves (or, for the Link slider, stays hidden and
        opens as an editor on double-click while the value is printed beside the strip). Every
        knob also drags finely with Ctrl or the right button; a click-to-step selector steps its
        value on each press instead of dragging. Message thread only. */
    class SliderLAF : public juce::Component,      // only as a mouse listener of its slider
                      public juce::LookAndFeel_V4,
                      public juce::MultiTimer,
                      public juce::Label::Listener,
                      public juce::KeyListener,
                      public juce::Slider::Listener
    {
    public:
        enum Type
        {
            none = 0,
            attack = 2,
            release = 3,
            ratio = 4,
            in = 5,
            out = 6,
            mix = 7,
            scHpf = 8,
            link = 9,
            meterSelector = 10
        };

        SliderLAF (int type, bool clickToStep, bool labelOnDemand);
        ~SliderLAF() override;

        /** Takes the filmstrip of the type (Ratio and SC-HPF by theme) and cuts it afresh. */
        void loadImagesForType (int type);
        void setTheme (int theme);

        /** The slider's size in pixels; the frame is drawn at imageWidth (else the full width),
            centred on the given fractions of the size when any override is given, else from the
            slider's top-left. */
        void setGeometry (float width, float height, float imageWidth, float imageHeight,
                          float centreXFraction, float centreYFraction);

        /** Shows or removes the slider's value box (the editor's label option). */
        void setValueBoxShown (bool shouldShow);
        bool isValueBoxShown() const noexcept { return showValueBox; }

        void setSlider (juce::Slider*);
        void setSteps (int numSteps) noexcept { steps = juce::jmax (1, numSteps); }
        void setResetValue (int value) noexcept { resetValue = value; }

        //==============================================================================
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position,
                               float startAngle, float endAngle, juce::Slider&) override;
        juce::Label* createSliderTextBox (juce::Slider&) override;
        juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
        void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override {}

        void timerCallback (int timerId) override;
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;

        void labelTextChanged (juce::Label*) override {}
        void editorShown (juce::Label*, juce::TextEditor&) override {}
        void editorHidden (juce::Label*, juce::TextEditor&) override;
        using juce::Component::keyPressed;
        bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }
        void sliderValueChanged (juce::Slider*) override {}

        // For tests and the panel.
        int getFrameCount() const noexcept { return frames.size(); }
        int getLastDrawnFrame() const noexcept { return lastDrawnFrame; }
        juce::Rectangle<float> getDestination() const noexcept { return destination; }
        juce::Rectangle<int> getValueTextArea() const noexcept { return valueTextArea; }
        juce::Label* getLabel() const noexcept { return label.getComponent(); }
        juce::Font getFont() const noexcept { return font; }
        int getType() const noexcept { return type; }

        static constexpr int fadeInTimerId = 0, fadeOutTimerId = 1, leaveTimerId = 2;
        static constexpr int fadeInIntervalMs = 25, fadeOutIntervalMs = 50, leaveDelayMs = 1000;
        static constexpr float fadeInStep = 0.2f, fadeOutStep = 0.1f;

    private:
        void attachToSlider (juce::Slider&);
        void applyTextBoxStyle();
        void drawOnDemandValue (juce::Graphics&, juce::Slider&);
        bool canRunValueBox() const;
        void stepValue (const juce::MouseEvent&);

        int type;
        bool customGeometry = false;
        bool showValueBox = true;
        int steps = 3;
        bool clickToStep;
        int resetValue = -1;
        int frameCount = 100;
        Filmstrip frames;
        juce::Rectangle<float> destination;
        float areaWidth = 90.0f, areaHeight = 90.0f;
        float imageWidth = 0.0f, imageHeight = 0.0f;
        float centreX = 0.0f, centreY = 0.0f;
        bool dirty = true;
        juce::Component::SafePointer<juce::Label> label;
        juce::Component::SafePointer<juce::Slider> slider;
        juce::Font font;
        bool labelOnDemand;
        int theme = 1;
        juce::Rectangle<int> valueTextArea;
        int lastDrawnFrame = -1;
        // Kept here: a component's alpha is stored in 1/255 steps, which would bend the fade.
        float labelAlpha = 0.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLAF)
    };
}
