#include "Common/Calculator/ExponentInDouble.h"

#include "Common/Calculator/Fields.h"

#include <bit>
#include <cmath>

namespace Voltmere {

// Why the short way gives the extended chain's digits
// ====================================================
// u = 2^-53 is the unit roundoff of a double, v = 2^-64 that of the 80-bit
// extended type: each rounded operation is off by at most that much of its
// result. The values are whole tenths within the fields' ranges (times 1 to
// 2000, capacities 1 to 99999), the currents unequal: P = C1 t2 and
// Q = C2 t1, both below 2^28, differ.
//
// The extended chain (ExponentOfTenths, then HundredthsOfStored) works out
//   N = log t2 - log t1,  D = log (C1 / t1) - log (C2 / t2),  n = N / D,
// stores n as the double n', and rounds 100 n' (exact in the extended type)
// half away from zero. Its D is off from the true log10 (P / Q) by
//   each quotient C / t: three roundings of the extended type, 3v, which
//     move its logarithm by 3v / ln 10 < 1.31v;
//   each log10l: glibc holds it within a few units of the last place (on
//     all 2000 times and 5 million quotients C / t it came within 1.3
//     against a 113-bit log10q); allow 16, 16 * 2v of |log (C / t)| < 5
//     (the currents lie within 0.0005 to 99999 A), so 160v;
//   the subtraction: v of |D| < 10.
// That is |D - log10 (P / Q)| < 2 (1.31 + 160) v + 10v < 512v = 2^-55 =: E,
// an absolute bound: when the currents are close, D is small and this error
// is large beside it, which is why the margin below grows as E / |D|.
//
// The short way takes N from the chain itself (the same table of the times'
// logarithms) rounded to a double, u. It works out D without the
// cancellation: log10 (P / Q) from the whole numbers P and Q in one go
// (Log10OfRatio), within 10u of it, relative (the argument is beside that
// routine). Then n* = N / D and y = 100 n*, a rounding each.
//
// Put together, y against 100 n', relative to |n|:
//   N to a double u, the division u, the product by 100 u,
//   the short D 10u, the chain's D E / |D|, the chain's division v,
//   the chain's store n' u,
// 14u + v + E / |D| and terms of second order, below
//   |y| (24u + E / |D|) + 2^-50
// with room for the second-order terms, for |D| being the short one, for
// rounding in the margin's own arithmetic and (the 2^-50) for the rounding
// of the fraction of y below. Where the distance from y to the nearest half
// is larger than that, 100 n' lies on the same side of every half as y, and
// the whole number nearest y is the chain's result. Anywhere else, and for
// equal currents, a capacity of zero or a value outside the ranges (where
// the chain fails or its bounds do not hold), the chain itself decides.
//
// The margin is of the order of 3e-15 |y|, so about one row in 10^12 of
// realistic exponents near 1.2 takes the chain; nearly equal currents, with
// D of 1e-6 or less, take it more often.

namespace {

constexpr double Unit = 0x1p-53;
constexpr double RelativeMargin = 14 * Unit + Log10OfRatioError;
constexpr double DenominatorMargin = 0x1p-55;

// ln 2 in two parts, the first with 21 zero bits at its end, so that E times
// it is exact for any |E| < 2^21: fdlibm's split.
constexpr double Ln2High = 6.93147180369123816490e-01;
constexpr double Ln2Low = 1.90821492927058770002e-10;
constexpr double InverseLn10 = 0.43429448190325182765;
constexpr double Sqrt2 = 1.41421356237309504880;

bool Within(std::int64_t Value, std::int64_t Min, std::int64_t Max)
{
    return Value >= Min && Value <= Max;
}

} // namespace

// ln (P / Q) = E ln 2 + ln m with m = P / (Q 2^E) within [1/sqrt2, sqrt2]
// (up to a few roundings of the comparisons), and
//   ln m = 2 atanh z = 2 (z + z^3/3 + z^5/5 + ...),  z = (m - 1) / (m + 1),
// |z| <= (sqrt2 - 1) / (sqrt2 + 1) < 0.1716, so z^2 < 0.02945.
//
// z from P, Q: A = P 2^-E is exact (a power of two); with E = 0, A - Q and
// A + Q are exact too (whole numbers below 2^53), and z has one rounding, u;
// otherwise three, 3u.
// The series to z^21: what is left out is below z^22 / 23 / (1 - z^2) of
// the first term, under 0.01u. Its sum S = 1 + w (1/3 + w (1/5 + ...)) with
// w = z^2 (off by 7u): all terms positive, the part after the 1 below
// 0.0103 and off by at most 21u (coefficients, products, sums) plus w's 7u,
// the final sum u: S within 1.3u. 2 z S: 3.3u (E = 0) or 5.3u.
// E = 0: that is ln (P / Q) itself. Otherwise |E ln 2| >= 0.693 and the
// series part is at most 0.3466, so |ln (P / Q)| >= 0.3465; E Ln2High is
// exact, E Ln2Low and the split's own error (1e-26) are far below u, and the
// two sums add u |0.3466| and u |ln (P / Q)|: the absolute error is below
// (5.3 + 1) u 0.3466 + u |ln|, relative below 6.4u + u = 7.4u.
// Times 1 / ln 10 (itself off by 0.23u) and its rounding: within 8.7u, which
// Log10OfRatioError rounds up to 10u. The test suite measures it; over 3e7
// random pairs it came within 4.0u of long double's log1pl and logl.
//
// E from the bits of P / Q sqrt2, which makes P / (Q 2^E) fall within
// [1/sqrt2, sqrt2) up to three roundings, 3u: the bound on z holds. Without
// a branch, a comparison or a call, so that GCC vectorises a loop over many
// rows at -O2; E is kept as a double.
namespace {

inline double Log10OfRatioInline(double P, double Q)
{
    constexpr std::uint64_t Float52 = 0x4330000000000000; // 2^52: its low bits hold a whole number
    const std::uint64_t Biased = std::bit_cast<std::uint64_t>(P / Q * Sqrt2) >> 52; // E + 1023
    const double A = P * std::bit_cast<double>((2046 - Biased) << 52);             // P 2^-E
    const double Twos = std::bit_cast<double>(Biased | Float52) - (0x1p52 + 1023); // E
    const double Z = (A - Q) / (A + Q);
    const double W = Z * Z;
    double S = 1.0 / 21;
    S = S * W + 1.0 / 19;
    S = S * W + 1.0 / 17;
    S = S * W + 1.0 / 15;
    S = S * W + 1.0 / 13;
    S = S * W + 1.0 / 11;
    S = S * W + 1.0 / 9;
    S = S * W + 1.0 / 7;
    S = S * W + 1.0 / 5;
    S = S * W + 1.0 / 3;
    S = S * W + 1;
    const double Series = 2 * Z * S;
    return (Twos * Ln2High + (Twos * Ln2Low + Series)) * InverseLn10;
}

} // namespace

double Log10OfRatio(double P, double Q)
{
    return Log10OfRatioInline(P, Q);
}

namespace {

// Whole tenths within the ranges and unequal currents: P and Q set.
bool HasShortWay(const TRatingTenths& R, std::int64_t& P, std::int64_t& Q)
{
    if (!Within(R.T1, MinTime, MaxTime) || !Within(R.T2, MinTime, MaxTime) || !Within(R.C1, 1, MaxCapacity)
        || !Within(R.C2, 1, MaxCapacity))
        return false;
    P = R.C1 * R.T2;
    Q = R.C2 * R.T1;
    return P != Q;
}

// y = 100 N / D and the short D: the hundredths when y lies far enough from
// a half.
bool HundredthsOfShortWay(double Y, double Denominator, std::int64_t& Hundredths)
{
    const double Size = std::fabs(Y);
    // Unequal currents within the ranges keep |D| above 2e-9 and |y| below
    // 2e11; the test guards the conversions below all the same.
    if (!(Size < 0x1p40))
        return false;
    // The whole part toward minus infinity and the fraction, both exact.
    auto Whole = static_cast<std::int64_t>(Y);
    if (static_cast<double>(Whole) > Y)
        --Whole;
    const double Fraction = Y - static_cast<double>(Whole);
    // Distance > |y| (RelativeMargin + DenominatorMargin / |D|) + 2^-50,
    // times |D| to spare a division; the few roundings of the two sides are
    // far inside the margin's room.
    const double D = std::fabs(Denominator);
    if (!(std::fabs(Fraction - 0.5) * D > Size * (RelativeMargin * D + DenominatorMargin) + 0x1p-50 * D))
        return false;
    Hundredths = Whole + (Fraction > 0.5 ? 1 : 0);
    return true;
}

} // namespace

bool TryExponentHundredthsInDouble(const TRatingTenths& R, std::int64_t& Hundredths)
{
    std::int64_t P = 0, Q = 0;
    if (!HasShortWay(R, P, Q))
        return false;
    const auto Numerator = static_cast<double>(NumeratorOfTenths(R));
    const double Denominator = Log10OfRatioInline(static_cast<double>(P), static_cast<double>(Q));
    return HundredthsOfShortWay(100 * (Numerator / Denominator), Denominator, Hundredths);
}

void ExponentHundredthsInDouble(const TRatingTenths* Rows, std::size_t Count, std::int64_t* Hundredths,
                                bool* Certain)
{
    // A fixed number of rows a pass, so that the logarithms' loop has no
    // remainder to leave to scalar code; rows past the end are fillers.
    constexpr std::size_t Pass = 64;
    double P[Pass], Q[Pass], Numerator[Pass], Denominator[Pass], Y[Pass];
    bool Short[Pass];
    for (std::size_t First = 0; First < Count; First += Pass) {
        const std::size_t Here = Count - First < Pass ? Count - First : Pass;
        for (std::size_t I = 0; I < Pass; ++I) {
            std::int64_t WholeP = 2, WholeQ = 1;
            Short[I] = I < Here && HasShortWay(Rows[First + I], WholeP, WholeQ);
            if (!Short[I])
                WholeP = 2, WholeQ = 1;
            P[I] = static_cast<double>(WholeP);
            Q[I] = static_cast<double>(WholeQ);
            Numerator[I] = Short[I] ? static_cast<double>(NumeratorOfTenths(Rows[First + I])) : 0;
        }
        for (std::size_t I = 0; I < Pass; ++I) {
            Denominator[I] = Log10OfRatioInline(P[I], Q[I]);
            Y[I] = 100 * (Numerator[I] / Denominator[I]);
        }
        for (std::size_t I = 0; I < Here; ++I)
            Certain[First + I] = Short[I] && HundredthsOfShortWay(Y[I], Denominator[I], Hundredths[First + I]);
    }
}

} // namespace Voltmere
