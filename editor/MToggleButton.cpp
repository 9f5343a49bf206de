/*
 * Rejects presses made with the right button when refuseRightPress is set, and otherwise accepts
 * only points inside the fractional hit rectangle.
 */
#include "editor/MToggleButton.h"

#include "editor/HitRectangle.h"

bool MToggleButton::hitTest (int x, int y)
{
    if (refuseRightPress && juce::ModifierKeys::currentModifiers.isRightButtonDown())
        return false;

    return HitRectangle::contains ((float) getWidth(), (float) getHeight(), { hitX, hitY, hitWidth, hitHeight },
                                   (float) x, (float) y);
}
