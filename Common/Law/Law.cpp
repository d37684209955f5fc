#include "Common/Law/Law.h"

#include "Common/Calculator/Exponent.h"
#include "Common/Calculator/NumberText.h"
#include "Platform/Failure.h"
#include "Platform/FloatMath.h"
#include "Platform/FloatText.h"
#include "Common/Text/Figures.h"
#include "Common/Text/Quantity.h"
#include "Common/Text/Ranges.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <locale.h>

namespace Voltmere {

void RaiseEqualCurrents(bool SameHours)
{
    if (SameHours)
        RaiseInvalidOp();
    RaiseZeroDivide();
}

namespace {

// Exponents beyond this are garbage from currents a hair apart; clamping
// keeps the rounding to hundredths within 64 bits.
constexpr long double ExponentBound = 1e15L;

// Beyond this an exponent shows with significant digits, not two decimals.
constexpr long double LargestTwoDecimals = 1e6L;

} // namespace

std::int64_t ExponentHundredths(long double N)
{
    return RoundAway(std::clamp(N, -ExponentBound, ExponentBound) * 100);
}

std::int64_t ExponentHundredths(const TLaw& Law)
{
    return Law.NHundredths ? *Law.NHundredths : ExponentHundredths(Law.N);
}

std::int64_t TypedExponentHundredths(long double N)
{
    const long double Bounded = std::clamp(N, -ExponentBound, ExponentBound);
    // The value's 18 significant digits are the decimal it was typed as.
    char Digits[64];
    const locale_t Saved = uselocale(CLocale());
    std::snprintf(Digits, sizeof Digits, "%.17Le", std::fabs(Bounded));
    uselocale(Saved);
    TFloatText Decimal;
    if (!TryTextToFloat(Digits, '.', Decimal) || !Decimal.Exact)
        return ExponentHundredths(N);
    // Digits * 10^Exponent in hundredths, half away from zero, in integers;
    // 18 digits lie below 10^18, so from 10^19 down nothing is left.
    std::int64_t Hundredths = 0;
    const int Shift = Decimal.Exponent + 2;
    if (Shift >= 0) {
        Hundredths = static_cast<std::int64_t>(Decimal.Digits);
        for (int I = 0; I < Shift; ++I)
            Hundredths *= 10;
    } else if (Shift > -19) {
        std::uint64_t Scale = 1;
        for (int I = 0; I < -Shift; ++I)
            Scale *= 10;
        const std::uint64_t Rest = Decimal.Digits % Scale;
        Hundredths = static_cast<std::int64_t>(Decimal.Digits / Scale) + (Rest >= Scale - Rest ? 1 : 0);
    }
    return Bounded < 0 ? -Hundredths : Hundredths;
}

long double Runtime(const TLaw& Law, long double Amperes)
{
    const long double Base = CheckedDivide(Law.Capacity, CheckedMultiply(Amperes, Law.Hours));
    const long double Power = powl(Base, Law.N);
    if (std::isnan(Power))
        RaiseInvalidOp();
    const long double Hours = Law.Hours * Power;
    if (std::isinf(Hours))
        throw TFailure(MsgRuntimeTooLong);
    return Hours;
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

namespace {

// Two tests' n = log(t2 / t1) / log(I1 / I2), as differences of logarithms.
long double PairExponent(const TDischargeTest& First, const TDischargeTest& Second)
{
    const long double Numerator = CheckedLog10(Second.Hours) - CheckedLog10(First.Hours);
    const long double Denominator = CheckedLog10(First.Amperes) - CheckedLog10(Second.Amperes);
    return CheckedDivide(Numerator, Denominator);
}

} // namespace

TLaw LawFromTests(const TDischargeTest& First, const TDischargeTest& Second)
{
    if (SameWithinRounding(First.Amperes, Second.Amperes))
        throw TFailure("The two tests have the same current, " + ValueWithUnit(Second.Amperes, TQuantityKind::Amperes)
                       + ": n needs two currents");
    TLaw Law;
    Law.N = PairExponent(First, Second);
    RequireConsistentPair(First, Second, Law.N, "tests");
    RequireBatteryExponent(Law.N, "these tests");
    Law.Hours = Second.Hours;
    Law.Capacity = CheckedMultiply(Second.Amperes, Second.Hours);
    Law.Covers = RangeOf(First.Amperes, Second.Amperes);
    return Law;
}

TDischargeTest ReserveTest(const TReserve& Reserve)
{
    return TDischargeTest{ReserveAmperes, CheckedDivide(Reserve.Minutes, 60)};
}

TDischargeTest C20Test(const TReserve& Reserve)
{
    return TDischargeTest{CheckedDivide(Reserve.C20, ReserveRatingHours), ReserveRatingHours};
}

TLaw LawFromReserve(const TReserve& Reserve)
{
    const TDischargeTest First = ReserveTest(Reserve), Second = C20Test(Reserve);
    // A C20 of 500 Ah is drawn at 25 A: both figures are one test.
    if (SameWithinRounding(First.Amperes, Second.Amperes))
        throw TFailure("The reserve capacity is at 25 A, the 20-hour current of " + GivenText(Reserve.C20)
                       + " Ah: n needs two currents");
    // n = log(20 / (RC / 60)) / log(25 / (C20 / 20)), as the two tests have it.
    TLaw Law;
    Law.N = PairExponent(First, Second);
    RequireConsistentPair(First, Second, Law.N, "figures");
    RequireBatteryExponent(Law.N, "this reserve capacity and C20");
    // Through the rating as published, not C20 / 20 * 20 with its rounding.
    Law.Hours = ReserveRatingHours;
    Law.Capacity = Reserve.C20;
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
    Law.Covers = RangeOf(Current1, Current2);
    return Law;
}

TCurrentRange RangeOf(long double First, long double Second)
{
    return First < Second ? TCurrentRange{First, Second} : TCurrentRange{Second, First};
}

std::optional<TExtrapolation> ExtrapolationOf(const TLaw& Law, long double Amperes)
{
    if (!Law.Covers)
        return std::nullopt;
    // A load at a measured current, typed as the test's digits, is within
    // the range even when a division put that current a bit or two off.
    const TCurrentRange& Range = *Law.Covers;
    if (Amperes < Range.Lowest && !SameWithinRounding(Amperes, Range.Lowest))
        return TExtrapolation{true, CheckedDivide(Range.Lowest, Amperes), Range.Lowest};
    if (Amperes > Range.Highest && !SameWithinRounding(Amperes, Range.Highest))
        return TExtrapolation{false, CheckedDivide(Amperes, Range.Highest), Range.Highest};
    return std::nullopt;
}

TLaw LawFromExponent(long double N, const TRating& Rating)
{
    return TLaw{N, Rating.Hours, Rating.Capacity, TypedExponentHundredths(N)};
}

void RequireBatteryExponent(long double N, std::string_view From)
{
    // As n is shown, on the 0.01 step: a fit of ratings made with n = 0.5
    // may come out a few units in the last place below it.
    static const std::int64_t Lowest = RoundAway(RangeOf(TQuantityKind::Exponent).Lowest * 100);
    static const std::int64_t Highest = RoundAway(RangeOf(TQuantityKind::Exponent).Highest * 100);
    const bool Shown = std::fabs(N) < LargestTwoDecimals;
    const std::int64_t Hundredths = Shown ? ExponentHundredths(N) : 0;
    if (!Shown || Hundredths < Lowest || Hundredths > Highest)
        throw TFailure(DerivedOutOfRange("n from " + std::string(From), N, TQuantityKind::Exponent));
}

void RequireConsistentPair(const TDischargeTest& First, const TDischargeTest& Second, long double N,
                           std::string_view What)
{
    const std::string Head = "These " + std::string(What) + " are inconsistent: ";
    const TDischargeTest& Larger = First.Amperes > Second.Amperes ? First : Second;
    const TDischargeTest& Smaller = &Larger == &First ? Second : First;
    // Four significant digits: enough to tell currents a little apart, few
    // enough for 140 minutes as 2.333 h.
    const auto Figure = [](long double Value) { return PlainSignificantText(Value, 4); };
    const auto Test = [&](const TDischargeTest& T) {
        return Figure(T.Amperes) + " A for " + Figure(T.Hours) + " h";
    };
    // Any battery empties sooner at the larger current; one that lasted as
    // long or longer is two figures written down the wrong way round, or
    // two batteries.
    if (SameWithinRounding(Larger.Hours, Smaller.Hours))
        throw TFailure(Head + Figure(Larger.Amperes) + " A and " + Figure(Smaller.Amperes)
                       + " A both lasted " + Figure(Larger.Hours) + " h, so the current would not matter");
    if (Larger.Hours > Smaller.Hours)
        throw TFailure(Head + "the larger current lasted longer, " + Test(Larger) + " against " + Test(Smaller)
                       + "; the " + std::string(What) + " may be swapped");
    // n < 1 is the larger current giving the more ampere-hours: capacity
    // falls with the current in every chemistry, if only a little (lithium,
    // n 1.003 to 1.006). As n is shown, on the 0.01 step: 0.995 shows 1.00.
    if (std::fabs(N) < LargestTwoDecimals && ExponentHundredths(N) < 100)
        throw TFailure(Head + "n from them is " + ExponentTwoDecimals(N)
                       + ", below 1: the larger current gave the more ampere-hours, "
                       + Figure(Larger.Amperes * Larger.Hours) + " Ah at " + Figure(Larger.Amperes)
                       + " A against " + Figure(Smaller.Amperes * Smaller.Hours) + " Ah at "
                       + Figure(Smaller.Amperes) + " A");
}

std::string RatingCurrentProblem(const TRating& Rating, std::string_view What)
{
    const long double Current = Rating.Capacity / Rating.Hours;
    if (InRangeWithinRounding(TQuantityKind::Amperes, Current))
        return {};
    return DerivedOutOfRange(What, Current, TQuantityKind::Amperes);
}

std::string TestCapacityProblem(const TDischargeTest& Test, std::string_view What)
{
    const long double Capacity = Test.Amperes * Test.Hours;
    if (InRangeWithinRounding(TQuantityKind::AmpereHours, Capacity))
        return {};
    return DerivedOutOfRange(What, Capacity, TQuantityKind::AmpereHours);
}

namespace {

std::vector<std::string> NotesOf(std::int64_t Rounded)
{
    std::vector<std::string> Notes;
    if (Rounded < 100)
        Notes.push_back("n is below 1: the values may be swapped, or the capacity grows with the current");
    if (Rounded < MonitorLowest || Rounded > MonitorHighest)
        Notes.push_back("n lies outside 1.00 to 1.50, the range battery monitors accept");
    return Notes;
}

} // namespace

std::vector<std::string> ExponentNotes(long double N)
{
    return NotesOf(ExponentHundredths(N));
}

std::vector<std::string> ExponentNotes(const TLaw& Law)
{
    return NotesOf(ExponentHundredths(Law));
}

std::string ExponentTwoDecimals(long double N)
{
    // Beyond any battery's n, said as such rather than in exponent notation.
    if (std::isnan(N))
        return SignificantText(N, 4);
    if (!(std::fabs(N) < LargestTwoDecimals))
        return N > 0 ? "more than 1,000,000" : "less than -1,000,000";
    return ScaledToStr(2, ExponentHundredths(N));
}

std::string ExponentTwoDecimals(const TLaw& Law)
{
    if (!Law.NHundredths)
        return ExponentTwoDecimals(Law.N);
    return ScaledToStr(2, *Law.NHundredths);
}

TRating RatingOfTest(const TDischargeTest& Test)
{
    return TRating{Test.Hours, Test.Amperes * Test.Hours};
}

} // namespace Voltmere
