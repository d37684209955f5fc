#include "Common/Logs/LogCurve.h"

#include <algorithm>
#include <cmath>

namespace Voltmere {

void TCurveReducer::Add(double X, double Volts)
{
    if (!std::isfinite(X) || !std::isfinite(Volts) || X < 0)
        return;
    while (X >= BinWidth * Bins)
        Widen();
    const auto Index = std::min(Bins - 1, static_cast<std::size_t>(X / BinWidth));
    TBin& Bin = Kept[Index];
    if (!Bin.Used) {
        Bin = TBin{Volts, Volts, true};
    } else {
        Bin.Low = std::min(Bin.Low, Volts);
        Bin.High = std::max(Bin.High, Volts);
    }
    LastX = std::max(LastX, X);
    ++Count;
}

void TCurveReducer::Widen()
{
    for (std::size_t I = 0; I < Bins / 2; ++I) {
        const TBin A = Kept[2 * I], B = Kept[2 * I + 1];
        TBin Merged;
        if (A.Used && B.Used)
            Merged = TBin{std::min(A.Low, B.Low), std::max(A.High, B.High), true};
        else
            Merged = A.Used ? A : B;
        Kept[I] = Merged;
    }
    std::fill(Kept.begin() + Bins / 2, Kept.end(), TBin{});
    BinWidth *= 2;
}

std::vector<TCurvePoint> ReducedSeries(const TCurveReducer& Curve, double XLow, double XHigh, std::size_t Columns)
{
    std::vector<TCurvePoint> Points;
    if (Columns == 0 || !(XHigh > XLow) || Curve.Empty())
        return Points;
    const double ColumnWidth = (XHigh - XLow) / static_cast<double>(Columns);
    const auto& Bins = Curve.Contents();
    std::size_t Column = 0;
    bool Open = false;
    double Low = 0, High = 0;
    const auto Close = [&] {
        if (!Open)
            return;
        const double X = XLow + (static_cast<double>(Column) + 0.5) * ColumnWidth;
        Points.push_back({X, Low});
        if (High != Low)
            Points.push_back({X, High});
        Open = false;
    };
    for (std::size_t I = 0; I < Bins.size(); ++I) {
        if (!Bins[I].Used)
            continue;
        const double X = (static_cast<double>(I) + 0.5) * Curve.Width();
        if (X < XLow || X > XHigh)
            continue;
        const auto At = std::min(Columns - 1, static_cast<std::size_t>((X - XLow) / ColumnWidth));
        if (At != Column)
            Close();
        Column = At;
        if (!Open) {
            Low = Bins[I].Low;
            High = Bins[I].High;
            Open = true;
        } else {
            Low = std::min(Low, Bins[I].Low);
            High = std::max(High, Bins[I].High);
        }
    }
    Close();
    return Points;
}

} // namespace Voltmere
