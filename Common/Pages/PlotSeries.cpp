#include "Common/Pages/PlotSeries.h"

#include <algorithm>
#include <cmath>

namespace Voltmere {

namespace {

// The line runs a quarter of a decade past the outermost points, so the
// ends of the data never sit on the ends of the line.
constexpr long double Margin = 1.7782794100389228L; // 10^0.25

TAxisRange CoverAll(const std::vector<TPlotPoint>& Points, bool Amperes)
{
    long double Low = 0, High = 0;
    bool First = true;
    for (const TPlotPoint& P : Points) {
        const long double V = Amperes ? P.Amperes : P.Hours;
        if (First || V < Low)
            Low = V;
        if (First || V > High)
            High = V;
        First = false;
    }
    return DecadeRange(Low, High);
}

} // namespace

TAxisRange DecadeRange(long double Low, long double High)
{
    long double LowDecade = std::floor(std::log10(Low));
    long double HighDecade = std::ceil(std::log10(High));
    if (HighDecade <= LowDecade)
        HighDecade = LowDecade + 1;
    return {static_cast<double>(std::pow(10.0L, LowDecade)), static_cast<double>(std::pow(10.0L, HighDecade))};
}

std::vector<TPlotPoint> LawCurve(const TLaw& Law, long double LowAmperes, long double HighAmperes,
                                 std::size_t Count)
{
    Count = std::max<std::size_t>(Count, 2);
    std::vector<TPlotPoint> Points;
    Points.reserve(Count);
    const long double LogLow = std::log(LowAmperes), LogHigh = std::log(HighAmperes);
    for (std::size_t I = 0; I < Count; ++I) {
        // The ends exactly as given, not as exp(log(x)) brings them back.
        const long double Amperes = I == 0           ? LowAmperes
                                  : I + 1 == Count ? HighAmperes
                                                   : std::exp(LogLow + (LogHigh - LogLow) * I / (Count - 1));
        Points.push_back({static_cast<double>(Amperes), static_cast<double>(Runtime(Law, Amperes))});
    }
    return Points;
}

TDatasheetPlot DatasheetPlot(const TFit& Fit)
{
    TDatasheetPlot Plot;
    Plot.Worst = Fit.Worst;
    long double Low = 0, High = 0;
    for (std::size_t I = 0; I < Fit.Ratings.size(); ++I) {
        const TFittedRating& R = Fit.Ratings[I];
        Plot.Ratings.push_back({static_cast<double>(R.Current), static_cast<double>(R.Hours)});
        if (I == 0 || R.Current < Low)
            Low = R.Current;
        if (I == 0 || R.Current > High)
            High = R.Current;
    }
    if (Plot.Ratings.empty())
        return Plot;
    Plot.Law = LawCurve(Fit.Law, Low / Margin, High * Margin, CurvePoints);
    std::vector<TPlotPoint> All = Plot.Ratings;
    All.insert(All.end(), Plot.Law.begin(), Plot.Law.end());
    Plot.Amperes = CoverAll(All, true);
    Plot.Hours = CoverAll(All, false);
    return Plot;
}

TLoadPlot LoadPlot(const TLaw& Law, long double Amperes, long double Runtime)
{
    TLoadPlot Plot;
    Plot.Load = {static_cast<double>(Amperes), static_cast<double>(Runtime)};
    // From the load and the rating's own current, a decade round both, so the
    // curve shows where the load stands against the rating.
    const long double RatingCurrent = Law.Capacity / Law.Hours;
    const long double Low = std::min(Amperes, RatingCurrent) / 10;
    const long double High = std::max(Amperes, RatingCurrent) * 10;
    Plot.Law = LawCurve(Law, Low, High, CurvePoints);
    std::vector<TPlotPoint> All = Plot.Law;
    All.push_back(Plot.Load);
    Plot.Amperes = CoverAll(All, true);
    Plot.Hours = CoverAll(All, false);
    return Plot;
}

} // namespace Voltmere
