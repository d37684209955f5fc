#include "Workbench.h"

#include "Exponent.h"
#include "NumberText.h"
#include "Platform/Failure.h"
#include "Platform/FloatMath.h"
#include "Platform/FloatText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <locale.h>

namespace Voltmere {

namespace {

// Each value is a correctly rounded decimal and each current one more
// rounding step, so two currents (or hours) that are the same decimal differ
// by at most three units in the last place; four is beyond that and far
// below any difference an exponent could be read from.
bool SameWithinRounding(long double A, long double B)
{
    const long double Larger = std::max(std::fabs(A), std::fabs(B));
    return std::fabs(A - B) <= 4 * LDBL_EPSILON * Larger;
}

// Equal currents leave no exponent: with equal hours too the two values are
// one (nothing over nothing), otherwise a difference over nothing.
[[noreturn]] void RaiseEqualCurrents(bool SameHours)
{
    if (SameHours)
        RaiseInvalidOp();
    RaiseZeroDivide();
}

// Exponents beyond this are garbage from currents a hair apart; clamping
// keeps the rounding to hundredths within 64 bits.
constexpr long double ExponentBound = 1e15L;

std::int64_t Hundredths(long double N)
{
    const long double Bounded = std::clamp(N, -ExponentBound, ExponentBound);
    // Through a double, as the two-rating result is stored: a value a few
    // bits from a half rounds as the half does (9/8 from ratings 1 h
    // 214358881 Ah and 2357947691 h 2357947691 Ah comes out 1.1249999…
    // in 80 bits and shows as 1.13).
    return HundredthsOfStored(StoreDouble(Bounded));
}


} // namespace

// ---- Reading values -------------------------------------------------------

std::optional<long double> ReadQuantity(std::string_view Text)
{
    TFloatText Converted;
    if (!TryTextToFloat(Text, '.', Converted) && !TryTextToFloat(Text, ',', Converted))
        return std::nullopt;
    if (!std::isfinite(Converted.Value) || !(Converted.Value > 0))
        return std::nullopt;
    return Converted.Value;
}

std::string EchoText(std::string_view Text)
{
    constexpr std::size_t MaxCharacters = 40;
    // Counted in UTF-8 characters, so a cut never splits one.
    std::size_t Characters = 0;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const bool Starts = (static_cast<unsigned char>(Text[I]) & 0xC0) != 0x80;
        if (Starts && ++Characters > MaxCharacters)
            return std::string(Text.substr(0, I)) + "\u2026";
    }
    return std::string(Text);
}

std::string QuantityProblem(std::string_view Name, std::string_view Text)
{
    return std::string(Name) + " '" + EchoText(Text) + "' is not a number above zero";
}

std::optional<TLoadText> ReadLoad(std::string_view Text)
{
    while (!Text.empty() && Text.back() == ' ')
        Text.remove_suffix(1);
    TLoadText Load;
    if (!Text.empty()) {
        const char Unit = Text.back();
        if (Unit == 'W' || Unit == 'w')
            Load.Watts = true;
        if (Load.Watts || Unit == 'A' || Unit == 'a')
            Text.remove_suffix(1);
    }
    const std::optional<long double> Value = ReadQuantity(Text);
    if (!Value)
        return std::nullopt;
    Load.Value = *Value;
    return Load;
}

// ---- The law --------------------------------------------------------------

long double Runtime(const TLaw& Law, long double Amperes)
{
    const long double Base = CheckedDivide(Law.Capacity, CheckedMultiply(Amperes, Law.Hours));
    return CheckedMultiply(Law.Hours, CheckedPower(Base, Law.N));
}

long double CapacityAt(const TLaw& Law, long double Hours)
{
    // The law passes through its rating whatever n is (n = 0 included).
    if (Hours == Law.Hours)
        return Law.Capacity;
    const long double Exponent = 1 - CheckedDivide(1, Law.N);
    return CheckedMultiply(Law.Capacity, CheckedPower(CheckedDivide(Hours, Law.Hours), Exponent));
}

long double CurrentFromWatts(long double Watts, long double Volts)
{
    return CheckedDivide(Watts, Volts);
}

// ---- Ways to the exponent ------------------------------------------------

TLaw LawFromTests(const TDischargeTest& First, const TDischargeTest& Second)
{
    if (SameWithinRounding(First.Amperes, Second.Amperes))
        RaiseEqualCurrents(SameWithinRounding(First.Hours, Second.Hours));
    const long double Numerator = CheckedLog10(Second.Hours) - CheckedLog10(First.Hours);
    const long double Denominator = CheckedLog10(First.Amperes) - CheckedLog10(Second.Amperes);
    TLaw Law;
    Law.N = CheckedDivide(Numerator, Denominator);
    Law.Hours = Second.Hours;
    Law.Capacity = CheckedMultiply(Second.Amperes, Second.Hours);
    return Law;
}

TLaw LawFromRatings(const TRating& First, const TRating& Second)
{
    // The steps of the two-rating calculation, in its order.
    const long double LogTime2 = CheckedLog10(Second.Hours);
    const long double Numerator = LogTime2 - CheckedLog10(First.Hours);
    const long double Current1 = CheckedDivide(First.Capacity, First.Hours);
    const long double Current2 = CheckedDivide(Second.Capacity, Second.Hours);
    if (SameWithinRounding(Current1, Current2))
        RaiseEqualCurrents(SameWithinRounding(First.Hours, Second.Hours));
    const long double Denominator = CheckedLog10(Current1) - CheckedLog10(Current2);
    TLaw Law;
    Law.N = CheckedDivide(Numerator, Denominator);
    Law.Hours = Second.Hours;
    Law.Capacity = Second.Capacity;
    return Law;
}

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

} // namespace

TFit FitRatings(std::span<const TRating> Ratings)
{
    const std::size_t Count = Ratings.size();
    // One rating is no line: nothing over nothing.
    if (Count < 2)
        RaiseInvalidOp();
    if (Count == 2)
        return FitTwo(Ratings);

    TFit Fit;
    Fit.Ratings.reserve(Count);
    // The slope does not depend on the base of the logarithms; base 2 is the
    // cheapest to take and to undo. A datasheet's logarithms fit the stack.
    constexpr std::size_t OnStack = 64;
    long double Stack[2 * OnStack];
    std::vector<long double> Heap;
    long double* X = Stack;
    if (Count > OnStack) {
        Heap.resize(2 * Count);
        X = Heap.data();
    }
    long double* Y = X + Count;

    long double SumX = 0, SumY = 0;
    bool AllSameCurrent = true, AllSameHours = true;
    for (std::size_t I = 0; I < Count; ++I) {
        const TRating& R = Ratings[I];
        const long double Current = CheckedDivide(R.Capacity, R.Hours);
        Fit.Ratings.push_back(TFittedRating{R.Hours, R.Capacity, Current, 0, 0});
        X[I] = CheckedLog2(Current);
        Y[I] = CheckedLog2(R.Hours);
        SumX += X[I];
        SumY += Y[I];
        AllSameCurrent = AllSameCurrent && SameWithinRounding(Current, Fit.Ratings[0].Current);
        AllSameHours = AllSameHours && SameWithinRounding(R.Hours, Ratings[0].Hours);
    }
    if (AllSameCurrent)
        RaiseEqualCurrents(AllSameHours);

    const long double MeanX = SumX / Count, MeanY = SumY / Count;
    long double Sxx = 0, Sxy = 0, Syy = 0;
    for (std::size_t I = 0; I < Count; ++I) {
        const long double Dx = X[I] - MeanX, Dy = Y[I] - MeanY;
        Sxx += Dx * Dx;
        Sxy += Dx * Dy;
        Syy += Dy * Dy;
    }
    const long double Slope = CheckedDivide(Sxy, Sxx);
    // A flat line (n = 0) gives no current at any hours, so no capacity to
    // compare the ratings with: its reciprocal is a division by zero.
    const long double InverseSlope = CheckedDivide(1, Slope);
    Fit.Law.N = -Slope;
    Fit.RSquared = Syy == 0 ? 1 : std::min(1.0L, Sxy / Sxx * (Sxy / Syy));

    // The law passes through the fitted line at the longest rating's hours,
    // the rate a monitor's capacity is usually asked at.
    std::size_t Longest = 0;
    for (std::size_t I = 1; I < Count; ++I)
        if (Ratings[I].Hours > Ratings[Longest].Hours)
            Longest = I;
    Fit.Law.Hours = Ratings[Longest].Hours;
    Fit.Law.Capacity = CheckedMultiply(CheckedExp2(MeanX + (Y[Longest] - MeanY) * InverseSlope), Fit.Law.Hours);

    // A rating's capacity over the fitted one is 2^Miss, Miss its current's
    // logarithm less the line's at its hours; close fits miss by little.
    long double WorstMagnitude = -1;
    for (std::size_t I = 0; I < Count; ++I) {
        TFittedRating& F = Fit.Ratings[I];
        const long double Miss = X[I] - (MeanX + (Y[I] - MeanY) * InverseSlope);
        if (Miss >= -1 && Miss <= 1) {
            const long double Excess = Exp2Minus1(Miss);
            F.Fitted = CheckedDivide(F.Capacity, 1 + Excess);
            F.ResidualPercent = Excess * 100;
        } else {
            F.Fitted = CheckedMultiply(F.Capacity, CheckedExp2(-Miss));
            F.ResidualPercent = CheckedMultiply(CheckedExp2(Miss) - 1, 100);
        }
        if (std::fabs(F.ResidualPercent) > WorstMagnitude) {
            WorstMagnitude = std::fabs(F.ResidualPercent);
            Fit.Worst = I;
        }
    }

    if (Fit.RSquared < 0.99L)
        Fit.Warnings.push_back("R^2 = " + QuantityText(Fit.RSquared, 4)
                               + " lies below 0.99: one law does not describe these ratings closely");

    // Datasheets list their ratings in order of hours, one way or the other;
    // only a table in another order needs sorting.
    std::vector<std::size_t> Order(Count);
    for (std::size_t I = 0; I < Count; ++I)
        Order[I] = I;
    // Ratings at equal hours stay in the order given.
    const auto Shorter = [&](std::size_t A, std::size_t B) { return Ratings[A].Hours < Ratings[B].Hours; };
    bool Descending = true;
    for (std::size_t I = 1; I < Count && Descending; ++I)
        Descending = Ratings[I].Hours < Ratings[I - 1].Hours;
    if (Descending)
        std::reverse(Order.begin(), Order.end());
    else if (!std::is_sorted(Order.begin(), Order.end(), Shorter))
        std::stable_sort(Order.begin(), Order.end(), Shorter);

    // Far pairs next to each other make one warning over the hours they span.
    bool InRun = false;
    long double RunFrom = 0, RunTo = 0;
    const auto EndRun = [&] {
        if (InRun)
            Fit.Warnings.push_back(PoorFitWarning(RunFrom, RunTo));
        InRun = false;
    };
    Fit.Pairs.reserve(Count - 1);
    for (std::size_t K = 0; K + 1 < Count; ++K) {
        const std::size_t A = Order[K], B = Order[K + 1];
        TPairExponent Pair;
        Pair.FromHours = Ratings[A].Hours;
        Pair.ToHours = Ratings[B].Hours;
        Pair.From = A;
        Pair.To = B;
        const bool SameHours = SameWithinRounding(Pair.FromHours, Pair.ToHours);
        const bool SameCurrent = SameWithinRounding(Fit.Ratings[A].Current, Fit.Ratings[B].Current);
        if (!SameHours && !SameCurrent && X[A] != X[B]) {
            Pair.N = (Y[B] - Y[A]) / (X[A] - X[B]);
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
    return Fit;
}

TLaw LawFromExponent(long double N, const TRating& Rating)
{
    return TLaw{N, Rating.Hours, Rating.Capacity};
}

// ---- What a monitor takes -------------------------------------------------

TMonitorSettings MonitorSettings(const TLaw& Law)
{
    TMonitorSettings Settings;
    const std::int64_t Rounded = Hundredths(Law.N);
    Settings.NHundredths = std::clamp(Rounded, MonitorLowest, MonitorHighest);
    Settings.Clamped = Settings.NHundredths != Rounded;
    Settings.C20 = CapacityAt(Law, 20);
    return Settings;
}

TMonitorSettings MonitorSettings(const TFit& Fit)
{
    TMonitorSettings Settings = MonitorSettings(Fit.Law);
    for (const TFittedRating& Rating : Fit.Ratings)
        if (Rating.Hours == 20) {
            Settings.C20 = Rating.Capacity;
            Settings.C20Stated = true;
            break;
        }
    return Settings;
}

std::vector<std::string> ExponentNotes(long double N)
{
    std::vector<std::string> Notes;
    const std::int64_t Rounded = Hundredths(N);
    if (Rounded < 100)
        Notes.push_back("n is below 1: the values may be swapped, or the capacity grows with the current");
    if (Rounded < MonitorLowest || Rounded > MonitorHighest)
        Notes.push_back("n lies outside 1.00 to 1.50, the range battery monitors accept");
    return Notes;
}

// ---- Texts ------------------------------------------------------------------

std::string ExponentTwoDecimals(long double N)
{
    return ScaledToStr(2, Hundredths(N));
}

std::string QuantityText(long double Value, int Decimals)
{
    Decimals = std::clamp(Decimals, 0, 15);
    long double Scale = 1;
    for (int I = 0; I < Decimals; ++I)
        Scale *= 10;
    const long double Scaled = Value * Scale;
    // Beyond 64 bits of scaled digits there are no decimals left to show.
    if (!std::isfinite(Scaled) || !(std::fabs(Scaled) < 9e18L))
        return SignificantText(Value, 10);
    // ScaledToStr always writes a ".", even with no decimals after it.
    std::string Text = ScaledToStr(Decimals, RoundAway(Scaled));
    while (Decimals > 0 && Text.back() == '0') {
        Text.pop_back();
        --Decimals;
    }
    if (Text.back() == '.')
        Text.pop_back();
    return Text;
}

std::string SignedPercentText(long double Percent, int Decimals)
{
    std::string Text = QuantityText(Percent, Decimals);
    if (Text != "0" && Text.front() != '-')
        Text.insert(Text.begin(), '+');
    return Text + " %";
}

std::string SignificantText(long double Value, int Digits)
{
    char Buffer[96];
    // The C locale for this thread only: the process's may write ",".
    const locale_t Saved = uselocale(CLocale());
    std::snprintf(Buffer, sizeof Buffer, "%.*Lg", std::clamp(Digits, 1, 21), Value);
    uselocale(Saved);
    return Buffer;
}

} // namespace Voltmere
