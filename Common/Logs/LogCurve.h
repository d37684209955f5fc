#pragma once
// A log's voltage curve kept small enough to draw, whatever the samples:
// the lowest and highest voltage in each of a fixed number of bins along
// the x axis (ampere-hours or hours delivered). Bins widen by doubling as
// the discharge goes on, so memory is fixed and no sample is left out of
// its bin's minimum and maximum. A plot draws one point pair per pixel
// column from them (ReducedSeries), never a point per sample.

#include <cstddef>
#include <vector>

namespace Voltmere {

struct TCurvePoint {
    double X = 0;
    double Volts = 0;
};

class TCurveReducer {
public:
    static constexpr std::size_t Bins = 2048;

    // X from 0 on, not decreasing from one call to the next.
    void Add(double X, double Volts);

    double Width() const { return BinWidth; }
    double Last() const { return LastX; }
    bool Empty() const { return Count == 0; }
    // Each bin that holds a sample: its lowest and highest voltage.
    struct TBin {
        double Low, High;
        bool Used = false;
    };
    const std::vector<TBin>& Contents() const { return Kept; }

private:
    void Widen();

    std::vector<TBin> Kept = std::vector<TBin>(Bins);
    double BinWidth = 1e-6;
    double LastX = 0;
    std::size_t Count = 0;
};

// The curve between XLow and XHigh as Columns pixel columns: for each column
// that holds samples its lowest then its highest voltage (or the one when
// they are equal), at the column's middle, in order of X. At most
// 2 * Columns points.
std::vector<TCurvePoint> ReducedSeries(const TCurveReducer& Curve, double XLow, double XHigh, std::size_t Columns);

} // namespace Voltmere
