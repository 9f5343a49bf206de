#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The dimmed backdrop laid over the browser behind an open panel; it swallows the clicks that
    land on it. Message thread. */
class SaveScrim : public juce::Component
{
public:
    SaveScrim() = default;

    void mouseDown (const juce::MouseEvent&) override {}

    juce::Image backdrop;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveScrim)
};
