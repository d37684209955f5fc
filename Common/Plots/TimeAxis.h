#pragma once
// The time axis of a plot against hours (the day page's state of charge):
// from 0 to a round end at or just past the longest time the plot shows,
// ticks on round steps, at most eight of them. While the time is within two
// days its steps are hours or parts of an hour (a runtime of 1.4 h gets
// 0 to 1.4 h in steps of 0.2 h); beyond, whole days (24 h, 48 h, 120 h …),
// so the days show only where the time runs over days. A function of the
// time alone: the same on every screen, font and colour scheme.

namespace Voltmere {

struct TTimeAxis {
    double Max = 24;   // hours, the axis's end; it starts at 0
    double Step = 3;   // hours between ticks
    int TickCount = 9; // ticks at 0, Step, … Max
};

// The axis for a plot that ends at EndHours; one that is not above zero or
// not finite gets a day (0 to 24 h in steps of 3 h).
TTimeAxis TimeAxisFor(double EndHours);

} // namespace Voltmere
