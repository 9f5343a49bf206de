#pragma once

/** A rectangle given as fractions of a control's size, as the panel's controls narrow their
    clickable area with it. */
namespace HitRectangle
{
    struct Fractions
    {
        float x, y, w, h;
    };

    /** Half-open on both axes, so two rectangles that share an edge never both claim a point.
        Fractions such as 0.6 are not exact in binary: an edge a hair past a whole pixel still
        counts as on that pixel. */
    inline bool contains (float width, float height, Fractions r, float px, float py) noexcept
    {
        constexpr float edgeTolerance = 1.0e-3f;
        const auto left = width * r.x, top = height * r.y;
        return left - edgeTolerance <= px && px < left + width * r.w - edgeTolerance
            && top - edgeTolerance <= py && py < top + height * r.h - edgeTolerance;
    }
}
