#pragma once

#include <algorithm>
#include <cmath>

/** Geometry of the large meter and the gain-reduction strip, shared by the meter code and the
    artwork: the level curve that picks needle, IN-strip and LED frames, the rectangles the
    frames and numbers go into (meter units: the meter is 482 x 256 of them), and where the
    needle pivots so the printed scale agrees with the needle frames. */
namespace MeterArt
{
    inline constexpr float meterWidth = 482.0f;
    inline constexpr float meterHeight = 256.0f;

    struct MeterRect
    {
        float x, y, w, h;
    };

    inline constexpr MeterRect needleArea { 73, 57, 329, 168 };
    inline constexpr MeterRect inputGainArea { 89, 80, 298, 80 };
    inline constexpr MeterRect inputLedArea { 27, 45, 26, 180 };
    inline constexpr MeterRect outputLedArea { 429, 45, 26, 180 };
    inline constexpr MeterRect inputPeakNumber { 67, 191, 55, 20 };
    inline constexpr MeterRect outputPeakNumber { 361, 191, 55, 20 };
    inline constexpr MeterRect inputLevelNumber { 30, 25, 44, 22 };
    inline constexpr MeterRect outputLevelNumber { 411, 25, 44, 22 };

    //==============================================================================
    inline constexpr float curveFloorDb = -60.0f;
    inline constexpr float curveExponent = 3.1f;

    /** The meter curve: 0 at -60 dB and below, 1 at 0 dB and above. */
    inline float curve (float levelDb) noexcept
    {
        const auto clamped = std::clamp (levelDb, curveFloorDb, 0.0f);
        return std::pow ((clamped - curveFloorDb) / -curveFloorDb, curveExponent);
    }

    /** The level in dB that the curve maps to the given fraction (0 … 1). */
    inline float levelForCurve (float fraction) noexcept
    {
        return curveFloorDb - curveFloorDb * std::pow (std::clamp (fraction, 0.0f, 1.0f), 1.0f / curveExponent);
    }

    /** The frame of an n-frame strip (needles, IN strip, LED column) that shows the level. */
    inline int frameForLevel (float levelDb, int frameCount) noexcept
    {
        return (int) std::lround ((float) (frameCount - 1) * curve (levelDb));
    }

    /** Levels at and above this show as hot: red numbers, red LEDs, the red scale zone. */
    inline constexpr float hotLevelDb = -3.0f;

    //==============================================================================
    /** Needle geometry inside a needle frame (329 x 168 pixels, drawn 1:1 into needleArea):
        the pivot lies below the frame, and frame k of 140 points at
        needleStartAngle + k / 139 of needleSweep (radians clockwise from vertical). */
    inline constexpr float needlePivotX = 164.5f;
    inline constexpr float needlePivotY = 205.0f;
    inline constexpr float needleLength = 180.0f;
    inline constexpr float needleStartAngleRadians = -0.837758f; // -48 degrees
    inline constexpr float needleSweepRadians = 1.675516f;       // 96 degrees

    /** Where needle frame k of n has any ink, in needle-frame pixels (329 x 168): the line from
        the pivot to the tip, grown by the needle's half width and its soft shadow. A meter
        repaints only these boxes when a needle moves. */
    inline MeterRect needleInkBounds (int frame, int frameCount) noexcept
    {
        constexpr float frameWidth = 329.0f, frameHeight = 168.0f;
        constexpr float inkMargin = 8.0f; // half width 1.3, shadow radius 2.5 at offset (2, 3)
        const auto angle = needleStartAngleRadians + needleSweepRadians * (float) frame / (float) (frameCount - 1);
        const auto tipX = needlePivotX + needleLength * std::sin (angle);
        const auto tipY = needlePivotY - needleLength * std::cos (angle);
        const auto left = std::max (0.0f, std::min (needlePivotX, tipX) - inkMargin);
        const auto right = std::min (frameWidth, std::max (needlePivotX, tipX) + inkMargin);
        const auto top = std::max (0.0f, tipY - inkMargin);
        return { left, top, std::max (0.0f, right - left), std::max (0.0f, frameHeight - top) };
    }

    /** The IN strip lights an arc around the same pivot, at this radius (meter units). */
    inline constexpr float inputGainArcRadius = 158.0f;

    //==============================================================================
    /** Gain-reduction strip: 11 frames over 0 … 20 dB with a skew of 0.9; frame k lights k
        segments; the number is drawn over the plain part right of numberAreaFraction. */
    inline constexpr int gainReductionSegments = 10;
    inline constexpr float gainReductionMaximumDb = 20.0f;
    inline constexpr float gainReductionSkew = 0.9f;
    inline constexpr float gainReductionNumberAreaFraction = 0.84f;

    inline int gainReductionFrame (float reductionDb) noexcept
    {
        const auto proportion = std::clamp (std::min (gainReductionMaximumDb, reductionDb) / gainReductionMaximumDb, 0.0f, 1.0f);
        return (int) std::lround ((float) gainReductionSegments * std::pow (proportion, gainReductionSkew));
    }

    /** The reduction at which segment s (1 … 10) lights. */
    inline float gainReductionForSegment (int segment) noexcept
    {
        return gainReductionMaximumDb * std::pow (((float) segment - 0.5f) / (float) gainReductionSegments, 1.0f / gainReductionSkew);
    }
}
