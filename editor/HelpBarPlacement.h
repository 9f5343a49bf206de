#pragma once

#include "core/storage/StatusMessage.h"

#include <juce_graphics/juce_graphics.h>

/** Where the help bar shows a text, and how, so that it covers none of the panel's controls.
    Its own place is the strip below the bottom row of buttons: a text that fits there whole
    (set smaller down to the smallest height that reads, if it must) stays there. A longer one
    is shown over the meter window, the one part of the panel that takes no clicks, at the
    bar's own font height, with a name in it shortened only where the window's width or
    height asks for it. While something covers the meter window (the browser, the about
    window) the text is fitted below the buttons instead, shortened as TextFitting does.
    Pure; message thread (the framework's text layout). */
namespace HelpBarPlacement
{
    /** Boxes for the bar's text, in editor pixels. */
    struct Rooms
    {
        /** From just below the bottom row of buttons down to where the bar's text ends. */
        juce::Rectangle<float> belowButtons;
        /** Within the meter window; empty while it is covered. */
        juce::Rectangle<float> overMeter;
        /** The height of the bar's one line of help: it never shrinks below it. */
        float lineHeight = 0.0f;
        /** The smallest font height a message is set at. */
        float smallestFontHeight = 0.0f;
    };

    struct Placed
    {
        juce::String text;
        juce::Font font;
        /** The text's box: the bar is drawn around it. */
        juce::Rectangle<float> textArea;
        bool overMeter = false;
    };

    /** The message at the font (the help font), placed in one of the rooms. An empty message
        keeps the bar's one line below the buttons. */
    Placed place (const StatusMessage& message, const juce::Font& font, const Rooms& rooms);
}
