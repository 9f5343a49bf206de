/*
 * Draws a notice bar in the colours of JUCE's standalone notification bar: a word-wrapped message
 * on a filled strip with a one-pixel bottom edge, plus a settings button at the right when a
 * callback is given. getHeightForWidth lays the text out at the same width that paint uses, so a
 * parent can size the bar to fit the wrapped message.
 */
#include "standalone/AudioDeviceNotice.h"

#include <cmath>

namespace
{
    // The text colour of JUCE's standalone notification bar (juce_StandaloneFilterWindow.h).
    const juce::Colour noticeTextColour = juce::Colours::black;
}

juce::Colour AudioDeviceNotice::getFillColour() { return juce::Colours::lightgoldenrodyellow; }
juce::Colour AudioDeviceNotice::getEdgeColour() { return juce::Colours::darkgoldenrod; }

AudioDeviceNotice::AudioDeviceNotice (std::function<void()> onSettings)
    : onSettingsClicked (std::move (onSettings))
{
    setOpaque (true);
    // Without a callback the button is never shown and no width is reserved for it beside the
    // text.
    if (onSettingsClicked != nullptr)
    {
        settingsButton.onClick = [this] { onSettingsClicked(); };
        addAndMakeVisible (settingsButton);
    }
}

void AudioDeviceNotice::setMessage (const juce::String& text)
{
    if (text == message)
        return;
    message = text;
    repaint();
}

int AudioDeviceNotice::getTextWidth (int width) const
{
    const auto buttonSpace = onSettingsClicked != nullptr ? buttonWidth : 0;
    // The margin and inset are taken from both sides; the result is at least 1, so the layout is
    // never given zero width.
    return std::max (1, width - 2 * (marginPx + textInsetPx) - buttonSpace);
}

juce::TextLayout AudioDeviceNotice::layoutText (float width) const
{
    juce::AttributedString text;
    // The desktop's default face, as JUCE's bar's label draws it.
    text.append (message, juce::Font (fontHeight), noticeTextColour);
    text.setJustification (juce::Justification::centredLeft);
    text.setWordWrap (juce::AttributedString::byWord);
    juce::TextLayout layout;
    layout.createLayout (text, width);
    return layout;
}

int AudioDeviceNotice::getHeightForWidth (int width) const
{
    const auto textHeight = (int) std::ceil (layoutText ((float) getTextWidth (width)).getHeight());
    // Never shorter than minimumHeight, even for a single short line.
    return std::max (minimumHeight, textHeight + 2 * marginPx);
}

juce::Rectangle<int> AudioDeviceNotice::getTextArea() const
{
    return getLocalBounds().reduced (marginPx + textInsetPx, marginPx).withWidth (getTextWidth (getWidth()));
}

void AudioDeviceNotice::paint (juce::Graphics& g)
{
    auto area = getLocalBounds();
    g.setColour (getEdgeColour());
    g.fillRect (area.removeFromBottom (1));
    g.setColour (getFillColour());
    g.fillRect (area);

    const auto textArea = getTextArea().toFloat();
    layoutText (textArea.getWidth()).draw (g, textArea);
}

void AudioDeviceNotice::resized()
{
    // The button sits centred in a column of buttonWidth at the right, inside the margin.
    const auto column = getLocalBounds().reduced (marginPx).removeFromRight (buttonWidth);
    settingsButton.setBounds (column.withSizeKeepingCentre (buttonWidth, buttonHeight));
}
