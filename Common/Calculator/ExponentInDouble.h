#pragma once
// The exponent in hundredths the short way: double-precision arithmetic with
// a bound on how far it can lie from the extended chain (ExponentOfTenths,
// stored as a double and rounded), and that chain wherever the bound leaves
// the rounding in doubt. A table of a million rows takes the short way on
// all but a handful; the digits are those of the extended chain on every row.

#include <cstddef>
#include <cstdint>

#include "Common/Calculator/Exponent.h"

namespace Voltmere {

// The exponent in hundredths from double precision when it is certain to be
// what ExponentHundredthsOfTenths gives: true, Hundredths set. False, and
// Hundredths untouched, for a row the short way cannot vouch for: a value
// outside the fields' ranges or a capacity of zero, equal currents, and an
// exponent whose hundredfold lies too close to a half for the error bound.
// Never fails.
bool TryExponentHundredthsInDouble(const TRatingTenths& R, std::int64_t& Hundredths);

// The same for Count rows at once, in loops the compiler vectorises: where
// Certain[I], Hundredths[I] holds row I's exponent; elsewhere it is
// untouched and the row needs ExponentHundredthsOfTenths.
void ExponentHundredthsInDouble(const TRatingTenths* Rows, std::size_t Count, std::int64_t* Hundredths,
                                bool* Certain);

// log10 (P / Q) for whole numbers 0 < P, Q < 2^30, within 10 units of the
// last place (relative 10 * 2^-53) however close P and Q are, where
// log10 (P) - log10 (Q) would lose every digit to the cancellation.
double Log10OfRatio(double P, double Q);

// The relative error bound of Log10OfRatio the certainty test relies on.
inline constexpr double Log10OfRatioError = 10 * 0x1p-53;

} // namespace Voltmere
