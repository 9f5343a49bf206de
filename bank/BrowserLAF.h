#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The browser's own look-and-feel, inherited by everything inside it: button fonts that scale
    with the button, tick boxes that grow with their toggle button, and the palette's colours
    for buttons, text boxes, scroll bars and lists (read once, at construction). Message
    thread. */
class BrowserLAF : public juce::LookAndFeel_V4
{
public:
    BrowserLAF();

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

    /** The tick box of a toggle button of this height: at x 4, centred vertically. */
    static juce::Rectangle<float> getTickBox (int buttonHeight);
    /** Where the toggle's text starts, right of the tick box. */
    static int getToggleTextLeft (int buttonHeight);

    /** The ring that shows which list has the keys: the colour of a focused text field's
        outline, as thick, drawn just inside the bounds over the list's own outline. */
    static void drawKeyboardFocusOutline (juce::Graphics&, juce::Rectangle<int> bounds);
    static constexpr int focusOutlineThickness = 2; // as the search box's focused outline

    static constexpr float buttonFontScale = 0.6f;   // of the button height
    static constexpr float toggleFontScale = 0.75f;  // of the button height
    static constexpr float tickScale = 1.1f;         // of the toggle's font size
    static constexpr float tickLeft = 4.0f;
    static constexpr int textGapAfterTick = 10;
    static constexpr int textRightTrim = 2;
    static constexpr int maxToggleTextLines = 10;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserLAF)
};
