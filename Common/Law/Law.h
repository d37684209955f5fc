#pragma once
// Peukert's law found from other material than two C-ratings
// (two discharge tests, a datasheet of any number of ratings, a published
// exponent with one rating) and put to use (the runtime at a load, the
// capacity at another hour rate, the settings a battery monitor takes).
//
// A law is an exponent n and one rating it passes through, H hours giving
// C ampere-hours; at a constant current I it gives the runtime
//   t = H * (C / (I * H))^n
// and at another hour rate H' the capacity C * (H' / H)^(1 - 1/n).
//
// Values here are exact decimals as typed ("127.7", "2,25"), not the first
// page's fields rounded to one decimal. Arithmetic is 80-bit extended; a
// step that cannot be done raises TFailure with the floating-point message
// the two-rating calculation gives for the same fault.

#include <cstdint>
#include <string>
#include <vector>

namespace Voltmere {

struct TLaw {
    long double N = 0;        // the exponent, unrounded
    long double Hours = 0;    // H of the rating the law passes through
    long double Capacity = 0; // C of that rating, in Ah
};

// The runtime in hours at a constant current; fails with an overflow when it
// lies beyond range.
long double Runtime(const TLaw& Law, long double Amperes);

// The capacity in Ah the law gives when the battery is emptied in Hours.
long double CapacityAt(const TLaw& Law, long double Hours);

// A load in watts at a nominal voltage, as a current.
long double CurrentFromWatts(long double Watts, long double Volts);

// Two constant-current discharge tests: I1 amperes lasted T1 hours, I2
// lasted T2. n = log(T2 / T1) / log(I1 / I2); the law passes through the
// second test (T2 hours, I2 * T2 Ah). Equal currents fail as equal currents
// do for two ratings.
struct TDischargeTest {
    long double Amperes = 0;
    long double Hours = 0;
};
TLaw LawFromTests(const TDischargeTest& First, const TDischargeTest& Second);

// A rating from a datasheet: Hours hours give Capacity Ah.
struct TRating {
    long double Hours = 0;
    long double Capacity = 0;
};

// Two ratings, as the first page takes them but exact: the law passes
// through the second rating.
TLaw LawFromRatings(const TRating& First, const TRating& Second);

// A published exponent with one rating (n = 1.25 with C20 = 100 Ah).
TLaw LawFromExponent(long double N, const TRating& Rating);

// The exponents battery monitors accept, in hundredths: n = 1.00 to 1.50.
inline constexpr std::int64_t MonitorLowest = 100;  // n = 1.00, in hundredths
inline constexpr std::int64_t MonitorHighest = 150; // n = 1.50

// Notes on an exponent a user should read: below 1 (the ratings may be
// swapped, or the capacity grows with the current), outside 1.00-1.50.
std::vector<std::string> ExponentNotes(long double N);

// n with two decimals, rounded half away from zero ("1.15").
std::string ExponentTwoDecimals(long double N);

// n in hundredths, rounded half away from zero as the two-rating result is.
std::int64_t ExponentHundredths(long double N);

// Two values that are the same decimal, within the few units in the last
// place that reading and one division leave.
bool SameWithinRounding(long double A, long double B);

// Equal currents leave no exponent: with equal hours too the two values are
// one (nothing over nothing), otherwise a difference over nothing.
[[noreturn]] void RaiseEqualCurrents(bool SameHours);

} // namespace Voltmere
