/*
 * Gives the browser its own look-and-feel: palette colours read once at construction, fonts and
 * tick boxes sized from the control's height, and a focus ring drawn in the live accent colour.
 * The scroll-bar colours are derived from the outline and list colours instead of having palette
 * entries of their own. getTickBox and getToggleTextLeft are static, so drawToggleButton and any
 * caller get the same geometry from a button height alone.
 */
#include "bank/BrowserLAF.h"

#include "bank/BankColours.h"

namespace
{
    // Scroll bars are tinted from the list colours rather than given colours of their own, so a
    // theme keeps them in its family: the thumb lighter than the outline, the track darker than
    // the list.
    constexpr double thumbLightening = 0.8695652;
    constexpr double trackDarkening = 0.8;

    juce::Colour lightenTowardsWhite (juce::Colour c, double keep)
    {
        // Keeps the fraction keep of each channel's distance to white, truncated; with keep 0.5, a
        // channel of 55 becomes 255 - 200 * 0.5 = 155. Alpha is unchanged.
        auto channel = [keep] (juce::uint8 v) { return (juce::uint8) (int) (255.0 - (255.0 - v) * keep); };
        return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
    }

    juce::Colour scaleChannels (juce::Colour c, double factor)
    {
        // Multiplies each channel and truncates; with trackDarkening 0.8, 200 becomes 160 and 255
        // becomes 204. Alpha is unchanged.
        auto channel = [factor] (juce::uint8 v) { return (juce::uint8) (int) (v * factor); };
        return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
    }

    // The text highlight is the accent colour at this alpha, out of 0xff.
    constexpr juce::uint8 textHighlightAlpha = 0x66;
}

BrowserLAF::BrowserLAF()
{
    using namespace BankColours;
    const auto& p = ThemePalette::current();

    // These are defaults for buttons that set no colours; the browser gives its footer, tags and
    // star buttons their own colours.
    setColour (juce::TextButton::buttonColourId, p[arrowFill]);
    setColour (juce::TextButton::buttonOnColourId, p[buttonOn]);
    setColour (juce::TextButton::textColourOffId, p[glyph]);
    setColour (juce::TextButton::textColourOnId, p[glyph]);
    setColour (juce::ComboBox::outlineColourId, p[outline]);
    setColour (juce::ToggleButton::textColourId, p[mainText]);
    setColour (juce::ToggleButton::tickColourId, p[caret]);
    setColour (juce::ToggleButton::tickDisabledColourId, p[outline]);
    setColour (juce::TextEditor::backgroundColourId, p[listBackground]);
    setColour (juce::TextEditor::textColourId, p[mainText]);
    setColour (juce::TextEditor::highlightedTextColourId, p[mainText]);
    setColour (juce::TextEditor::outlineColourId, p[outline]);
    setColour (juce::TextEditor::focusedOutlineColourId, p[accent]);
    setColour (juce::TextEditor::highlightColourId, p[accent].withAlpha (textHighlightAlpha));
    setColour (juce::CaretComponent::caretColourId, p[caret]);
    setColour (juce::ScrollBar::thumbColourId, lightenTowardsWhite (p[outline], thumbLightening));
    setColour (juce::ScrollBar::trackColourId, scaleChannels (p[listBackground], trackDarkening));
    setColour (juce::ListBox::backgroundColourId, p[listBackground]);
    setColour (juce::ListBox::outlineColourId, p[outline]);
}

juce::Font BrowserLAF::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The font height is 0.6 of the button height; a 24-pixel button gets 14.4.
    return juce::Font ((float) buttonHeight * buttonFontScale);
}

juce::Rectangle<float> BrowserLAF::getTickBox (int buttonHeight)
{
    // For a 24-pixel toggle: the box is 24 * 0.75 * 1.1 = 19.8 square, at x 4 and y (24 - 19.8) /
    // 2 = 2.1.
    const auto tick = (float) buttonHeight * toggleFontScale * tickScale;
    return { tickLeft, ((float) buttonHeight - tick) * 0.5f, tick, tick };
}

int BrowserLAF::getToggleTextLeft (int buttonHeight)
{
    // For 24 pixels: round(19.8) + 10 = 30.
    return juce::roundToInt (getTickBox (buttonHeight).getWidth()) + textGapAfterTick;
}

void BrowserLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const auto height = button.getHeight();
    const auto fontSize = (float) height * toggleFontScale;
    const auto box = getTickBox (height);

    drawTickBox (g, button, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                 button.getToggleState(), button.isEnabled(), highlighted, down);

    // A disabled toggle draws its text at half opacity.
    constexpr float disabledOpacity = 0.5f;
    g.setColour (button.findColour (juce::ToggleButton::textColourId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : disabledOpacity));
    g.setFont (fontSize);

    const auto left = getToggleTextLeft (height);
    // The text area is trimmed 2 pixels on the right, and jmax keeps its width from going negative
    // on a narrow button.
    const auto textArea = button.getLocalBounds().withTrimmedLeft (left)
                                .withWidth (juce::jmax (0, button.getWidth() - left - textRightTrim));
    g.drawFittedText (button.getButtonText(), textArea, juce::Justification::centredLeft, maxToggleTextLines);
}

void BrowserLAF::drawKeyboardFocusOutline (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    // Read when drawn, not at construction, so the ring follows a theme change as the list rows
    // do.
    BankColours::refresh();
    g.setColour (BankColours::get (BankColours::accent));
    // drawRect draws the ring inside bounds, at focusOutlineThickness pixels.
    g.drawRect (bounds, focusOutlineThickness);
}
