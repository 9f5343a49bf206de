/*
 * Each press re-arms a hold timer; a drag past the slop or a release disarms it. When the timer
 * fires, the press is re-sent to the callback as a right-button event. The press's time is
 * remembered so that the click ending that same press can be recognised by swallowsClick.
 */
#include "bank/HoldToMenu.h"

namespace
{
    // Walks up the parents, so a press on any child of a scroll bar also counts.
    bool isOnScrollBar (juce::Component* component)
    {
        for (auto* c = component; c != nullptr; c = c->getParentComponent())
            if (dynamic_cast<juce::ScrollBar*> (c) != nullptr)
                return true;
        return false;
    }
}

void HoldToMenu::mouseDown (const juce::MouseEvent& e)
{
    // A new press first drops any press still pending from before.
    stopTimer();
    pending.reset();

    // Only plain left presses arm the timer. A press that is already a popup-menu click opens its
    // menu by itself.
    if (! e.mods.isLeftButtonDown() || e.mods.isPopupMenu() || isOnScrollBar (e.eventComponent))
        return;

    pending.emplace (e);
    startTimer (holdMs);
}

void HoldToMenu::mouseDrag (const juce::MouseEvent& e)
{
    // The distance is rounded before the test. With dragSlopPx 6, a 6.4 px move rounds to 6 and
    // keeps the press; 6.6 px rounds to 7 and cancels it.
    if (juce::roundToInt (e.position.getDistanceFrom (e.mouseDownPosition)) > dragSlopPx)
    {
        stopTimer();
        pending.reset();
    }
}

void HoldToMenu::mouseUp (const juce::MouseEvent&)
{
    stopTimer();
    pending.reset();
}

void HoldToMenu::timerCallback()
{
    stopTimer();
    if (! pending.has_value())
        return;

    const auto& p = *pending;
    // The copy adds rightButtonModifier, so the receiver sees isPopupMenu() true. The position is
    // rounded to whole pixels.
    const juce::MouseEvent asMenuClick (p.source, p.position.roundToInt().toFloat(),
                                        p.mods.withFlags (juce::ModifierKeys::rightButtonModifier),
                                        p.pressure, p.orientation, p.rotation, p.tiltX, p.tiltY,
                                        p.eventComponent, p.originalComponent, p.eventTime,
                                        p.mouseDownPosition, p.mouseDownTime,
                                        p.getNumberOfClicks(), false);
    firedPressTime = p.mouseDownTime;
    pending.reset();
    fired = true;

    if (callback)
        callback (asMenuClick);
}

bool HoldToMenu::swallowsClick (const juce::MouseEvent& click) const
{
    // The click is matched by its press time, so only the click that ends the delivered press is
    // swallowed. Popup-menu clicks always pass through.
    return fired && ! click.mods.isPopupMenu() && click.mouseDownTime == firedPressTime;
}
