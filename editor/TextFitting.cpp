#include "editor/TextFitting.h"

#include "core/storage/CodePoints.h"

#include <limits>

namespace TextFitting
{
namespace
{
    constexpr float unlimitedHeight = 1.0e7f, unlimitedWidth = 1.0e7f;
    constexpr float roundingSlack = 0.01f;
    constexpr float heightResolution = 0.05f;
    constexpr int maximumHalvings = 24;
    constexpr float minimumHeight = 1.0f;
    // A font whose printable glyphs take no room still counts this many pixels a character.
    constexpr float narrowestCountedGlyphWidth = 0.5f;

    const juce::String cutMark { "..." };

    bool isTooHigh (const juce::TextLayout& layout, juce::Rectangle<float> area)
    {
        return layout.getHeight() > area.getHeight() + roundingSlack;
    }

    float widthOf (const juce::String& text, const juce::Font& font)
    {
        return layoutWrappedText (text, font, unlimitedWidth, juce::Colours::white, juce::Justification::topLeft).getWidth();
    }

    /** The most of a word that fits width before the ellipsis, found by halving; at least its
        first character, so that something of it shows. */
    juce::String cutWordToWidth (const juce::String& word, const juce::Font& font, float width)
    {
        const auto ellipsis = juce::String::charToString (StatusMessage::ellipsis);
        const auto cutAt = [&] (int kept)
        {
            while (kept > 1 && ! CodePoints::isCutAllowedAt (word, kept))
                --kept;
            return word.substring (0, kept) + ellipsis;
        };

        auto lo = 1, hi = word.length();
        while (hi - lo > 1)
        {
            const auto mid = (lo + hi) / 2;
            if (widthOf (cutAt (mid), font) <= width + roundingSlack)
                lo = mid;
            else
                hi = mid;
        }
        return cutAt (lo);
    }

    /** The largest height from the full height down to the lowest, within the resolution, at
        which fits holds: the full height when it holds there, else found by halving, and the
        lowest when not even that fits. */
    template <typename Fits>
    float findLargestFittingHeight (float fullHeight, float lowest, Fits&& fits)
    {
        if (fits (fullHeight))
            return fullHeight;

        auto lo = lowest, hi = fullHeight;
        for (int halvings = 0; halvings < maximumHalvings && hi - lo > heightResolution; ++halvings)
        {
            const auto mid = (lo + hi) * 0.5f;
            if (fits (mid))
                lo = mid;
            else
                hi = mid;
        }
        return lo;
    }

    /** Every printable ASCII character, the blank included. */
    const juce::String& printableAscii()
    {
        static const juce::String text = []
        {
            constexpr juce::juce_wchar first = 0x20, last = 0x7e;
            juce::String s;
            for (auto c = first; c <= last; ++c)
                s += juce::String::charToString (c);
            return s;
        }();
        return text;
    }

    /** The advance of the font's narrowest printable glyph: no line of ordinary text holds
        more characters than the line's width over it. */
    float narrowestGlyphWidth (const juce::Font& font)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        font.getGlyphPositions (printableAscii(), glyphs, offsets);
        auto narrowest = font.getHeight();
        for (int i = 1; i < offsets.size(); ++i)
            narrowest = juce::jmin (narrowest, offsets[i] - offsets[i - 1]);
        return juce::jmax (narrowest, narrowestCountedGlyphWidth);
    }

    /** Where the text is cut to at most that many characters, or -1 when it is not longer.
        Walks no further into the text than the cut. */
    int findCutIndex (const juce::String& text, int most, juce::String& head)
    {
        auto end = text.getCharPointer();
        for (int i = 0; i < most; ++i, ++end)
            if (end.isEmpty())
                return -1;
        if (end.isEmpty())
            return -1;

        // One character past the cut, so that the cut sees what it would tear apart.
        head = juce::String (text.getCharPointer(), end + 1);
        auto cut = most;
        while (! CodePoints::isCutAllowedAt (head, cut))
            --cut;
        return cut;
    }

    /** The last index at or before index where the text may be cut. */
    int allowedCutAtOrBefore (const juce::String& text, int index)
    {
        while (index > 0 && ! CodePoints::isCutAllowedAt (text, index))
            --index;
        return index;
    }
}

bool fitsWrapped (const juce::String& text, const juce::Font& font, juce::Rectangle<float> area)
{
    const auto layout = layoutWrappedText (text, font, area.getWidth(), juce::Colours::white, juce::Justification::topLeft);
    return ! isTooHigh (layout, area) && layout.getWidth() <= area.getWidth() + roundingSlack;
}

juce::String cutWordsToWidth (const juce::String& text, const juce::Font& font, float width)
{
    if (layoutWrappedText (text, font, width, juce::Colours::white, juce::Justification::topLeft).getWidth() <= width + roundingSlack)
        return text; // no line, so no word, is too wide

    // Words as the layout breaks lines: runs of characters between blanks and line breaks.
    juce::String result, word;
    const auto endWord = [&]
    {
        result << (widthOf (word, font) > width + roundingSlack ? cutWordToWidth (word, font, width) : word);
        word.clear();
    };
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (juce::CharacterFunctions::isWhitespace (c))
        {
            endWord();
            result << juce::String::charToString (c);
        }
        else
        {
            word << juce::String::charToString (c);
        }
    }
    endWord();
    return result;
}

juce::TextLayout layoutWrappedText (const juce::String& text, const juce::Font& font, float width,
                                    juce::Colour colour, juce::Justification justification)
{
    juce::AttributedString attributed;
    attributed.append (text, font, colour);
    attributed.setJustification (justification);
    attributed.setWordWrap (juce::AttributedString::byWord);

    // createLayout already measures the lines' union and moves them to start at x = 0.
    juce::TextLayout layout;
    layout.createLayout (attributed, width, unlimitedHeight);
    return layout;
}

bool allTextsFitOneLine (const juce::StringArray& texts, const juce::Font& font, juce::Rectangle<float> area)
{
    for (const auto& text : texts)
    {
        const auto layout = layoutWrappedText (text, font, area.getWidth(), juce::Colours::white,
                                               juce::Justification::topLeft);
        if (layout.getNumLines() > 1
            || layout.getHeight() > area.getHeight() + roundingSlack
            || layout.getWidth() > area.getWidth() + roundingSlack)
            return false;
    }
    return true;
}

float findFittingFontHeight (juce::Rectangle<float> area, const juce::StringArray& texts, const juce::Font& font)
{
    return findLargestFittingHeight (area.getHeight(), minimumHeight,
                                     [&] (float height) { return allTextsFitOneLine (texts, font.withHeight (height), area); });
}

juce::String shortenNameToFit (const StatusMessage& message, const juce::Font& font, float width, float maxHeight)
{
    const juce::Rectangle<float> area { width, maxHeight };
    const auto length = message.getNameLength();
    if (length < shortestNameCut || fitsWrapped (message, font, area))
        return message;

    // The longest name that fits, found by halving; a longer name never takes fewer lines.
    auto lo = shortestNameKept, hi = length;
    if (! fitsWrapped (message.withNameShortenedTo (lo), font, area))
        return message.withNameShortenedTo (lo);
    while (hi - lo > 1)
    {
        const auto mid = (lo + hi) / 2;
        if (fitsWrapped (message.withNameShortenedTo (mid), font, area))
            lo = mid;
        else
            hi = mid;
    }
    return message.withNameShortenedTo (lo);
}

FittedText fitWrappedMessage (const StatusMessage& wholeMessage, const juce::Font& font, juce::Rectangle<float> area,
                              float smallestHeight)
{
    // This runs on every paint of the browser's strip: the height the search last saw fit is
    // kept, so the usual message, whole at the full height, is laid out once and not again.
    const auto lowest = juce::jmin (smallestHeight, font.getHeight());
    const auto message = cutToBox (wholeMessage, font.withHeight (lowest), area);
    auto lastFittingHeight = -1.0f;
    const auto height = findLargestFittingHeight (font.getHeight(), lowest, [&] (float h)
    {
        const auto fits = fitsWrapped (message, font.withHeight (h), area);
        if (fits)
            lastFittingHeight = h;
        return fits;
    });
    const auto fontAtHeight = font.withHeight (height);
    // Only the lowest height is returned untried.
    if (lastFittingHeight == height || fitsWrapped (message, fontAtHeight, area))
        return { message, height };

    const auto shortened = shortenNameToFit (message, fontAtHeight, area.getWidth(), area.getHeight());
    const auto dropped = shortenTextToFit (cutWordsToWidth (shortened, fontAtHeight, area.getWidth()), fontAtHeight, area,
                                           juce::Justification::topLeft);
    // The "..." that ends the words kept may make the last of them too wide again.
    return { cutWordsToWidth (dropped, fontAtHeight, area.getWidth()), height };
}

int countMostCharactersShown (const juce::Font& font, juce::Rectangle<float> box)
{
    // A line only partly inside the box counts, and so does each line's break.
    const auto lines = (double) juce::jmax (0.0f, box.getHeight()) / juce::jmax (font.getHeight(), minimumHeight) + 1.0;
    const auto perLine = (double) juce::jmax (0.0f, box.getWidth()) / narrowestGlyphWidth (font) + 2.0;
    return (int) juce::jmin ((double) std::numeric_limits<int>::max(), std::floor (lines) * std::floor (perLine));
}

juce::String cutAfter (const juce::String& text, int characters)
{
    juce::String head;
    const auto cut = findCutIndex (text, characters, head);
    return cut < 0 ? text : head.substring (0, cut) + cutMark;
}

juce::String cutToBox (const juce::String& text, const juce::Font& font, juce::Rectangle<float> box, float squeezedTo)
{
    // Squeezed glyphs fit a line as many more times as they are narrower.
    const auto scale = squeezedTo > 0.0f ? juce::jmin (squeezedTo, 1.0f) : juce::Font::getDefaultMinimumHorizontalScaleFactor();
    return cutAfter (text, countMostCharactersShown (font, box.withWidth (box.getWidth() / scale)));
}

StatusMessage cutToBox (const StatusMessage& message, const juce::Font& font, juce::Rectangle<float> box)
{
    juce::String head;
    const auto cut = findCutIndex (message, countMostCharactersShown (font, box), head);
    return cut < 0 ? message : StatusMessage (head.substring (0, cut) + cutMark);
}

juce::String shortenTextToFit (const juce::String& wholeText, const juce::Font& font,
                               juce::Rectangle<float> area, juce::Justification justification)
{
    const auto fits = [&] (const juce::String& candidate)
    {
        const auto layout = layoutWrappedText (candidate, font, area.getWidth(), juce::Colours::white, justification);
        return (layout.getNumLines() <= 1 || ! isTooHigh (layout, area)) && layout.getWidth() <= area.getWidth() + roundingSlack;
    };

    const auto text = cutToBox (wholeText, font, area);
    if (fits (text))
        return text;

    auto words = juce::StringArray::fromTokens (text, " ", "");
    words.removeEmptyStrings();
    if (words.isEmpty())
        return {};
    const auto firstWords = [&] (int count) { return words.joinIntoString (" ", 0, count); };

    // The most words that fit with "..." after them, found by halving: more words never take
    // less room. All of them do not fit, or the text would have.
    int kept = 0, tooMany = words.size();
    while (tooMany - kept > 1)
    {
        const auto mid = (kept + tooMany) / 2;
        if (fits (firstWords (mid) + cutMark))
            kept = mid;
        else
            tooMany = mid;
    }

    // The next word is cut inside when even alone it could never show whole, so the shown text
    // fills the area; so is the first word when not even it fits.
    const auto& next = words[kept];
    if (kept > 0 && fits (next))
        return firstWords (kept) + cutMark;

    const auto before = kept > 0 ? firstWords (kept) + " " : juce::String();
    const auto startOf = [&] (int length) { return before + next.substring (0, allowedCutAtOrBefore (next, length)) + cutMark; };
    int length = 0, tooLong = next.length();
    while (tooLong - length > 1)
    {
        const auto mid = (length + tooLong) / 2;
        if (fits (startOf (mid)))
            length = mid;
        else
            tooLong = mid;
    }

    if (allowedCutAtOrBefore (next, length) > 0)
        return startOf (length);
    if (kept > 0)
        return firstWords (kept) + cutMark;
    // Not even one character fits: the first is shown all the same, unless it is a line break.
    auto first = 1;
    while (first < next.length() && ! CodePoints::isCutAllowedAt (next, first))
        ++first;
    return next.substring (0, first).trimEnd() + cutMark;
}

void drawTextShortenedToFit (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                             juce::Rectangle<float> area, juce::Colour colour, juce::Justification justification)
{
    const auto shown = shortenTextToFit (text, font, area, justification);
    const auto layout = layoutWrappedText (shown, font, area.getWidth(), colour, justification);
    const auto top = area.getY() + area.getHeight() * 0.5f - layout.getHeight() * 0.5f;
    layout.draw (g, { area.getX(), top, layout.getWidth(), layout.getHeight() });
}
}
