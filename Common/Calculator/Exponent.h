#pragma once
// Peukert's exponent from two capacity ratings, read from the field texts:
//   I1 = C1 / t1, I2 = C2 / t2, n = (log t2 - log t1) / (log I1 - log I2)
// in extended precision, stored once as a double, shown with two decimals.

#include <cstdint>
#include <string>
#include <string_view>

#include "Common/Calculator/Fields.h"

namespace Voltmere {

// The four values of a calculation in tenths, as normalisation gives them.
struct TRatingTenths {
    std::int64_t T1 = 0, C1 = 0, T2 = 0, C2 = 0;
};

// The exponent from the values in tenths: each becomes an extended float
// once (Tenths / 10, the very value its text converts to), and equal
// currents are told exactly by C1 * t2 = C2 * t1 on the integers. Fails as
// Exponent does.
double ExponentOfTenths(const TRatingTenths& R);

// The same in hundredths, rounded half away from zero as the result field
// shows it. Most rows take the double-precision way (ExponentInDouble.h),
// which gives these digits or declines; the rest take ExponentOfTenths.
std::int64_t ExponentHundredthsOfTenths(const TRatingTenths& R);

// The numerator log t2 - log t1 exactly as ExponentOfTenths works it out,
// failing as it does for a time of zero.
long double NumeratorOfTenths(const TRatingTenths& R);

// A current C / t in tenths of an ampere, rounded half away from zero, as
// CurrentText shows it; fails as CurrentText does. Inline for values within
// the fields' ranges, which a CSV row has: 10 C / t in 32-bit integers
// rounds the same way as the extended arithmetic unless it lies exactly
// half way (the floats are off by far less than the 1 / (2 t) the exact
// value is off half way), and up or down without a branch, since which way
// is as good as random. CurrentTenthsInFull is the rest: the half-way
// values and those beyond the ranges.
std::int64_t CurrentTenthsInFull(std::int64_t Time, std::int64_t Capacity);

inline std::int64_t CurrentTenths(std::int64_t Time, std::int64_t Capacity)
{
    if (Time >= MinTime && Time <= MaxTime && Capacity >= MinCapacity && Capacity <= MaxCapacity) {
        const auto Ten = static_cast<std::uint32_t>(10 * Capacity);
        const auto Divisor = static_cast<std::uint32_t>(Time);
        const std::uint32_t Whole = Ten / Divisor;
        const std::uint32_t Twice = 2 * (Ten % Divisor);
        if (Twice != Divisor) [[likely]]
            return Whole + (Twice > Divisor ? 1 : 0);
    }
    return CurrentTenthsInFull(Time, Capacity);
}

// The exponent at full (double) precision from the field texts. Canonical
// texts (every field once left) go through ExponentOfTenths; any other text
// is converted as typed. Fails with the floating-point
// fault of the step that cannot be done: the logarithm of a zero capacity,
// equal currents (decided exactly, not on rounded floats), a text that does
// not convert.
double Exponent(std::string_view T1, std::string_view C1, std::string_view T2, std::string_view C2);

// A stored exponent in hundredths, rounded half away from zero: the one
// rounding behind every two-decimal n.
std::int64_t HundredthsOfStored(double N);

// The exponent in hundredths, rounded half away from zero, as the result
// field shows it; fails as Exponent does and when it does not fit 64 bits.
std::int64_t ExponentHundredths(std::string_view T1, std::string_view C1, std::string_view T2, std::string_view C2);

// The result field's text: the exponent with two decimals ('1.15', '-1.71',
// '0.00'), or empty while any of the four fields is empty.
std::string ExponentText(std::string_view T1, std::string_view C1, std::string_view T2, std::string_view C2);

// A quantity shown with one decimal after the trailing-zero rule, as the
// currents are ('20', '33.3'); fails when ten times it does not fit 64 bits.
std::string OneDecimalText(long double Value);

// A discharge current I = C / t with one decimal after the trailing-zero rule
// ('20', '33.3'), or Placeholder ("I1", "I2") while either field is empty.
std::string CurrentText(std::string_view Time, std::string_view Capacity, std::string_view Placeholder);

} // namespace Voltmere
