#include "Common/Law/Law.h"

#include "Common/Calculator/Exponent.h"
#include "Common/Calculator/NumberText.h"
#include "Platform/Failure.h"
#include "Platform/FloatMath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Voltmere {

// Each value is a correctly rounded decimal and each current one more
// rounding step, so two currents (or hours) that are the same decimal differ
// by at most three units in the last place; four is beyond that and far
// below any difference an exponent could be read from.
bool SameWithinRounding(long double A, long double B)
{
    const long double Larger = std::max(std::fabs(A), std::fabs(B));
    return std::fabs(A - B) <= 4 * LDBL_EPSILON * Larger;
}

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

} // namespace

std::int64_t ExponentHundredths(long double N)
{
    const long double Bounded = std::clamp(N, -ExponentBound, ExponentBound);
    // Through a double, as the two-rating result is stored: a value a few
    // bits from a half rounds as the half does (9/8 from ratings 1 h
    // 214358881 Ah and 2357947691 h 2357947691 Ah comes out 1.1249999…
    // in 80 bits and shows as 1.13).
    return HundredthsOfStored(StoreDouble(Bounded));
}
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

TLaw LawFromExponent(long double N, const TRating& Rating)
{
    return TLaw{N, Rating.Hours, Rating.Capacity};
}

std::vector<std::string> ExponentNotes(long double N)
{
    std::vector<std::string> Notes;
    const std::int64_t Rounded = ExponentHundredths(N);
    if (Rounded < 100)
        Notes.push_back("n is below 1: the values may be swapped, or the capacity grows with the current");
    if (Rounded < MonitorLowest || Rounded > MonitorHighest)
        Notes.push_back("n lies outside 1.00 to 1.50, the range battery monitors accept");
    return Notes;
}

std::string ExponentTwoDecimals(long double N)
{
    return ScaledToStr(2, ExponentHundredths(N));
}

} // namespace Voltmere
