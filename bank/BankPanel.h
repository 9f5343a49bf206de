#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A panel the browser opens over itself (the save panel, the warning panel), created hidden.
    It tells the browser when it shows, hides or comes to the front, so the dimmed backdrop can
    follow it; while one is open the browser neither scans the bank nor closes on an outside
    click. Message thread. */
class BankPanel : public juce::Component
{
public:
    BankPanel() { setVisible (false); }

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
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankPanel)
};
