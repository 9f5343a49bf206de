#pragma once

#include "core/storage/StatusMessage.h"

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

    /** True when the text, word-wrapped at the area's width, stays inside the area: the height
        of its lines and the width of its widest line (a word wider than the area does not
        wrap, it runs past the edge) within 0.01 of the area's. */
    bool fitsWrapped (const juce::String& text, const juce::Font& font, juce::Rectangle<float> area);

    /** The text with every word wider than width cut at its end to the most of it that fits
        before an ellipsis, never tearing a character from its marks; the text itself when no
        word is that wide. What nothing else could shorten (a long word that is no marked
        name) still ends inside its box. */
    juce::String cutWordsToWidth (const juce::String& text, const juce::Font& font, float width);

    /** True when every text stays on one line within the area (0.01 of slack for rounding);
        true for an empty list. */
    bool allTextsFitOneLine (const juce::StringArray& texts, const juce::Font& font, juce::Rectangle<float> area);

    /** The largest height, within 0.05, at which font (its height replaced) keeps every text on
        one line in the area: the area's height when they fit at that, else found by halving
        between 1 and it, and 1 when not even that fits. */
    float findFittingFontHeight (juce::Rectangle<float> area, const juce::StringArray& texts, const juce::Font& font);

    /** Characters of a name a message keeps however little room it has; a name not at least
        a few characters longer is never cut, as the ellipsis would save nothing. */
    inline constexpr int shortestNameKept = 8;
    inline constexpr int shortestNameCut = shortestNameKept + 3;

    /** The message as it fits word-wrapped within width and maxHeight: whole when it fits or
        names nothing (or a name shorter than shortestNameCut), else with its name shortened
        in the middle (StatusMessage) by as little as it takes, down to shortestNameKept
        characters when not even that fits. Its fixed words are never cut. */
    juce::String shortenNameToFit (const StatusMessage& message, const juce::Font& font, float width, float maxHeight);

    /** How fitWrappedMessage sets a message. */
    struct FittedText
    {
        juce::String text;
        float fontHeight = 0.0f;
    };

    /** The message word-wrapped inside the area at the largest height, within 0.05, from the
        font's own down to smallestHeight (found by halving): a text set smaller would not be
        read. When it does not fit even at smallestHeight, it is set at that height with its
        name shortened (shortenNameToFit) and, when it names nothing or still does not fit,
        words too wide for the area cut (cutWordsToWidth) and words dropped from its end
        (shortenTextToFit): whatever is returned stays inside the area, in width too. A message
        longer than the area could show even at smallestHeight is cut to that first (cutToBox). */
    FittedText fitWrappedMessage (const StatusMessage& message, const juce::Font& font, juce::Rectangle<float> area,
                                  float smallestHeight);

    /** The most characters (code points) a box could ever show of any text at this font: as
        many lines as reach into the box, each as long as the font's narrowest printable glyph
        fills the box's width, and its line break. */
    int countMostCharactersShown (const juce::Font& font, juce::Rectangle<float> box);

    /** The text when it has no more than that many characters (code points), else its start
        up to that many of them followed by "...", cut where no mark or joiner is torn from its
        character. */
    juce::String cutAfter (const juce::String& text, int characters);

    /** The text cut after as many characters as the box could ever show of it (cutAfter,
        countMostCharactersShown). Whatever shows text that came from a file (a preset's name,
        tags or description, a folder's name) cuts it to its box first: laying a text out takes
        time in proportion to its length, however little of it the box shows. Only what is
        shown is cut; the text itself stays as it is. squeezedTo: the horizontal scale the text
        may be squeezed to where it is drawn (drawFittedText's minimum horizontal scale, 0 for
        the framework's default). */
    juce::String cutToBox (const juce::String& text, const juce::Font& font, juce::Rectangle<float> box,
                           float squeezedTo = 1.0f);

    /** The same for a message: itself, with its name marked, when it is short enough, else the
        cut text marking nothing. */
    StatusMessage cutToBox (const StatusMessage& message, const juce::Font& font, juce::Rectangle<float> box);

    /** The text as drawTextShortenedToFit shows it, cut to its box first (cutToBox): whole when
        its wrapped layout fits the area (one line always counts as fitting its height), else
        as many of its words, and "...", as fit; a word that could not fit even on its own
        (one too wide for the area, or a run of lines without a blank) is cut inside, so the
        shown text fills the area. When not even one character fits, the first (unless it is a
        line break) is shown all the same. */
    juce::String shortenTextToFit (const juce::String& text, const juce::Font& font,
                                   juce::Rectangle<float> area, juce::Justification justification);

    /** Draws the shortened text wrapped at the area's width: the block of lines starts at the
        area's left edge (the justification aligns the lines within it), is centred vertically
        on the area and is not clipped to it. */
    void drawTextShortenedToFit (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                                 juce::Rectangle<float> area, juce::Colour colour, juce::Justification justification);
}
