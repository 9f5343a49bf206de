#pragma once

#include "platform/DefaultOpener.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A hyperlink that opens its web address through the platform layer: the framework's own
    button launches the browser through a shell command line on Linux. */
class DesktopLinkButton : public juce::HyperlinkButton
{
public:
    using juce::HyperlinkButton::HyperlinkButton;

protected:
    // Message thread.
    void clicked() override { Platform::openWebAddress (getURL().toString (true)); }
    void clicked (const juce::ModifierKeys&) override { clicked(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DesktopLinkButton)
};
