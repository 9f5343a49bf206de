#pragma once

#include <juce_graphics/juce_graphics.h>

/** Laying out, measuring and shortening the short texts of the help bar and the menus. All of
    them measure the laid-out lines themselves rather than the font's nominal height, so a text
    counts as fitting only when its glyphs really stay inside the box. Pure apart from drawing;
    message thread (the framework's text layout is not used elsewhere). */
namespace TextFitting
{
    /** The text word-wrapped at width, shifted so its lines' bounding box starts at x = 0; the
        layout's width and height are that box's (0 for an empty text). */
    juce::TextLayout layoutWrappedText (const juce::String& text, const juce::Font& font, float width,
                                        juce::Colour colour, juce::Justification justification);

    /** True when every text stays on one line within the area (0.01 of slack for rounding);
        true for an empty list. */
    bool allTextsFitOneLine (const juce::StringArray& texts, const juce::Font& font, juce::Rectangle<float> area);

    /** The largest height, within 0.05, at which font (its height replaced) keeps every text on
        one line in the area: the area's height when they fit at that, else found by halving
        between 1 and it, and 1 when not even that fits. */
    float findFittingFontHeight (juce::Rectangle<float> area, const juce::StringArray& texts, const juce::Font& font);

    /** The largest height up to the font's own, within 0.05, at which the text word-wrapped at
        the area's width stays inside the area: the font's own height when it fits at that, else
        found by halving, and 1 when not even that fits. */
    float findWrappedFittingFontHeight (juce::Rectangle<float> area, const juce::String& text, const juce::Font& font);

    /** The text as drawTextShortenedToFit shows it: whole when its wrapped layout fits the
        area's height, else with words dropped from the end and "..." appended until it fits or
        one word is left (a single word is never cut). */
    juce::String shortenTextToFit (const juce::String& text, const juce::Font& font,
                                   juce::Rectangle<float> area, juce::Justification justification);

    /** Draws the shortened text wrapped at the area's width: the block of lines starts at the
        area's left edge (the justification aligns the lines within it), is centred vertically
        on the area and is not clipped to it. */
    void drawTextShortenedToFit (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                                 juce::Rectangle<float> area, juce::Colour colour, juce::Justification justification);
}
