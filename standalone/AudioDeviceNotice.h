#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The bar the standalone app shows above its panel, and at the top of its audio settings,
    while its audio device is lost: the message word-wrapped to the bar's width, and in the app's
    window a button that opens the audio settings. It looks like the bar JUCE's standalone
    window shows when it mutes the input, which can sit just below it. Message thread. */
class AudioDeviceNotice : public juce::Component
{
public:
    /** With onSettings the bar has a Settings button that calls it. */
    explicit AudioDeviceNotice (std::function<void()> onSettings = {});

    void setMessage (const juce::String& text);
    const juce::String& getMessage() const noexcept { return message; }

    /** The height that shows the whole message at that width: at least JUCE's bar's. */
    int getHeightForWidth (int width) const;

    /** Where the message is drawn. */
    juce::Rectangle<int> getTextArea() const;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** JUCE's standalone notification bar: its height, inner margin and button size, and the
        inset of its label's text. */
    static constexpr int minimumHeight = 30, marginPx = 5, buttonWidth = 70, buttonHeight = 20, textInsetPx = 5;
    static constexpr float fontHeight = 15.0f;
    /** Its colours, JUCE's bar's: filled with the one, over a line of the other along the bottom. */
    static juce::Colour getFillColour();
    static juce::Colour getEdgeColour();

private:
    juce::TextLayout layoutText (float width) const;
    int getTextWidth (int width) const;

    juce::String message;
    std::function<void()> onSettingsClicked;
    juce::TextButton settingsButton { "Settings..." };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceNotice)
};
