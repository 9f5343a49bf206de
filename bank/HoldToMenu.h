#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** Turns a left press held still on a list into a right click, for touch screens and trackpads
    without a second button: after holdMs the callback receives a copy of the press marked as a
    popup-menu click. Moving further than dragSlopPx, releasing, or pressing on a scroll bar
    cancels it. Attached as a mouse listener (with nested children) to the list it serves.
    Message thread. */
class HoldToMenu : public juce::MouseListener,
                   private juce::Timer
{
public:
    HoldToMenu() = default;
    ~HoldToMenu() override { stopTimer(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** True when a click ends a press that was already delivered as a long press: the list
        ignores that click. */
    bool swallowsClick (const juce::MouseEvent& click) const;

    /** Delivers the pending press at once, as the timer would (the timer's own callback). */
    void timerCallback() override;

    bool isArmed() const noexcept { return pending.has_value(); }

    std::function<void (const juce::MouseEvent&)> callback;
    std::optional<juce::MouseEvent> pending;
    bool fired = false;
    juce::Time firedPressTime;

    static constexpr int holdMs = 1000;
    static constexpr int dragSlopPx = 6;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoldToMenu)
};
