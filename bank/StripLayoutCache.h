#pragma once

#include "core/storage/StatusMessage.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <utility>

/** The browser strip's text as last laid out, kept until something it is laid out from changes:
    the text (and its marked name), the area's size, the scale, the colour and the typeface the
    default look and feel gives. Fitting a long text to the strip lays it out many times over,
    and the browser is repainted whenever the meters beside it are. Message thread. */
class StripLayoutCache
{
public:
    using Layout = std::function<juce::TextLayout (const StatusMessage& text, juce::Rectangle<float> textArea,
                                                   float scale, juce::Colour colour)>;

    explicit StripLayoutCache (Layout layoutToUse) : layout (std::move (layoutToUse)) {}

    /** The text laid out for the area, from the last layout when nothing it depends on changed. */
    const juce::TextLayout& get (const StatusMessage& text, juce::Rectangle<float> textArea, float scale, juce::Colour colour);

    /** How many layouts were made. */
    int getNumLayoutsMade() const noexcept { return layoutsMade; }

private:
    Layout layout;
    juce::TextLayout last;
    StatusMessage lastText;
    juce::Rectangle<float> lastArea;
    float lastScale = 0.0f;
    juce::Colour lastColour;
    juce::Typeface::Ptr lastTypeface;
    int layoutsMade = 0;
};
