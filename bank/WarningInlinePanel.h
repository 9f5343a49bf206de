#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The inline confirmation panel of the bank's operations. While it is open the browser does
    not close on an outside click. Message thread. */
class WarningInlinePanel : public juce::Component
{
public:
    WarningInlinePanel() { setVisible (false); }

    void visibilityChanged() override
    {
        if (onVisibilityChange)
            onVisibilityChange (isVisible());
    }

    void broughtToFront() override
    {
        if (onBroughtToFront)
            onBroughtToFront();
    }

    std::function<void (bool visible)> onVisibilityChange;
    std::function<void()> onBroughtToFront;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WarningInlinePanel)
};
