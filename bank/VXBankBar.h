#pragma once

#include "editor/BankComponents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class PluginProcessor;
class VXBankBrowser;

/** The strip above the panel that names the loaded preset: the name between a left and a right
    arrow, a dot while the sound differs from the preset, and " (deleted)" once the preset's
    file is gone. It only reports clicks; the editor decides what they do. Message thread. */
class VXBankBar : public BankBarBase,
                  public juce::Timer
{
public:
    VXBankBar (PluginProcessor& processor, VXBankBrowser* browser);
    ~VXBankBar() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The file check: whether the loaded preset's file still exists. Runs every second, and
        at once when the browser deleted the loaded preset. */
    void timerCallback() override;

    // onStep, onOpenBrowser, presetName, modified and their setters: BankBarBase.
    PluginProcessor* processor = nullptr;
    VXBankBrowser* browser = nullptr;
    bool deleted = false;
    juce::Rectangle<int> leftArrowArea, nameArea, rightArrowArea;

    static constexpr int fileCheckIntervalMs = 1000;
    static constexpr const char* deletedSuffix = " (deleted)";

    /** Lengths are in units of a 21st of the bar's height, the height the bar was drawn for. */
    static constexpr double unitsPerHeight = 21.0;
    static constexpr double arrowWidthUnits = 20.0;
    static constexpr double nameMarginUnits = 2.0;

private:
    void drawArrow (juce::Graphics&, juce::Rectangle<int> area, bool pointsLeft) const;
    float unit() const noexcept { return (float) getHeight() / (float) unitsPerHeight; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VXBankBar)
};
