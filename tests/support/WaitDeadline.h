#pragma once

/** How long a test waits for something it expects to happen (a window to show, a click to land,
    a thread to reach a point). A wait returns the moment its condition holds, so the deadline
    only matters when something is wrong; it is long because the machine running the tests may be
    busy with builds (a window manager round trip, an index pass and a repaint have taken over 5 s
    there). */
namespace WaitDeadline
{
    constexpr int defaultMs = 30000;
}
