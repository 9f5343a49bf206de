#pragma once

#include "dsp/MonoLevelDetector.h"
#include "editor/DisplayRamp.h"
#include "editor/Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The large meter: input and output needles, the IN strip (the input level after the IN
    gain), an LED column per side and four numbers (levels at the top, held peaks at the foot).
    Polls its sources every 30 ms, holds peaks before they fall, and repaints only the parts
    whose picture changed. Message thread. */
class IOMeter : public juce::Component,
                public juce::MultiTimer
{
public:
    /** What the meter reads, all in dB except where named; every function is required. */
    struct Sources
    {
        std::function<float()> heldInput, inputLevel, heldOutput, outputLevel;
        std::function<float()> inputGainDb;
        std::function<bool()> bypassed;
        std::function<int()> inputChannelCount;
    };

    explicit IOMeter (Sources);
    ~IOMeter() override;

    /** 0 dark, 1 light; takes effect at the next loadImages. */
    void setTheme (int newTheme) noexcept { theme = newTheme; }
    /** Faces for the theme and the strips, rebuilt from scratch before the next paint. */
    void loadImages();

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;

    /** Everything the meter shows, as it last decided to draw it. */
    struct Display
    {
        int inputStripFrame = 0, inputNeedleFrame = 0, outputNeedleFrame = 0;
        int inputLedFrame = 0, outputLedFrame = 0;
        juce::String inputPeakText, outputPeakText, inputLevelText, outputLevelText;
        bool inputPeakHot = false, outputPeakHot = false, inputLevelHot = false, outputLevelHot = false;
        bool bypassed = false;
        int channelCount = 0;
    };
    const Display& getDisplay() const noexcept { return shown; }
    /** Frames of a strip: 0 input needle, 1 output needle, 2 IN strip, 3 LED column. */
    int getFrameCount (int strip);

    enum TimerIds { pollTimerId = 0, inputPeakHoldId = 1, outputPeakHoldId = 2, inputLevelHoldId = 3, outputLevelHoldId = 4 };
    static constexpr int pollIntervalMs = 30, inputHoldMs = 1000, outputHoldMs = 800, fallSteps = 20;

private:
    void decodePendingImages();
    const juce::Image& faceToDraw();
    void drawInputStrip (juce::Graphics&);
    Display makeDisplay() const;
    void repaintChanges (const Display& next);
    juce::Rectangle<float> toPixels (float x, float y, float w, float h) const;
    juce::Rectangle<int> numberBox (float x, float y, float w, float h) const;
    static float needleDb (double level) noexcept;

    Sources sources;
    float heldInput = rest, heldOutput = rest, inputLevel = rest, outputLevel = rest;
    DisplayRamp inputPeak { rest }, inputLevelRamp { rest }, outputPeak { rest }, outputLevelRamp { rest };
    MonoLevelDetector inputDetector, outputDetector;
    float inputNeedleA = needleFloor, inputNeedleB = needleFloor, outputNeedle = needleFloor;
    Filmstrip inputNeedleFrames, outputNeedleFrames, inputStripFrames, ledFrames;
    juce::Image activeFace, bypassedFace, scaledActiveFace, scaledBypassedFace;
    bool scaledFacesPending = true;
    juce::Image scaledStripFrame;
    int scaledStripFrameIndex = -1;
    int theme = 1;
    Display shown;
    bool neverPainted = true;
    bool imagesPending = true;

    static constexpr float rest = -60.0f, ceiling = 12.0f, needleFloor = -100.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IOMeter)
};
