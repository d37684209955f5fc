#include "Common/Plots/TimeAxis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Voltmere {

namespace {

// Steps in hundredths of an hour, so each end is an exact count of them.
constexpr std::array<std::int64_t, 13> HourSteps = {1, 2, 5, 10, 20, 25, 50, 100, 200, 300, 400, 600, 1200};
constexpr std::int64_t Day = 2400;
constexpr std::int64_t TwoDays = 2 * Day;
constexpr std::int64_t MostIntervals = 8;
// Far past any battery's runtime; the axis of a longer time ends here.
constexpr double LongestHours = 1e9;

std::int64_t IntervalsFor(double Hundredths, std::int64_t Step)
{
    // A time a hair over a round end (its decimal digits in binary) is taken
    // as that end.
    const double Intervals = Hundredths / static_cast<double>(Step);
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(Intervals * (1 - 1e-12))));
}

TTimeAxis AxisOf(std::int64_t Step, std::int64_t Intervals)
{
    TTimeAxis Axis;
    Axis.Step = static_cast<double>(Step) / 100;
    Axis.Max = static_cast<double>(Step * Intervals) / 100;
    Axis.TickCount = static_cast<int>(Intervals) + 1;
    return Axis;
}

} // namespace

TTimeAxis TimeAxisFor(double EndHours)
{
    if (!std::isfinite(EndHours) || !(EndHours > 0))
        EndHours = 24;
    EndHours = std::min(EndHours, LongestHours);
    const double Hundredths = EndHours * 100;
    if (IntervalsFor(Hundredths, TwoDays) <= 1) {
        for (const std::int64_t Step : HourSteps)
            if (const std::int64_t Intervals = IntervalsFor(Hundredths, Step); Intervals <= MostIntervals)
                return AxisOf(Step, Intervals);
    }
    // Whole days: 1, 2, 5, 10, 20, 50 … of them a step.
    for (std::int64_t Days = 1;; Days *= 10) {
        for (const std::int64_t Times : {1, 2, 5}) {
            const std::int64_t Step = Day * Days * Times;
            if (const std::int64_t Intervals = IntervalsFor(Hundredths, Step); Intervals <= MostIntervals)
                return AxisOf(Step, Intervals);
        }
    }
}

} // namespace Voltmere
