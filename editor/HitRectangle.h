#pragma once

/** A rectangle given as fractions of a control's size, as the panel's controls narrow their
    clickable area with it. */
namespace HitRectangle
{
    struct Fractions
    {
        float x, y, w, h;
    };

    /** Half-open on both axes, so two rectangles that share an edge never both claim a point. */
    inline bool contains (float width, float height, Fractions r, float px, float py) noexcept
    {
        const auto left = width * r.x, top = height * r.y;
        return left <= px && px < left + width * r.w
            && top <= py && py < top + height * r.h;
    }
}
