#include "editor/HelpBarPlacement.h"

#include "editor/TextFitting.h"

namespace HelpBarPlacement
{
namespace
{
    float heightOf (const juce::String& text, const juce::Font& font, float width)
    {
        return TextFitting::layoutWrappedText (text, font, width, juce::Colours::white, juce::Justification::topLeft).getHeight();
    }

    /** The text's box at the foot of the room, growing upwards, at least a line high. */
    Placed atFootOf (juce::Rectangle<float> room, const juce::String& text, const juce::Font& font, float lineHeight)
    {
        const auto height = juce::jmax (lineHeight, heightOf (text, font, room.getWidth()));
        return { text, font, room.withTop (room.getBottom() - height), false };
    }

    /** The text's box centred in the room, at least a line high. */
    Placed centredIn (juce::Rectangle<float> room, const juce::String& text, const juce::Font& font, float lineHeight)
    {
        const auto height = juce::jmin (room.getHeight(), juce::jmax (lineHeight, heightOf (text, font, room.getWidth())));
        return { text, font, room.withSizeKeepingCentre (room.getWidth(), height), true };
    }
}

Placed place (const StatusMessage& wholeMessage, const juce::Font& font, const Rooms& rooms)
{
    // Whole below the buttons at the smallest height, it fits there at a larger one too.
    const auto below = rooms.belowButtons;
    const auto smallest = font.withHeight (juce::jmin (rooms.smallestFontHeight, font.getHeight()));
    // A preset's description may be far longer than either room could ever show: the rest of
    // it is never laid out.
    const auto largest = rooms.overMeter.getHeight() > below.getHeight() ? rooms.overMeter : below;
    const auto message = TextFitting::cutToBox (wholeMessage, smallest, largest);
    if (TextFitting::fitsWrapped (message, smallest, below) || rooms.overMeter.isEmpty())
    {
        const auto fitted = TextFitting::fitWrappedMessage (message, font, below, rooms.smallestFontHeight);
        return atFootOf (below, fitted.text, font.withHeight (fitted.fontHeight), rooms.lineHeight);
    }

    // The meter window holds the longest message there is at the bar's own size; a name is
    // shortened there only when it is one word wider than the window or longer than it holds.
    const auto meter = rooms.overMeter;
    const auto named = TextFitting::shortenNameToFit (message, font, meter.getWidth(), meter.getHeight());
    if (TextFitting::fitsWrapped (named, font, meter))
        return centredIn (meter, named, font, rooms.lineHeight);

    const auto smaller = TextFitting::fitWrappedMessage (message, font, meter, rooms.smallestFontHeight);
    return centredIn (meter, smaller.text, font.withHeight (smaller.fontHeight), rooms.lineHeight);
}
}
