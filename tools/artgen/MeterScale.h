#pragma once

#include "editor/MeterArt.h"

#include <juce_graphics/juce_graphics.h>

/** Where the needle points for a level, in meter units: the face's printed scale, the needle
    frames and the IN strip all use these, so every mark sits where a needle frame lands. */
namespace MeterScale
{
    /** The pivot in meter units (482 x 256 per meter). */
    inline juce::Point<float> pivot()
    {
        return { MeterArt::needleArea.x + MeterArt::needlePivotX, MeterArt::needleArea.y + MeterArt::needlePivotY };
    }

    /** The needle angle (radians clockwise from vertical) for a fraction of the sweep. */
    inline float angleForFraction (float fraction)
    {
        return MeterArt::needleStartAngleRadians + MeterArt::needleSweepRadians * fraction;
    }

    /** The angle at which needle frame k of n stands. */
    inline float angleForFrame (int frame, int frameCount)
    {
        return angleForFraction ((float) frame / (float) (frameCount - 1));
    }

    /** The angle the meter shows a level at (the meter curve). */
    inline float angleForLevel (float levelDb)
    {
        return angleForFraction (MeterArt::curve (levelDb));
    }
}
