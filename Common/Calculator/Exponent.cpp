#include "Common/Calculator/Exponent.h"

#include "Common/Calculator/ExponentInDouble.h"
#include "Common/Calculator/Fields.h"
#include "Common/Calculator/NumberText.h"
#include "Platform/Failure.h"
#include "Platform/FloatMath.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Voltmere {

namespace {

// Far wider than the rounding of two quotients of correctly rounded inputs.
constexpr long double NearlyEqualLogs = 1e-12L;

enum class TExactness { Equal, Different, Unknown };

struct TExactProduct {
    unsigned __int128 Digits = 0;
    long Exponent = 0;
    bool Negative = false;
};

TExactProduct Multiply(const TFloatText& A, const TFloatText& B)
{
    TExactProduct P;
    P.Digits = static_cast<unsigned __int128>(A.Digits) * B.Digits;
    P.Exponent = static_cast<long>(A.Exponent) + B.Exponent;
    P.Negative = A.Negative != B.Negative;
    // Each factor ends in a non-zero digit, so only a few zeros can appear.
    while (P.Digits != 0 && P.Digits % 10 == 0) {
        P.Digits /= 10;
        ++P.Exponent;
    }
    return P;
}

// A * B against C * D on the exact decimal values of the texts.
TExactness CompareProducts(const TFloatText& A, const TFloatText& B, const TFloatText& C, const TFloatText& D)
{
    if (!A.Exact || !B.Exact || !C.Exact || !D.Exact)
        return TExactness::Unknown;
    const TExactProduct Left = Multiply(A, B);
    const TExactProduct Right = Multiply(C, D);
    if (Left.Digits == 0 || Right.Digits == 0)
        return Left.Digits == Right.Digits ? TExactness::Equal : TExactness::Different;
    return Left.Digits == Right.Digits && Left.Exponent == Right.Exponent && Left.Negative == Right.Negative
               ? TExactness::Equal
               : TExactness::Different;
}

bool SameValue(const TFloatText& A, const TFloatText& B)
{
    if (A.Exact && B.Exact)
        return (A.Digits == 0 && B.Digits == 0)
            || (A.Digits == B.Digits && A.Exponent == B.Exponent && A.Negative == B.Negative);
    return A.Value == B.Value;
}

long double FromTenths(std::int64_t Tenths)
{
    // Correctly rounded, as the conversion of the text is.
    return static_cast<long double>(Tenths) / 10.0L;
}

// A time within the fields' range, as an extended float and its logarithm:
// the same values the arithmetic would compute, each worked out the first
// time its time is needed and kept, since a table of ratings repeats its few
// times on every row, while one calculation pays for its own two times only.
// Any thread may read and fill the table: an entry is written once, by the
// thread that claims it, and read only after it is published; a thread that
// finds an entry claimed but not yet published works the value out itself.
struct TTimeValue {
    long double Value, Log;
};

TTimeValue WorkOutTime(std::int64_t Tenths)
{
    const long double Value = FromTenths(Tenths);
    return {Value, CheckedLog10(Value)};
}

class TTimeTable {
public:
    TTimeValue operator[](std::int64_t Tenths)
    {
        TEntry& Entry = Entries[static_cast<std::size_t>(Tenths)];
        if (Entry.State.load(std::memory_order_acquire) == Published)
            return Entry.Time;
        const TTimeValue Time = WorkOutTime(Tenths);
        std::uint8_t Expected = Empty;
        if (Entry.State.compare_exchange_strong(Expected, Claimed, std::memory_order_relaxed)) {
            Entry.Time = Time;
            Entry.State.store(Published, std::memory_order_release);
        }
        return Time;
    }

private:
    static constexpr std::uint8_t Empty = 0, Claimed = 1, Published = 2;
    struct TEntry {
        std::atomic<std::uint8_t> State{Empty};
        TTimeValue Time{};
    };
    std::array<TEntry, static_cast<std::size_t>(MaxTime) + 1> Entries{};
};

// Zero at start-up, in no code run before main.
constinit TTimeTable KnownTimes;

TTimeValue TimeValue(std::int64_t Tenths)
{
    if (Tenths >= MinTime && Tenths <= MaxTime)
        return KnownTimes[Tenths];
    return WorkOutTime(Tenths);
}

} // namespace

double ExponentOfTenths(const TRatingTenths& R)
{
    // The steps and their order are those of the texts' path below, so a
    // failing row fails with the same message.
    const TTimeValue Second = TimeValue(R.T2);
    const long double Time2 = Second.Value;
    const long double LogTime2 = Second.Log;
    const TTimeValue First = TimeValue(R.T1);
    const long double Time1 = First.Value;
    const long double Numerator = LogTime2 - First.Log;
    const long double Log1 = CheckedLog10(CheckedDivide(FromTenths(R.C1), Time1));
    const long double Log2 = CheckedLog10(CheckedDivide(FromTenths(R.C2), Time2));
    // Equal currents always mean no exponent, even where the quotients as
    // floats differ in the last bit.
    if (static_cast<__int128>(R.C1) * R.T2 == static_cast<__int128>(R.C2) * R.T1) {
        if (R.T1 == R.T2)
            RaiseInvalidOp();
        RaiseZeroDivide();
    }
    return StoreDouble(CheckedDivide(Numerator, Log1 - Log2));
}

std::int64_t HundredthsOfStored(double N)
{
    // A double times 100 is exact in the extended mantissa.
    return RoundAway(static_cast<long double>(N) * 100.0L);
}

long double NumeratorOfTenths(const TRatingTenths& R)
{
    const long double LogTime2 = TimeValue(R.T2).Log;
    return LogTime2 - TimeValue(R.T1).Log;
}

std::int64_t ExponentHundredthsOfTenths(const TRatingTenths& R)
{
    if (std::int64_t Hundredths = 0; TryExponentHundredthsInDouble(R, Hundredths))
        return Hundredths;
    return HundredthsOfStored(ExponentOfTenths(R));
}

std::int64_t CurrentTenthsInFull(std::int64_t Time, std::int64_t Capacity)
{
    // Beyond the fields' ranges the same integer rule holds within these
    // bounds; exactly half way, only the extended arithmetic tells.
    if (Time > 0 && Time <= 1000000 && Capacity >= 0 && Capacity <= 1000000000) {
        const std::int64_t Whole = 10 * Capacity / Time;
        const std::int64_t Twice = 2 * (10 * Capacity % Time);
        if (Twice > Time)
            return Whole + 1;
        if (Twice < Time)
            return Whole;
        // Exactly half way, with a time within the range (a table's rows
        // meet this often: every odd capacity over 2 h): the same quotient
        // from the time's value in the table, and the extended product a
        // hair above or below Whole + 1/2 decides the way RoundAway would.
        if (Time >= MinTime && Time <= MaxTime) {
            const long double Current = CheckedDivide(FromTenths(Capacity), TimeValue(Time).Value);
            return CheckedMultiply(Current, 10) >= static_cast<long double>(Whole) + 0.5L ? Whole + 1 : Whole;
        }
    }
    const long double Current = CheckedDivide(FromTenths(Capacity), FromTenths(Time));
    return RoundAway(CheckedMultiply(Current, 10));
}

namespace {

bool TryTenths(std::string_view T1, std::string_view C1, std::string_view T2, std::string_view C2, TRatingTenths& R)
{
    return TryFieldTenths(T1, R.T1) && TryFieldTenths(C1, R.C1) && TryFieldTenths(T2, R.T2)
        && TryFieldTenths(C2, R.C2);
}

} // namespace

double Exponent(std::string_view T1, std::string_view C1, std::string_view T2, std::string_view C2)
{
    if (TRatingTenths R; TryTenths(T1, C1, T2, C2, R))
        return ExponentOfTenths(R);
    const TFloatText Time2 = FieldToFloat(T2);
    const long double LogTime2 = CheckedLog10(Time2.Value);
    const TFloatText Time1 = FieldToFloat(T1);
    const long double Numerator = LogTime2 - CheckedLog10(Time1.Value);

    const TFloatText Capacity1 = FieldToFloat(C1);
    const long double Log1 = CheckedLog10(CheckedDivide(Capacity1.Value, Time1.Value));
    const TFloatText Capacity2 = FieldToFloat(C2);
    const long double Log2 = CheckedLog10(CheckedDivide(Capacity2.Value, Time2.Value));

    // Currents equal in decimal can differ in the last bit as floats and give
    // a huge meaningless quotient; equal currents always mean no exponent.
    // Only logarithms a few bits apart can belong to equal currents.
    const long double Difference = Log1 - Log2;
    if ((Difference < NearlyEqualLogs && Difference > -NearlyEqualLogs)
        && CompareProducts(Capacity1, Time2, Capacity2, Time1) == TExactness::Equal) {
        if (SameValue(Time1, Time2))
            RaiseInvalidOp();
        RaiseZeroDivide();
    }
    return StoreDouble(CheckedDivide(Numerator, Difference));
}

std::int64_t ExponentHundredths(std::string_view T1, std::string_view C1, std::string_view T2, std::string_view C2)
{
    return HundredthsOfStored(Exponent(T1, C1, T2, C2));
}

std::string ExponentText(std::string_view T1, std::string_view C1, std::string_view T2, std::string_view C2)
{
    if (T1.empty() || T2.empty() || C1.empty() || C2.empty())
        return {};
    return ScaledToStr(2, ExponentHundredths(T1, C1, T2, C2));
}

std::string OneDecimalText(long double Value)
{
    std::string Text = ScaledToStr(1, RoundAway(CheckedMultiply(Value, 10)));
    DropTrailingZero(Text);
    return Text;
}

std::string CurrentText(std::string_view Time, std::string_view Capacity, std::string_view Placeholder)
{
    if (Time.empty() || Capacity.empty())
        return std::string(Placeholder);
    if (std::int64_t T = 0, C = 0; TryFieldTenths(Time, T) && TryFieldTenths(Capacity, C)) {
        char Buffer[ScaledCharsMax];
        return std::string(Buffer, TenthsToChars(CurrentTenths(T, C), Buffer));
    }
    const long double C = FieldToFloat(Capacity).Value;
    const long double T = FieldToFloat(Time).Value;
    return OneDecimalText(CheckedDivide(C, T));
}

} // namespace Voltmere
