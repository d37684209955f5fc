#include "Common/Law/Fit.h"

#include "Common/Text/Quantity.h"
#include "Platform/Failure.h"
#include "Platform/FloatMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Voltmere {

namespace {

// Exactly two ratings: the two-rating exponent, and a line through both.
TFit FitTwo(std::span<const TRating> Ratings)
{
    TFit Fit;
    const TLaw Law = LawFromRatings(Ratings[0], Ratings[1]);
    const std::size_t Longer = Ratings[0].Hours > Ratings[1].Hours ? 0 : 1;
    Fit.Law = TLaw{Law.N, Ratings[Longer].Hours, Ratings[Longer].Capacity};
    Fit.RSquared = 1;
    for (const TRating& R : Ratings)
        Fit.Ratings.push_back(TFittedRating{R.Hours, R.Capacity, CheckedDivide(R.Capacity, R.Hours), R.Capacity, 0});
    const std::size_t Shorter = 1 - Longer;
    TPairExponent Pair;
    Pair.FromHours = Ratings[Shorter].Hours;
    Pair.ToHours = Ratings[Longer].Hours;
    Pair.From = Shorter;
    Pair.To = Longer;
    if (!SameWithinRounding(Ratings[0].Hours, Ratings[1].Hours))
        Pair.N = Law.N;
    Fit.Pairs.push_back(Pair);
    return Fit;
}

std::string PoorFitWarning(long double FromHours, long double ToHours)
{
    return "the law fits these ratings poorly between " + QuantityText(FromHours) + " h and " + QuantityText(ToHours)
         + " h";
}

// The ratings' logarithms, base 2: the slope does not depend on the base,
// and base 2 is the cheapest to take and to undo. A datasheet's logarithms
// fit the stack.
class TLogs {
public:
    explicit TLogs(std::size_t Count)
    {
        if (Count > OnStack) {
            Heap.resize(2 * Count);
            X = Heap.data();
        }
        Y = X + Count;
    }
    long double* X = Stack; // of each rating's current
    long double* Y;         // of each rating's hours

private:
    static constexpr std::size_t OnStack = 64;
    long double Stack[2 * OnStack];
    std::vector<long double> Heap;
};

// The least-squares line of Y on X, as log H on log I.
struct TLine {
    long double MeanX = 0, MeanY = 0;
    long double Slope = 0, InverseSlope = 0;
    long double RSquared = 1;

    // The line's log of the current at Y.
    long double XAt(long double YValue) const { return MeanX + (YValue - MeanY) * InverseSlope; }
};

// How closely the fit works: its logarithms and the residuals' powers of
// two are taken in double precision, the rest stays extended. A datasheet
// gives four or five significant digits, so its n is known to 1e-4 at best;
// the fit's own arithmetic is some ten orders of magnitude finer:
//   each logarithm is within 2.3e-16 of the exact one, however large
//     (Log2InDouble), where log2l was within 1e-19;
//   the slope moves by at most that over the spread of the currents'
//     logarithms, (2.3e-16 + 2.3e-16) / 0.04 = 1.2e-14 even for ratings
//     whose currents lie only 2^(1/8) apart at n = 0.3 (a datasheet's lie a
//     factor of 2 or more apart: below 1e-15); R^2 moves by less, being 1
//     less a square of such errors over the spread;
//   a residual, 2^Miss - 1 by expm1 in double, is off by 4e-16 of itself,
//     and Miss by the 4.6e-16 of two logarithms: within 6e-14 of a percent;
//     the fitted capacity, the rating's over 2^Miss, by 5e-16 of itself.
// Shown as they are (n and a pair's n to 2 decimals, R^2 to 4, residuals to
// 1 or 2 decimals of a percent), such differences change a digit only for a
// value within about 1e-14 of a rounding step: a datasheet whose n falls
// there by chance is some two in 10^12, and a value exactly on a step
// (ratings made from n = 1.125) was already left to the last bit of either
// arithmetic. 25,000 random datasheets of 3 to 50 ratings with 4 or 5
// significant digits gave the same report, digit for digit, either way.

// log2 of a positive extended value to double precision: its binary exponent
// exactly, plus log2 of its 64-bit mantissa m in [1, 2) rounded to a double
// (off by 2^-53 of m, which moves the logarithm by 1.6e-16; glibc's log2 is
// within 0.55 of a unit of 2^-53 on [0, 1), 6e-17): within 2.3e-16
// absolute, for any exponent. Zero, negative, subnormal and non-finite
// values take CheckedLog2, and fail as it does.
long double Log2InDouble(long double X)
{
    static_assert(std::numeric_limits<long double>::digits == 64, "the x87 extended format");
    std::uint64_t Mantissa;
    std::uint16_t SignAndExponent;
    std::memcpy(&Mantissa, &X, sizeof Mantissa);
    std::memcpy(&SignAndExponent, reinterpret_cast<const unsigned char*>(&X) + sizeof Mantissa,
                sizeof SignAndExponent);
    const int Biased = SignAndExponent & 0x7fff;
    if ((SignAndExponent & 0x8000) != 0 || Biased == 0 || Biased == 0x7fff || (Mantissa >> 63) == 0)
        return CheckedLog2(X);
    // The top 63 bits as a signed whole number convert in one instruction,
    // rounded to the nearest double.
    const double M = static_cast<double>(static_cast<std::int64_t>(Mantissa >> 1)) * 0x1p-62;
    return static_cast<long double>(Biased - 16383) + std::log2(M);
}

// Each rating's current and logarithms; fails when every current is the
// same, for then there is no line.
void TakeLogs(std::span<const TRating> Ratings, TFit& Fit, TLogs& Logs)
{
    bool AllSameCurrent = true, AllSameHours = true;
    Fit.Ratings.reserve(Ratings.size());
    for (std::size_t I = 0; I < Ratings.size(); ++I) {
        const TRating& R = Ratings[I];
        const long double Current = CheckedDivide(R.Capacity, R.Hours);
        Fit.Ratings.push_back(TFittedRating{R.Hours, R.Capacity, Current, 0, 0});
        Logs.X[I] = Log2InDouble(Current);
        Logs.Y[I] = Log2InDouble(R.Hours);
        AllSameCurrent = AllSameCurrent && SameWithinRounding(Current, Fit.Ratings[0].Current);
        AllSameHours = AllSameHours && SameWithinRounding(R.Hours, Ratings[0].Hours);
    }
    if (AllSameCurrent)
        RaiseEqualCurrents(AllSameHours);
}

TLine Regress(const TLogs& Logs, std::size_t Count)
{
    long double SumX = 0, SumY = 0;
    for (std::size_t I = 0; I < Count; ++I) {
        SumX += Logs.X[I];
        SumY += Logs.Y[I];
    }
    TLine Line;
    Line.MeanX = SumX / Count;
    Line.MeanY = SumY / Count;
    long double Sxx = 0, Sxy = 0, Syy = 0;
    for (std::size_t I = 0; I < Count; ++I) {
        const long double Dx = Logs.X[I] - Line.MeanX, Dy = Logs.Y[I] - Line.MeanY;
        Sxx += Dx * Dx;
        Sxy += Dx * Dy;
        Syy += Dy * Dy;
    }
    Line.Slope = CheckedDivide(Sxy, Sxx);
    // A flat line (n = 0) gives no current at any hours, so no capacity to
    // compare the ratings with: its reciprocal is a division by zero.
    Line.InverseSlope = CheckedDivide(1, Line.Slope);
    Line.RSquared = Syy == 0 ? 1 : std::min(1.0L, Sxy / Sxx * (Sxy / Syy));
    return Line;
}

// The law passes through the fitted line at the longest rating's hours,
// the rate a monitor's capacity is usually asked at.
TLaw LawOfLine(std::span<const TRating> Ratings, const TLogs& Logs, const TLine& Line)
{
    std::size_t Longest = 0;
    for (std::size_t I = 1; I < Ratings.size(); ++I)
        if (Ratings[I].Hours > Ratings[Longest].Hours)
            Longest = I;
    TLaw Law;
    Law.N = -Line.Slope;
    Law.Hours = Ratings[Longest].Hours;
    Law.Capacity = CheckedMultiply(CheckedExp2(Line.XAt(Logs.Y[Longest])), Law.Hours);
    return Law;
}

// A rating's capacity over the fitted one is 2^Miss, Miss its current's
// logarithm less the line's at its hours; close fits miss by little.
void MeasureResiduals(TFit& Fit, const TLogs& Logs, const TLine& Line)
{
    long double WorstMagnitude = -1;
    for (std::size_t I = 0; I < Fit.Ratings.size(); ++I) {
        TFittedRating& F = Fit.Ratings[I];
        const long double Miss = Logs.X[I] - Line.XAt(Logs.Y[I]);
        if (Miss >= -1 && Miss <= 1) {
            constexpr double Ln2 = 0.693147180559945309417232121458176568;
            const double Excess = std::expm1(static_cast<double>(Miss) * Ln2);
            // 2^-Miss as a double reciprocal, which the pipeline overlaps
            // where an extended division holds everything up.
            F.Fitted = CheckedMultiply(F.Capacity, 1 / (1 + Excess));
            F.ResidualPercent = static_cast<long double>(Excess) * 100;
        } else {
            F.Fitted = CheckedMultiply(F.Capacity, CheckedExp2(-Miss));
            F.ResidualPercent = CheckedMultiply(CheckedExp2(Miss) - 1, 100);
        }
        if (std::fabs(F.ResidualPercent) > WorstMagnitude) {
            WorstMagnitude = std::fabs(F.ResidualPercent);
            Fit.Worst = I;
        }
    }
}

// The ratings' indices in order of hours; ratings at equal hours stay in
// the order given. Datasheets list their ratings in order of hours, one way
// or the other; only a table in another order needs sorting.
std::vector<std::size_t> OrderOfHours(std::span<const TRating> Ratings)
{
    const std::size_t Count = Ratings.size();
    std::vector<std::size_t> Order(Count);
    for (std::size_t I = 0; I < Count; ++I)
        Order[I] = I;
    const auto Shorter = [&](std::size_t A, std::size_t B) { return Ratings[A].Hours < Ratings[B].Hours; };
    bool Descending = true;
    for (std::size_t I = 1; I < Count && Descending; ++I)
        Descending = Ratings[I].Hours < Ratings[I - 1].Hours;
    if (Descending)
        std::reverse(Order.begin(), Order.end());
    else if (!std::is_sorted(Order.begin(), Order.end(), Shorter))
        std::stable_sort(Order.begin(), Order.end(), Shorter);
    return Order;
}

// Each pair of ratings next to each other in order of hours, with its own
// exponent; far pairs next to each other make one warning over the hours
// they span.
void PairExponents(std::span<const TRating> Ratings, TFit& Fit, const TLogs& Logs)
{
    const std::vector<std::size_t> Order = OrderOfHours(Ratings);
    bool InRun = false;
    long double RunFrom = 0, RunTo = 0;
    const auto EndRun = [&] {
        if (InRun)
            Fit.Warnings.push_back(PoorFitWarning(RunFrom, RunTo));
        InRun = false;
    };
    Fit.Pairs.reserve(Order.size() - 1);
    for (std::size_t K = 0; K + 1 < Order.size(); ++K) {
        const std::size_t A = Order[K], B = Order[K + 1];
        TPairExponent Pair;
        Pair.FromHours = Ratings[A].Hours;
        Pair.ToHours = Ratings[B].Hours;
        Pair.From = A;
        Pair.To = B;
        const bool SameHours = SameWithinRounding(Pair.FromHours, Pair.ToHours);
        const bool SameCurrent = SameWithinRounding(Fit.Ratings[A].Current, Fit.Ratings[B].Current);
        if (!SameHours && !SameCurrent && Logs.X[A] != Logs.X[B]) {
            Pair.N = (Logs.Y[B] - Logs.Y[A]) / (Logs.X[A] - Logs.X[B]);
            Pair.FarFromFit = std::fabs(*Pair.N - Fit.Law.N) > 0.1L;
        }
        if (Pair.FarFromFit) {
            if (!InRun)
                RunFrom = Pair.FromHours;
            InRun = true;
            RunTo = Pair.ToHours;
        } else {
            EndRun();
        }
        Fit.Pairs.push_back(Pair);
    }
    EndRun();
}

} // namespace

TFit FitRatings(std::span<const TRating> Ratings)
{
    // One rating is no line: nothing over nothing.
    if (Ratings.size() < 2)
        RaiseInvalidOp();
    if (Ratings.size() == 2)
        return FitTwo(Ratings);

    TFit Fit;
    TLogs Logs(Ratings.size());
    TakeLogs(Ratings, Fit, Logs);
    const TLine Line = Regress(Logs, Ratings.size());
    Fit.RSquared = Line.RSquared;
    Fit.Law = LawOfLine(Ratings, Logs, Line);
    MeasureResiduals(Fit, Logs, Line);
    if (Fit.RSquared < 0.99L)
        Fit.Warnings.push_back("R^2 = " + QuantityText(Fit.RSquared, 4)
                               + " lies below 0.99: one law does not describe these ratings closely");
    PairExponents(Ratings, Fit, Logs);
    return Fit;
}

} // namespace Voltmere
