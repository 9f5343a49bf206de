/*
 * Readings at or above the display jump and re-arm the hold; lower readings pull it down only
 * after releaseHold.
 */
#include "editor/DisplayRamp.h"

DisplayRamp::DisplayRamp (float initialValue)
{
    ramp.reset (rampSteps);
    ramp.setCurrentAndTargetValue (initialValue);
}

bool DisplayRamp::update (float reading, int fallSteps) noexcept
{
    if (reading >= ramp.getCurrentValue())
    {
        ramp.setTargetValue (reading);
        ramp.skip (jumpSteps);
        released = false;
        return true;
    }

    if (released)
    {
        ramp.setTargetValue (reading);
        ramp.skip (fallSteps);
    }
    return false;
}
