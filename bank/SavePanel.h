#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The panel that SAVE AS, rename, new folder and the details editor open over the browser.
    The browser only shows, hides and places it; while it is open the browser neither scans the
    bank nor closes on an outside click. Message thread. */
class SavePanel : public juce::Component
{
public:
    SavePanel() { setVisible (false); }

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
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePanel)
};
