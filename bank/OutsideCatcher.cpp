#include "bank/OutsideCatcher.h"

#include "bank/VXBankBrowser.h"
#include "core/Clock.h"
#include "editor/InlineMenu.h"

namespace
{
    /** The signed distance from b to a on the wrapping 32-bit millisecond counter. */
    int signedDifference (juce::uint32 a, juce::uint32 b) noexcept
    {
        return (int) (a - b);
    }
}

OutsideCatcher::OutsideCatcher (VXBankBrowser& browserToServe) : browser (browserToServe)
{
    setInterceptsMouseClicks (true, false);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

OutsideCatcher::~OutsideCatcher()
{
    stopTimer();
}

bool OutsideCatcher::isGuardActive (juce::uint32 now) const noexcept
{
    return guardUntil != 0 && signedDifference (now, guardUntil) < 1;
}

bool OutsideCatcher::guardHasTimeLeft (juce::uint32 now) const noexcept
{
    return guardUntil != 0 && signedDifference (now, guardUntil) <= 0;
}

void OutsideCatcher::mouseDown (const juce::MouseEvent&)
{
    if (! browser.canCloseByOutsideClick())
        return;

    // The guard counts from when the close is done: on a busy machine the editor's resize can
    // take longer than the guard itself, and a quick second click would then reach the control
    // under the pointer. It is set before too, so the layer stays while the browser closes.
    armGuard();
    browser.closeBrowser();
    armGuard();
    browser.syncOutsideCatcher();
}

void OutsideCatcher::armGuard() noexcept
{
    guardUntil = Clock::getMillisecondCounter() + guardMs;
    if (guardUntil == 0)
        guardUntil = 1; // 0 means "no guard"
}

bool OutsideCatcher::hitTest (int x, int y)
{
    auto* parent = getParentComponent();
    if (parent != nullptr)
        for (auto* child : parent->getChildren())
            if (child->isVisible() && dynamic_cast<InlineMenu*> (child) != nullptr)
                return false;

    if (! browser.isVisible())
        return isGuardActive (Clock::getMillisecondCounter());

    if (parent != nullptr && browser.getParentComponent() == parent
        && parent->getIndexOfChildComponent (this) < parent->getIndexOfChildComponent (&browser))
        return true;

    const auto inBrowser = browser.getLocalPoint (this, juce::Point<float> ((float) x, (float) y)).roundToInt();
    return ! browser.getLocalBounds().contains (inBrowser);
}

void OutsideCatcher::visibilityChanged()
{
    if (isVisible() && ! browser.isVisible()
        && (guardUntil == 0 || signedDifference (Clock::getMillisecondCounter(), guardUntil) > 0))
        browser.syncOutsideCatcher();
}

void OutsideCatcher::timerCallback()
{
    stopTimer();
    // The timer only wakes the guard up; the clock the rest of the product reads decides whether
    // its time is over (otherwise the layer could go while hitTest still swallows clicks).
    if (! guardHasTimeLeft (Clock::getMillisecondCounter()))
        guardUntil = 0;
    browser.syncOutsideCatcher();
}
