#include "editor/TextFitting.h"

#include "core/storage/CodePoints.h"

namespace TextFitting
{
namespace
{
    constexpr float unlimitedHeight = 1.0e7f, unlimitedWidth = 1.0e7f;
    constexpr float roundingSlack = 0.01f;
    constexpr float heightResolution = 0.05f;
    constexpr int maximumHalvings = 24;
    constexpr float minimumHeight = 1.0f;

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

FittedText fitWrappedMessage (const StatusMessage& message, const juce::Font& font, juce::Rectangle<float> area,
                              float smallestHeight)
{
    // This runs on every paint of the browser's strip: the height the search last saw fit is
    // kept, so the usual message, whole at the full height, is laid out once and not again.
    const auto lowest = juce::jmin (smallestHeight, font.getHeight());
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

juce::String shortenTextToFit (const juce::String& text, const juce::Font& font,
                               juce::Rectangle<float> area, juce::Justification justification)
{
    const auto layoutOf = [&] (const juce::String& candidate)
    { return layoutWrappedText (candidate, font, area.getWidth(), juce::Colours::white, justification); };

    if (! isTooHigh (layoutOf (text), area))
        return text;

    auto words = juce::StringArray::fromTokens (text, " ", "");
    words.removeEmptyStrings();
    auto shown = text;
    while (words.size() > 1)
    {
        words.remove (words.size() - 1);
        shown = words.joinIntoString (" ") + "...";
        if (! isTooHigh (layoutOf (shown), area))
            break;
    }
    return shown;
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
