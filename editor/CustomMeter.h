#pragma once

#include "editor/DisplayRamp.h"
#include "editor/Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace meters
{
    /** The gain-reduction strip: an LED strip lit from its left end by the reduction and the
        number at its right end, which holds a peak for 700 ms before it falls. Polls its getters
        every 40 ms and repaints only when what it shows changed. Message thread. */
    class CustomMeter : public juce::Component,
                        public juce::MultiTimer
    {
    public:
        /** value: reduction in dB (>= 0); bypassed: true shows the dark strip and 0.0. */
        CustomMeter (std::function<float()> value, float skew, std::function<bool()> bypassed);
        ~CustomMeter() override;

        void loadImages();
        void setTheme (int newTheme) noexcept { theme = newTheme; }

        void paint (juce::Graphics&) override;
        void resized() override;
        void timerCallback (int timerId) override;

        // What the strip shows; for tests.
        int getDisplayedFrame() const noexcept;
        juce::String getDisplayedText() const;
        bool isShowingBypassed() const noexcept { return shownBypassed; }
        int getRepaintCount() const noexcept { return repaintCount; }

        static constexpr int pollTimerId = 0, holdTimerId = 1;
        static constexpr int pollIntervalMs = 40, holdMs = 700, fallSteps = 40;

    private:
        std::function<float()> getValue;
        std::function<bool()> isBypassed;
        float skew;
        DisplayRamp ramp { 0.0f };
        float currentValue = minimumValue;
        bool shownBypassed = false;
        int lastPaintedFrame = -1;
        juce::String lastPaintedText;
        bool lastPaintedBypassed = false;
        bool neverPainted = true;
        Filmstrip frames;
        int theme = 1;
        juce::Rectangle<float> imageArea;
        juce::Rectangle<int> textArea;
        int repaintCount = 0;

        static constexpr float minimumValue = 0.001f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomMeter)
    };
}
