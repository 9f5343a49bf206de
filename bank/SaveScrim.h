#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The dimmed, blurred copy of the browser laid behind an open panel, with the panel's drop
    shadow. It swallows the clicks that land on it. The backdrop is a small image (a quarter of
    the browser's size) rendered once per panel change, so painting only scales it up.
    Message thread. */
class SaveScrim : public juce::Component
{
public:
    SaveScrim() = default;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override {}

    /** Renders what the browser shows, apart from its panels and this scrim, into a blurred
        image a quarter of its size. */
    static juce::Image renderBackdrop (juce::Component& browser, const juce::Array<juce::Component*>& leftOut);

    juce::Image backdrop;
    /** The open panel's bounds, for its shadow; empty for none. */
    juce::Rectangle<int> panelBounds;

    static constexpr juce::uint8 dimAlpha = 115, shadowAlpha = 217;
    static constexpr int backdropDivisor = 4;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveScrim)
};
