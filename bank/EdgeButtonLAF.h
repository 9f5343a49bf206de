#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The outlined buttons of the bank's panels (OK and CANCEL): an outline in the button's own
    colour that fills when pressed and tints while hovered. Message thread. */
class EdgeButtonLAF : public juce::LookAndFeel_V4
{
public:
    EdgeButtonLAF() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;

    static constexpr float cornerRadius = 3.0f;
    static constexpr juce::uint8 hoverAlpha = 0x40;
    static constexpr float outlineWidth = 1.2f;
    static constexpr float outlineWidthDown = 1.6f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EdgeButtonLAF)
};
