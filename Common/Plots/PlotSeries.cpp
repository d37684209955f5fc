#include "Common/Plots/PlotSeries.h"

#include "Common/Text/Quantity.h"
#include "Platform/Failure.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Voltmere {

namespace {

constexpr std::int64_t StepsPerDecade = 20;
// A fifth of a decade beyond the outermost values: a marker stands clear of
// the axis limits, and the line runs on a little past the data.
constexpr long double MarginDecades = 0.2L;

std::int64_t FloorDiv(std::int64_t A, std::int64_t B)
{
    return A / B - ((A % B != 0) && ((A < 0) != (B < 0)));
}

std::int64_t CeilDiv(std::int64_t A, std::int64_t B)
{
    return -FloorDiv(-A, B);
}

bool OnDecade(std::int64_t Step)
{
    return Step % StepsPerDecade == 0;
}

// Decades strictly between the two ends.
std::int64_t DecadesInside(const TAxisSteps& S)
{
    return FloorDiv(S.HighStep - 1, StepsPerDecade) - CeilDiv(S.LowStep + 1, StepsPerDecade) + 1;
}

double PowerOfTen(long double Log)
{
    return static_cast<double>(std::pow(10.0L, Log));
}

bool Plottable(long double Value)
{
    return std::isfinite(Value) && Value >= PlotLowest && Value <= PlotHighest;
}

std::string Outside(const std::string& What, long double Value, const char* Unit)
{
    return "Not plotted: " + What + " " + PlainSignificantText(Value, 4) + " " + Unit
         + " lies outside what a plot shows (" + PlainSignificantText(PlotLowest, 1) + " to "
         + PlainSignificantText(PlotHighest, 1) + ").";
}

std::string ExponentOutside(long double N)
{
    return "Not plotted: n = " + PlainSignificantText(N, 4) + " lies outside a battery's range ("
         + QuantityText(PlotLowestN, 1) + " to " + QuantityText(PlotHighestN, 1) + ").";
}

bool PlottableExponent(long double N)
{
    return std::isfinite(N) && N >= PlotLowestN && N <= PlotHighestN;
}

struct TBounds {
    long double Low = 0, High = 0;
    bool Any = false;

    void Add(long double V)
    {
        Low = Any ? std::min(Low, V) : V;
        High = Any ? std::max(High, V) : V;
        Any = true;
    }
};

// The frame round the data; false when it cannot be made (the values were
// each checked before, so this is a last guard).
bool Frame(TPlotData& Plot, const TBounds& X, const TBounds& Y)
{
    const std::optional<TAxisRange> XRange = FittedLogRange(static_cast<double>(X.Low), static_cast<double>(X.High));
    const std::optional<TAxisRange> YRange = FittedLogRange(static_cast<double>(Y.Low), static_cast<double>(Y.High));
    if (!XRange || !YRange)
        return false;
    Plot.X = *XRange;
    Plot.Y = *YRange;
    return true;
}

const char* const NoFrame = "Not plotted: the values lie outside what a plot shows.";

// The law log t = log H + n log(C / H) - n log I, runtime against current.
std::vector<TPlotPoint> RuntimeLine(const TLaw& Law, const TAxisRange& X, const TAxisRange& Y)
{
    const long double Offset = std::log10(Law.Hours) + Law.N * std::log10(Law.Capacity / Law.Hours);
    return ClippedLine(Offset, -Law.N, X, Y);
}

// The law log C' = log C + (1 - 1/n)(log H' - log H), capacity against hours.
std::vector<TPlotPoint> CapacityLine(const TLaw& Law, const TAxisRange& X, const TAxisRange& Y)
{
    const long double Slope = 1 - 1 / Law.N;
    return ClippedLine(std::log10(Law.Capacity) - Slope * std::log10(Law.Hours), Slope, X, Y);
}

TPlotData Refused(TPlotData& Plot, std::string Why)
{
    Plot.Points.clear();
    Plot.Line.clear();
    Plot.Marked.reset();
    Plot.X = {};
    Plot.Y = {};
    Plot.Refused = std::move(Why);
    return std::move(Plot);
}

} // namespace

std::optional<TAxisSteps> FittedLogSteps(double Low, double High)
{
    if (!Plottable(Low) || !Plottable(High) || Low > High)
        return std::nullopt;
    // A hair of tolerance, so a value whose logarithm is a whole step in
    // exact arithmetic is taken as that step.
    constexpr long double Tolerance = 1e-9L;
    TAxisSteps S;
    S.LowStep = static_cast<std::int64_t>(
        std::floor((std::log10(static_cast<long double>(Low)) - MarginDecades) * StepsPerDecade + Tolerance));
    S.HighStep = static_cast<std::int64_t>(
        std::ceil((std::log10(static_cast<long double>(High)) + MarginDecades) * StepsPerDecade - Tolerance));
    if (OnDecade(S.LowStep))
        --S.LowStep;
    if (OnDecade(S.HighStep))
        ++S.HighStep;
    // Out to the nearer decade, and a step past it, until two are inside.
    while (DecadesInside(S) < 2) {
        const std::int64_t Below = FloorDiv(S.LowStep, StepsPerDecade) * StepsPerDecade;
        const std::int64_t Above = CeilDiv(S.HighStep, StepsPerDecade) * StepsPerDecade;
        if (S.LowStep - Below <= Above - S.HighStep)
            S.LowStep = Below - 1;
        else
            S.HighStep = Above + 1;
    }
    return S;
}

std::optional<TAxisRange> FittedLogRange(double Low, double High)
{
    const std::optional<TAxisSteps> S = FittedLogSteps(Low, High);
    if (!S)
        return std::nullopt;
    return TAxisRange{PowerOfTen(static_cast<long double>(S->LowStep) / StepsPerDecade),
                      PowerOfTen(static_cast<long double>(S->HighStep) / StepsPerDecade)};
}

std::vector<TPlotPoint> ClippedLine(long double Offset, long double Slope, const TAxisRange& X, const TAxisRange& Y)
{
    if (!std::isfinite(Offset) || !std::isfinite(Slope))
        return {};
    const long double XLow = std::log10(static_cast<long double>(X.Low));
    const long double XHigh = std::log10(static_cast<long double>(X.High));
    const long double YLow = std::log10(static_cast<long double>(Y.Low));
    const long double YHigh = std::log10(static_cast<long double>(Y.High));
    long double From = XLow, To = XHigh;
    if (Slope == 0) {
        if (Offset < YLow || Offset > YHigh)
            return {};
    } else {
        const long double AtLow = (YLow - Offset) / Slope, AtHigh = (YHigh - Offset) / Slope;
        From = std::max(From, std::min(AtLow, AtHigh));
        To = std::min(To, std::max(AtLow, AtHigh));
        if (!(From < To))
            return {};
    }
    // The ends kept inside the frame against the last bit of rounding.
    auto Point = [&](long double LogX) {
        return TPlotPoint{std::clamp(PowerOfTen(LogX), X.Low, X.High),
                          std::clamp(PowerOfTen(Offset + Slope * LogX), Y.Low, Y.High)};
    };
    return {Point(From), Point(To)};
}

TChartSize ReadableChartSize(int Width, int Height)
{
    Width = std::max(Width, 0);
    Height = std::max(Height, 0);
    // 8:5 in whole pixels, rounded down so the chart never overflows.
    if (static_cast<long long>(Width) * 5 > static_cast<long long>(Height) * 8)
        return {Height * 8 / 5, Height};
    if (Width < Height)
        return {Width, Width};
    return {Width, Height};
}

TPlotData DatasheetPlot(const TFit& Fit, TDatasheetView View, std::string Caption)
{
    TPlotData Plot;
    Plot.Caption = std::move(Caption);
    const bool Runtime = View == TDatasheetView::RuntimeAgainstCurrent;
    Plot.XTitle = Runtime ? "Current (A)" : "Hour rate (h)";
    Plot.YTitle = Runtime ? "Runtime (h)" : "Capacity (Ah)";
    if (Fit.Ratings.empty())
        return Refused(Plot, "Not plotted: no ratings.");
    if (!PlottableExponent(Fit.Law.N))
        return Refused(Plot, ExponentOutside(Fit.Law.N));

    TBounds X, Y;
    for (const TFittedRating& R : Fit.Ratings) {
        const long double Hours = R.Hours, Across = Runtime ? R.Current : R.Capacity;
        if (!Plottable(Hours))
            return Refused(Plot, Outside("the rating of", Hours, "h"));
        if (!Plottable(Across))
            return Refused(Plot, Runtime ? Outside("the current", Across, "A")
                                                    : Outside("the capacity", Across, "Ah"));
        X.Add(Runtime ? Across : Hours);
        Y.Add(Runtime ? Hours : Across);
    }
    if (!Frame(Plot, X, Y))
        return Refused(Plot, NoFrame);

    auto PointOf = [Runtime](const TFittedRating& R) {
        return Runtime ? TPlotPoint{static_cast<double>(R.Current), static_cast<double>(R.Hours)}
                       : TPlotPoint{static_cast<double>(R.Hours), static_cast<double>(R.Capacity)};
    };
    const std::size_t Count = Fit.Ratings.size();
    if (Count <= MaxPlottedPoints) {
        for (const TFittedRating& R : Fit.Ratings)
            Plot.Points.push_back(PointOf(R));
    } else {
        // An even sample along the axis, its ends included.
        std::vector<std::size_t> Order(Count);
        std::iota(Order.begin(), Order.end(), std::size_t(0));
        std::sort(Order.begin(), Order.end(), [&](std::size_t A, std::size_t B) {
            return PointOf(Fit.Ratings[A]).X < PointOf(Fit.Ratings[B]).X;
        });
        for (std::size_t I = 0; I < MaxPlottedPoints; ++I)
            Plot.Points.push_back(PointOf(Fit.Ratings[Order[I * (Count - 1) / (MaxPlottedPoints - 1)]]));
        Plot.Caption += " (" + std::to_string(MaxPlottedPoints) + " of " + std::to_string(Count) + " ratings shown)";
    }
    Plot.Marked = PointOf(Fit.Ratings[Fit.Worst]);
    Plot.Line = Runtime ? RuntimeLine(Fit.Law, Plot.X, Plot.Y) : CapacityLine(Fit.Law, Plot.X, Plot.Y);
    return Plot;
}

TPlotData TestsPlot(const TDischargeTest& First, const TDischargeTest& Second, const TLaw& Law, std::string Caption)
{
    TPlotData Plot;
    Plot.Caption = std::move(Caption);
    Plot.XTitle = "Current (A)";
    Plot.YTitle = "Runtime (h)";
    if (!PlottableExponent(Law.N))
        return Refused(Plot, ExponentOutside(Law.N));
    TBounds X, Y;
    for (const TDischargeTest* Test : {&First, &Second}) {
        if (!Plottable(Test->Amperes))
            return Refused(Plot, Outside("the current", Test->Amperes, "A"));
        if (!Plottable(Test->Hours))
            return Refused(Plot, Outside("the test of", Test->Hours, "h"));
        X.Add(Test->Amperes);
        Y.Add(Test->Hours);
        Plot.Points.push_back({static_cast<double>(Test->Amperes), static_cast<double>(Test->Hours)});
    }
    if (!Frame(Plot, X, Y))
        return Refused(Plot, NoFrame);
    Plot.Line = RuntimeLine(Law, Plot.X, Plot.Y);
    return Plot;
}

TPlotData LoadPlot(const TLaw& Law, long double Amperes, long double Runtime, std::string Caption)
{
    TPlotData Plot;
    Plot.Caption = std::move(Caption);
    Plot.XTitle = "Current (A)";
    Plot.YTitle = "Runtime (h)";
    if (!PlottableExponent(Law.N))
        return Refused(Plot, ExponentOutside(Law.N));
    const long double RatingCurrent = Law.Capacity / Law.Hours;
    if (!Plottable(Amperes))
        return Refused(Plot, Outside("the load", Amperes, "A"));
    if (!Plottable(Runtime))
        return Refused(Plot, Outside("the runtime", Runtime, "h"));
    if (!Plottable(RatingCurrent))
        return Refused(Plot, Outside("the rating's current", RatingCurrent, "A"));
    if (!Plottable(Law.Hours))
        return Refused(Plot, Outside("the rating of", Law.Hours, "h"));
    // The frame holds the load and the rating, so the line shows where the
    // load stands against what the battery is rated for.
    TBounds X, Y;
    X.Add(Amperes);
    X.Add(RatingCurrent);
    Y.Add(Runtime);
    Y.Add(Law.Hours);
    if (!Frame(Plot, X, Y))
        return Refused(Plot, NoFrame);
    Plot.Marked = TPlotPoint{static_cast<double>(Amperes), static_cast<double>(Runtime)};
    Plot.Line = RuntimeLine(Law, Plot.X, Plot.Y);
    return Plot;
}

double RoundStep(double Span, int MostLabels)
{
    if (!(Span > 0) || !std::isfinite(Span) || MostLabels < 1)
        return 1;
    const double Least = Span / MostLabels;
    double Decade = std::pow(10.0, std::floor(std::log10(Least)));
    for (;;) {
        for (const double Mantissa : {1.0, 2.0, 5.0})
            if (Mantissa * Decade >= Least * (1 - 1e-12))
                return Mantissa * Decade;
        Decade *= 10;
    }
}

void AddModelCurves(TPlotData& Plot, const TModelFits& Fits, TDatasheetView View)
{
    if (!Plot.Refused.empty())
        return;
    const bool Runtime = View == TDatasheetView::RuntimeAgainstCurrent;
    constexpr int Steps = 59;
    const long double Low = std::log10(static_cast<long double>(Plot.X.Low));
    const long double High = std::log10(static_cast<long double>(Plot.X.High));
    for (const TModelKind Kind : {TModelKind::Kinetic, TModelKind::Ceiling}) {
        if (Kind == TModelKind::Kinetic ? !Fits.Kinetic : !Fits.Ceiling)
            continue;
        TPlotCurve Curve;
        Curve.Name = Kind == TModelKind::Kinetic ? "Kinetic model" : "Ceiling model";
        for (int Step = 0; Step <= Steps; ++Step) {
            const long double X = std::pow(10.0L, Low + (High - Low) * Step / Steps);
            long double Y = 0;
            try {
                Y = Runtime ? ModelRuntime(Fits, Kind, X)
                    : Kind == TModelKind::Kinetic ? KineticCapacityAt(Fits.Kinetic->Model, X)
                                                  : CeilingCapacityAt(Fits.Ceiling->Model, X);
            } catch (const TFailure&) {
                continue; // a point beyond range is not drawn
            }
            if (std::isfinite(Y) && Y >= Plot.Y.Low && Y <= Plot.Y.High)
                Curve.Points.push_back(TPlotPoint{static_cast<double>(X), static_cast<double>(Y)});
        }
        Plot.Curves.push_back(std::move(Curve));
    }
}

} // namespace Voltmere
