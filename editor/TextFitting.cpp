#include "editor/TextFitting.h"

namespace TextFitting
{
namespace
{
    constexpr float unlimitedHeight = 1.0e7f;
    constexpr float roundingSlack = 0.01f;
    constexpr float heightResolution = 0.05f;
    constexpr int maximumHalvings = 24;
    constexpr float smallestHeight = 1.0f;

    bool isTooHigh (const juce::TextLayout& layout, juce::Rectangle<float> area)
    {
        return layout.getHeight() > area.getHeight() + roundingSlack;
    }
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
    const auto fullHeight = area.getHeight();
    if (allTextsFitOneLine (texts, font.withHeight (fullHeight), area))
        return fullHeight;

    auto lo = smallestHeight, hi = fullHeight;
    for (int halvings = 0; halvings < maximumHalvings && hi - lo > heightResolution; ++halvings)
    {
        const auto mid = (lo + hi) * 0.5f;
        if (allTextsFitOneLine (texts, font.withHeight (mid), area))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

float findWrappedFittingFontHeight (juce::Rectangle<float> area, const juce::String& text, const juce::Font& font)
{
    const auto fits = [&] (float height)
    {
        const auto layout = layoutWrappedText (text, font.withHeight (height), area.getWidth(), juce::Colours::white,
                                               juce::Justification::topLeft);
        return layout.getHeight() <= area.getHeight() + roundingSlack && layout.getWidth() <= area.getWidth() + roundingSlack;
    };

    const auto fullHeight = font.getHeight();
    if (fits (fullHeight))
        return fullHeight;

    auto lo = smallestHeight, hi = fullHeight;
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
