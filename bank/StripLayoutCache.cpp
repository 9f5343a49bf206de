#include "bank/StripLayoutCache.h"

const juce::TextLayout& StripLayoutCache::get (const StatusMessage& text, juce::Rectangle<float> textArea, float scale,
                                               juce::Colour colour)
{
    // The strip's font is the default face, which the installed look and feel chooses.
    const auto typeface = juce::Font().getTypefacePtr();

    if (layoutsMade == 0 || ! text.isSameMessage (lastText) || textArea != lastArea || scale != lastScale
        || colour != lastColour || typeface != lastTypeface)
    {
        last = layout (text, textArea, scale, colour);
        lastText = text;
        lastArea = textArea;
        lastScale = scale;
        lastColour = colour;
        lastTypeface = typeface;
        ++layoutsMade;
    }
    return last;
}
