#pragma once
// What the workbench plots draw, as numbers: the window's charts only place
// these points. Both plots share one frame, runtime in hours against the
// constant current in amperes on log-log axes, where Peukert's law is a
// straight line: a datasheet's ratings scatter about it, and a load is a
// point on it.

#include <cstddef>
#include <vector>

#include "Common/Law/Law.h"
#include "Common/Law/Fit.h"

namespace Voltmere {

// Points are doubles: they go to the drawing, not to further arithmetic.
struct TPlotPoint {
    double Amperes = 0;
    double Hours = 0;
};

// An axis from a power of ten to a power of ten, so a log axis always shows
// at least two labelled ticks.
struct TAxisRange {
    double Low = 1;
    double High = 10;
};

// The decades that hold Low..High (both above zero).
TAxisRange DecadeRange(long double Low, long double High);

// The law's runtime at Count currents spread evenly on a log scale from
// LowAmperes to HighAmperes, both included (Count at least 2).
std::vector<TPlotPoint> LawCurve(const TLaw& Law, long double LowAmperes, long double HighAmperes,
                                 std::size_t Count);

// How many points a law's line takes: it is straight on these axes, so few
// suffice; more show no difference.
inline constexpr std::size_t CurvePoints = 17;

struct TDatasheetPlot {
    std::vector<TPlotPoint> Ratings; // each rating at its current and hours, in the order given
    std::vector<TPlotPoint> Law;     // the fitted law across the ratings' currents and a little beyond
    std::size_t Worst = 0;           // index into Ratings of the worst-fitting one
    TAxisRange Amperes, Hours;
};
TDatasheetPlot DatasheetPlot(const TFit& Fit);

struct TLoadPlot {
    std::vector<TPlotPoint> Law;     // runtime against current around the load and the rating
    TPlotPoint Load;                 // the user's load and its runtime
    TAxisRange Amperes, Hours;
};
TLoadPlot LoadPlot(const TLaw& Law, long double Amperes, long double Runtime);

} // namespace Voltmere
