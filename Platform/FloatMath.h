#pragma once
// Extended-precision arithmetic whose faults are not masked: each operation
// that would give an infinity or a NaN raises the failure the user is shown.

#include <cstdint>

namespace Voltmere {

// log10 of 0 is a division by zero; of a negative number or NaN, invalid.
long double CheckedLog10(long double X);
// X / 0 is a division by zero, 0 / 0 invalid, a result beyond range an overflow.
long double CheckedDivide(long double A, long double B);
long double CheckedMultiply(long double A, long double B);
// Storing into a 64-bit double overflows when the value lies beyond its range.
double StoreDouble(long double X);
// Truncation toward zero; a value outside the signed 64-bit range is invalid.
std::int64_t TruncToInt64(long double X);

} // namespace Voltmere
