/*
 * Draws the inline confirmation panel, lays its OK and CANCEL buttons along the bottom right and
 * routes their clicks to onAction and onCancel. Every length is a design unit at a 576-pixel width
 * that px scales, so paint, resized and getMessageArea grow and shrink with the width together.
 */
#include "bank/WarningInlinePanel.h"

#include "bank/BankColours.h"
#include "editor/TextFitting.h"

// Lengths are designed at a panel width of 576 pixels and scale with the width.

namespace
{
    constexpr float marginY = 12, marginX = 16;
    constexpr float buttonHeight = 24, buttonWidth = 90, buttonGap = 8;
    constexpr float corner = 6, outlineWidth = 1.4f, messageFont = 12;
    /** Room kept between the message and the buttons. */
    constexpr float messageBottomSpace = 32;
}

WarningInlinePanel::WarningInlinePanel()
{
    using namespace BankColours;
    for (auto* button : { &okButton, &cancelButton })
    {
        button->setLookAndFeel (&buttonLaf);
        button->setColour (juce::TextButton::textColourOffId, get (mainText));
        addAndMakeVisible (button);
    }
    okButton.setColour (juce::TextButton::buttonColourId, get (caret));
    cancelButton.setColour (juce::TextButton::buttonColourId, get (labelText));

    // Copies: the action may hide the panel, replace these members or open another panel.
    okButton.onClick = [this]
    {
        if (auto action = onAction)
            action();
    };
    cancelButton.onClick = [this]
    {
        if (auto cancel = onCancel)
            cancel();
        else
            setVisible (false);
    };
}

WarningInlinePanel::~WarningInlinePanel()
{
    for (auto* button : { &okButton, &cancelButton })
        button->setLookAndFeel (nullptr);
}

int WarningInlinePanel::px (float units) const
{
    // Scales a design length by width over designWidth and rounds: at a width of 288, px (12)
    // gives 6 and px (90) gives 45.
    return juce::roundToInt (units * (float) getWidth() / designWidth);
}

void WarningInlinePanel::resized()
{
    // Clamped at zero so a very short panel gives no negative height; the buttons then shrink to
    // what is left instead of keeping buttonHeight.
    const auto innerHeight = juce::jmax (0, getHeight() - 2 * px (marginY));
    const auto h = juce::jmin (px (buttonHeight), innerHeight);
    const auto y = getHeight() - px (marginY) - h;
    // CANCEL sits at the right margin and OK one gap to its left: at width 576, CANCEL starts at
    // 470 and OK at 372.
    cancelButton.setBounds (getWidth() - px (marginX) - px (buttonWidth), y, px (buttonWidth), h);
    okButton.setBounds (cancelButton.getX() - px (buttonGap) - px (buttonWidth), y, px (buttonWidth), h);
}

juce::Rectangle<int> WarningInlinePanel::getMessageArea() const
{
    // The area lies below the top margin and above the bottom margin plus messageBottomSpace,
    // which keeps the text clear of the buttons; at 576 by 120 the area is 544 by 64.
    return { px (marginX), px (marginY), juce::jmax (0, getWidth() - 2 * px (marginX)),
             juce::jmax (0, getHeight() - 2 * px (marginY) - px (messageBottomSpace)) };
}

void WarningInlinePanel::paint (juce::Graphics& g)
{
    BankColours::refresh();
    using namespace BankColours;
    const auto u = (float) getWidth() / designWidth;
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (get (panelGround));
    g.fillRoundedRectangle (bounds, corner * u);
    g.setColour (get (outline));
    g.drawRoundedRectangle (bounds, corner * u, outlineWidth * u);

    g.setColour (get (mainText));
    const juce::Font font (messageFont * u);
    g.setFont (font);
    const auto area = getMessageArea();
    g.drawFittedText (TextFitting::cutToBox (message, font, area.toFloat(), 0.0f), area, juce::Justification::centredTop, maxMessageLines);
}
