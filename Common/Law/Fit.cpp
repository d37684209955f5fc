#include "Common/Law/Fit.h"

#include "Common/Text/Quantity.h"
#include "Platform/Failure.h"
#include "Platform/FloatMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace Voltmere {

namespace {

// The probability that |T| < t for Student's T on Freedom degrees of
// freedom, written in Theta = atan(t / sqrt(Freedom)) (Abramowitz and
// Stegun, Handbook of Mathematical Functions, 26.7.3 and 26.7.4): a finite
// sum of powers of cos(Theta), exact for a whole number of degrees:
//   odd:  (2 / pi) * (Theta + sin(Theta) * (cos + 2/3 cos^3 + 2*4/(3*5) cos^5 + ... to cos^(v-2)))
//   even: sin(Theta) * (1 + 1/2 cos^2 + 1*3/(2*4) cos^4 + ... to cos^(v-2))
long double TwoSidedT(long double Theta, std::size_t Freedom)
{
    constexpr long double Pi = 3.141592653589793238462643383279502884L;
    const long double Sin = sinl(Theta), Cos = cosl(Theta), Cos2 = Cos * Cos;
    if (Freedom % 2 == 1) {
        long double Term = Cos, Sum = Freedom > 1 ? Cos : 0;
        for (std::size_t K = 3; K + 1 < Freedom; K += 2) {
            Term *= static_cast<long double>(K - 1) / K * Cos2;
            Sum += Term;
        }
        return 2 / Pi * (Theta + Sin * Sum);
    }
    long double Term = 1, Sum = 1;
    for (std::size_t K = 2; K + 1 < Freedom; K += 2) {
        Term *= static_cast<long double>(K - 1) / K * Cos2;
        Sum += Term;
    }
    return Sin * Sum;
}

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
    Pair.FromCurrent = Fit.Ratings[Shorter].Current;
    Pair.ToCurrent = Fit.Ratings[Longer].Current;
    Pair.N = Law.N;
    Fit.Pairs.push_back(Pair);
    Fit.Law.Covers = Law.Covers;
    return Fit;
}

// The lowest and the highest of the ratings' currents.
TCurrentRange CoveredCurrents(const TFit& Fit)
{
    const auto [Lowest, Highest] = std::minmax_element(
        Fit.Ratings.begin(), Fit.Ratings.end(),
        [](const TFittedRating& A, const TFittedRating& B) { return A.Current < B.Current; });
    return TCurrentRange{Lowest->Current, Highest->Current};
}

// Hours to the second and beyond (six decimals, trailing zeros dropped), so
// two rates a minute apart never read alike, as they did to two decimals;
// a typed value of up to six decimals reads as typed.
std::string HoursText(long double Hours)
{
    return QuantityText(Hours, 6) + " h";
}

std::string SpanText(long double FromHours, long double ToHours)
{
    return "between " + HoursText(FromHours) + " and " + HoursText(ToHours);
}

// Spans of hours where the pairs lie far from the fit. A few are a warning
// each; more make one warning that names the first few and counts the rest,
// so a long table of noisy ratings draws one line, not thousands.
void PoorFitWarnings(const std::vector<std::pair<long double, long double>>& Spans, TFit& Fit)
{
    constexpr std::size_t Listed = 3;
    if (Spans.size() <= Listed) {
        for (const auto& [From, To] : Spans)
            Fit.Warnings.push_back("the law fits these ratings poorly " + SpanText(From, To));
        return;
    }
    std::string Warning = "the law fits these ratings poorly over " + CountText(Spans.size()) + " spans of hours: ";
    for (std::size_t I = 0; I < Listed; ++I)
        Warning += SpanText(Spans[I].first, Spans[I].second) + ", ";
    Fit.Warnings.push_back(Warning + "and " + CountText(Spans.size() - Listed) + " more");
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
    long double StandardError = 0; // of the slope: sqrt(SSE / (N - 2) / Sxx)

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

// Each rating's current and logarithms (RequireALine has made sure the
// currents are not all one).
void TakeLogs(std::span<const TRating> Ratings, TFit& Fit, TLogs& Logs)
{
    Fit.Ratings.reserve(Ratings.size());
    for (std::size_t I = 0; I < Ratings.size(); ++I) {
        const TRating& R = Ratings[I];
        const long double Current = CheckedDivide(R.Capacity, R.Hours);
        Fit.Ratings.push_back(TFittedRating{R.Hours, R.Capacity, Current, 0, 0});
        Logs.X[I] = Log2InDouble(Current);
        Logs.Y[I] = Log2InDouble(R.Hours);
    }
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
    // The slope's standard error, sqrt(SSE / (N - 2) / Sxx), the residuals'
    // squares summed apart rather than as Syy - Slope * Sxy, which cancels to
    // noise for ratings that lie on one line. Both axes are logarithms to
    // the same base, so the base changes neither the slope nor its error.
    if (Count > 2) {
        long double Squares = 0;
        for (std::size_t I = 0; I < Count; ++I) {
            const long double Miss = (Logs.Y[I] - Line.MeanY) - Line.Slope * (Logs.X[I] - Line.MeanX);
            Squares += Miss * Miss;
        }
        Line.StandardError = sqrtl(Squares / static_cast<long double>(Count - 2) / Sxx);
    }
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

// The ratings at one hour rate: where they start in the order of hours, how
// many, and their current's logarithm (the mean of theirs, summed in order
// of size so that the order given cannot change a bit of it).
struct THourRate {
    std::size_t At = 0, Count = 0;
    long double LogCurrent = 0, Current = 0;
};

// The hour rate that begins at At in the order of hours.
THourRate RateAt(std::span<const TRating> Ratings, const std::vector<std::size_t>& Order, std::size_t At,
                 const TFit& Fit, const TLogs& Logs, std::vector<long double>& Group)
{
    THourRate Rate;
    Rate.At = At;
    const long double Hours = Ratings[Order[At]].Hours;
    std::size_t End = At + 1;
    while (End < Order.size() && Ratings[Order[End]].Hours == Hours)
        ++End;
    Rate.Count = End - At;
    if (Rate.Count == 1) {
        Rate.LogCurrent = Logs.X[Order[At]];
        Rate.Current = Fit.Ratings[Order[At]].Current;
        return Rate;
    }
    Group.clear();
    for (std::size_t K = At; K < End; ++K)
        Group.push_back(Logs.X[Order[K]]);
    std::sort(Group.begin(), Group.end());
    long double Sum = 0;
    for (const long double X : Group)
        Sum += X;
    Rate.LogCurrent = Sum / Rate.Count;
    Rate.Current = CheckedExp2(Rate.LogCurrent);
    return Rate;
}

// Each pair of hour rates next to each other, with its own exponent; far
// pairs next to each other make one span for the warnings.
void PairExponents(std::span<const TRating> Ratings, TFit& Fit, const TLogs& Logs)
{
    const std::vector<std::size_t> Order = OrderOfHours(Ratings);
    std::vector<long double> Group;
    std::vector<std::pair<long double, long double>> Spans;
    bool InSpan = false;
    Fit.Pairs.reserve(Order.size() - 1);
    THourRate A = RateAt(Ratings, Order, 0, Fit, Logs, Group);
    while (A.At + A.Count < Order.size()) {
        const THourRate B = RateAt(Ratings, Order, A.At + A.Count, Fit, Logs, Group);
        TPairExponent Pair;
        Pair.From = Order[A.At];
        Pair.To = Order[B.At];
        Pair.FromHours = Ratings[Pair.From].Hours;
        Pair.ToHours = Ratings[Pair.To].Hours;
        Pair.FromCount = A.Count;
        Pair.ToCount = B.Count;
        Pair.FromCurrent = A.Current;
        Pair.ToCurrent = B.Current;
        if (!SameWithinRounding(A.Current, B.Current) && A.LogCurrent != B.LogCurrent) {
            Pair.N = (Logs.Y[Pair.To] - Logs.Y[Pair.From]) / (A.LogCurrent - B.LogCurrent);
            Pair.FarFromFit = std::fabs(*Pair.N - Fit.Law.N) > 0.1L;
        }
        if (Pair.FarFromFit) {
            if (!InSpan)
                Spans.emplace_back(Pair.FromHours, Pair.ToHours);
            Spans.back().second = Pair.ToHours;
        }
        InSpan = Pair.FarFromFit;
        Fit.Pairs.push_back(Pair);
        A = B;
    }
    PoorFitWarnings(Spans, Fit);
}

// What makes a set of ratings no datasheet to fit, said as such: too few or
// too many, one current, one hour rate. The first rating that differs ends
// each search, so a real datasheet pays for two or three comparisons.
void RequireALine(std::span<const TRating> Ratings)
{
    if (Ratings.size() < 2)
        throw TFailure(std::string("A fit needs two ratings at least"));
    if (Ratings.size() > MaxRatings)
        throw TFailure("A fit takes " + CountText(MaxRatings) + " ratings at most, not " + CountText(Ratings.size()));
    const long double Current = CheckedDivide(Ratings[0].Capacity, Ratings[0].Hours);
    std::size_t I = 1;
    while (I < Ratings.size() && SameWithinRounding(CheckedDivide(Ratings[I].Capacity, Ratings[I].Hours), Current))
        ++I;
    if (I == Ratings.size())
        throw TFailure("All the ratings have the same current, " + ValueWithUnit(Current, TQuantityKind::Amperes)
                       + ": a fit needs two currents at least");
    I = 1;
    while (I < Ratings.size() && Ratings[I].Hours == Ratings[0].Hours)
        ++I;
    if (I == Ratings.size())
        throw TFailure("All the ratings are at the same hours, " + ValueWithUnit(Ratings[0].Hours, TQuantityKind::Hours)
                       + ": a fit needs two hour rates at least");
}

} // namespace

long double StudentT975(std::size_t Freedom)
{
    constexpr long double Z = 1.959963984540054082L; // the normal distribution's 97.5 % quantile
    if (Freedom == 0)
        RaiseInvalidOp();
    if (Freedom > 1000) {
        // Beyond a thousand degrees the sum is long and the expansion in
        // 1 / v (Abramowitz and Stegun 26.7.5, Cornish-Fisher) is within
        // 1e-13 of it: t = z + g1/v + g2/v^2 + g3/v^3 + g4/v^4.
        const long double V = static_cast<long double>(Freedom);
        const long double Z2 = Z * Z, Z3 = Z2 * Z, Z5 = Z3 * Z2, Z7 = Z5 * Z2, Z9 = Z7 * Z2;
        const long double G1 = (Z3 + Z) / 4;
        const long double G2 = (5 * Z5 + 16 * Z3 + 3 * Z) / 96;
        const long double G3 = (3 * Z7 + 19 * Z5 + 17 * Z3 - 15 * Z) / 384;
        const long double G4 = (79 * Z9 + 776 * Z7 + 1482 * Z5 - 1920 * Z3 - 945 * Z) / 92160;
        return Z + (G1 + (G2 + (G3 + G4 / V) / V) / V) / V;
    }
    // The probability grows with Theta from 0 to 1 over (0, pi / 2): halve
    // the bracket until it is as narrow as the extended format goes.
    long double Low = 0, High = 1.570796326794896619231321691639751442L;
    for (int Step = 0; Step < 70; ++Step) {
        const long double Middle = (Low + High) / 2;
        (TwoSidedT(Middle, Freedom) < 0.95L ? Low : High) = Middle;
    }
    return tanl((Low + High) / 2) * sqrtl(static_cast<long double>(Freedom));
}

TFit FitRatings(std::span<const TRating> Ratings)
{
    RequireALine(Ratings);
    if (Ratings.size() == 2) {
        TFit Fit = FitTwo(Ratings);
        // Two ratings are two tests, each its current for its hours.
        RequireConsistentPair({Fit.Ratings[0].Current, Fit.Ratings[0].Hours},
                              {Fit.Ratings[1].Current, Fit.Ratings[1].Hours}, Fit.Law.N, "ratings");
        RequireBatteryExponent(Fit.Law.N, "these ratings");
        return Fit;
    }

    TFit Fit;
    TLogs Logs(Ratings.size());
    TakeLogs(Ratings, Fit, Logs);
    const TLine Line = Regress(Logs, Ratings.size());
    Fit.RSquared = Line.RSquared;
    Fit.Law = LawOfLine(Ratings, Logs, Line);
    RequireBatteryExponent(Fit.Law.N, "these ratings");
    Fit.Law.Covers = CoveredCurrents(Fit);
    // The ordinary least-squares interval of a slope (any text on linear
    // regression): n +- t(0.975, N - 2) * SE.
    TExponentInterval Interval;
    Interval.StandardError = Line.StandardError;
    Interval.T = StudentT975(Ratings.size() - 2);
    Interval.HalfWidth = Interval.T * Interval.StandardError;
    Interval.Low = Fit.Law.N - Interval.HalfWidth;
    Interval.High = Fit.Law.N + Interval.HalfWidth;
    Interval.Count = Ratings.size();
    Fit.Interval = Interval;
    MeasureResiduals(Fit, Logs, Line);
    if (Fit.RSquared < 0.99L)
        Fit.Warnings.push_back("R^2 = " + RSquaredText(Fit.RSquared)
                               + " lies below 0.99: one law does not describe these ratings closely");
    PairExponents(Ratings, Fit, Logs);
    return Fit;
}

std::vector<TFittedRating> FittedRatings(std::span<const TRating> Ratings,
                                         const std::function<long double(const TFittedRating&)>& Fitted,
                                         std::size_t& Worst)
{
    std::vector<TFittedRating> Out;
    Out.reserve(Ratings.size());
    long double WorstMagnitude = -1;
    for (std::size_t I = 0; I < Ratings.size(); ++I) {
        TFittedRating F;
        F.Hours = Ratings[I].Hours;
        F.Capacity = Ratings[I].Capacity;
        F.Current = CheckedDivide(F.Capacity, F.Hours);
        F.Fitted = Fitted(F);
        F.ResidualPercent = CheckedMultiply(CheckedDivide(F.Capacity, F.Fitted) - 1, 100);
        if (std::fabs(F.ResidualPercent) > WorstMagnitude) {
            WorstMagnitude = std::fabs(F.ResidualPercent);
            Worst = I;
        }
        Out.push_back(F);
    }
    return Out;
}

} // namespace Voltmere
