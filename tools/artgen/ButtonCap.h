#pragma once

#include <juce_graphics/juce_graphics.h>

/** The shared look of the panel's push buttons: bezel, cap and the lamp behind the cap. */
namespace ButtonCap
{
    enum class Lamp { off, amber, red, white };

    /** Draws bezel and cap filling the bounds; returns the cap's face, where the icon goes. */
    juce::Rectangle<float> draw (juce::Graphics& g, juce::Rectangle<float> bounds, Lamp lamp);

    /** The same as a round button. */
    juce::Rectangle<float> drawRound (juce::Graphics& g, juce::Rectangle<float> bounds, Lamp lamp);

    /** Icons are light on a dark cap and dark on a lit one. */
    juce::Colour iconColour (Lamp lamp);
}
