#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace LAFs
{
    /** Draws one toggle button (or a group of invisible click areas) from its image strip: band 0
        when off, band 1 when on, stretched into a drawing area inside the button. The type number
        picks the strip and the few behaviours that belong to a button's look: the Match glow, the
        momentary buttons that light for 300 ms, the amber OS-mode frame, the A/B copy frame pairs
        and the theme-dependent power button. A strip that does not decode draws nothing; the
        button still works. Message thread only. */
    class ButtonLAF : public juce::Component,      // only as a mouse listener of its button
                      public juce::LookAndFeel_V4,
                      public juce::MultiTimer,
                      public juce::Button::Listener
    {
    public:
        enum Type
        {
            invisible = 0,
            bypass = 2,
            phaseFlip = 3,
            osMode = 5,
            sidechain = 6,
            abSwitch = 7,
            abCopy = 8,
            menu = 9,
            meterSwitch = 24,
            theme = 27,
            hammer = 28,
            match = 29,
            power = 30,
            onOffPill = 31,
            textButton = 32
        };

        ButtonLAF (int type, bool momentary);
        ~ButtonLAF() override;

        /** Loads the strip of the type and cuts it; the frame list is rebuilt from scratch. */
        void loadImagesForType (int type);

        /** 0 dark, 1 light; reloads the images (only the power strip differs by theme). */
        void setTheme (int theme);

        /** The area the image is placed in (the button's size); the image is drawn at the given
            size when imageWidth is positive, else it fills the area, centred on the given centre
            when positive, else on the area's middle. */
        void setDrawingArea (float width, float height, float imageWidth, float imageHeight,
                             float centreX, float centreY);

        /** Starts or stops the Match glow; a change resets the phase and repaints the button. */
        void setGlowing (bool shouldGlow);
        bool isGlowing() const noexcept { return glowing; }

        /** A/B copy only: frame pair 2/3 while slot B is active, 0/1 while slot A is. */
        void setABFrames (bool slotBActive);

        void setButton (juce::Button* buttonToDraw);
        bool isAttached() const noexcept { return button != nullptr && type != invisible; }

        //==============================================================================
        void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
        void timerCallback (int timerId) override;
        void mouseUp (const juce::MouseEvent&) override;
        void buttonClicked (juce::Button*) override;

        // For tests and the panel's layout.
        const juce::Image& getOnImage() const noexcept { return onImage; }
        const juce::Image& getOffImage() const noexcept { return offImage; }
        int getFrameCount() const noexcept { return frames.size(); }
        int getType() const noexcept { return type; }
        float getGlowPhase() const noexcept { return glowPhase; }
        juce::Rectangle<float> getDestination() const noexcept { return destination; }

        static constexpr int untoggleTimerId = 3;
        static constexpr int glowTimerId = 5;
        static constexpr int untoggleDelayMs = 300;
        static constexpr int glowIntervalMs = 30;
        static constexpr float glowPhaseStep = 0.09424778f; // one turn in 2 s of 30 ms ticks

    private:
        void attachToButton (juce::Button&);
        void detachFromButton();
        void makeAmberOnImage();
        void drawStripFrame (juce::Graphics&, juce::ToggleButton&);
        void drawOnOffPill (juce::Graphics&, juce::ToggleButton&);
        void drawTextButton (juce::Graphics&, juce::ToggleButton&);

        int type;
        bool glowing = false;
        float glowPhase = 0.0f;
        juce::Component::SafePointer<juce::Button> button;
        bool momentary;
        int frameCount = 2;
        juce::Array<juce::Image> frames;
        juce::Image strip, onImage, offImage;
        juce::Rectangle<float> destination;
        float areaWidth = 90.0f, areaHeight = 90.0f;
        float imageWidth = 0.0f, imageHeight = 0.0f;
        float centreX = 0.0f, centreY = 0.0f;
        bool firstDrawPending = true;
        int themeIndex = 1;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLAF)
    };
}
