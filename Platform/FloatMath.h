#pragma once
// Extended-precision arithmetic whose faults are not masked: each operation
// that would give an infinity or a NaN raises the failure the user is shown.
// Inline, since the exponent is a handful of them in a row.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Failure.h"

namespace Voltmere {

namespace Detail {
inline long double CheckResult(long double R)
{
    if (std::isnan(R))
        RaiseInvalidOp();
    if (std::isinf(R))
        RaiseOverflow();
    return R;
}
} // namespace Detail

// log10 of 0 is a division by zero; of a negative number or NaN, invalid.
inline long double CheckedLog10(long double X)
{
    if (X == 0)
        RaiseZeroDivide();
    if (!(X > 0))
        RaiseInvalidOp();
    return log10l(X);
}

// Base^Exponent; a result beyond range is an overflow, an undefined one
// (a negative base to a fractional power) invalid.
inline long double CheckedPower(long double Base, long double Exponent)
{
    return Detail::CheckResult(powl(Base, Exponent));
}

// log2 of 0 is a division by zero; of a negative number or NaN, invalid.
inline long double CheckedLog2(long double X)
{
    if (X == 0)
        RaiseZeroDivide();
    if (!(X > 0))
        RaiseInvalidOp();
    return log2l(X);
}

// 2^X; a result beyond range is an overflow.
inline long double CheckedExp2(long double X)
{
    const long double Power = exp2l(X);
    if (std::isinf(Power))
        RaiseOverflow();
    return Power;
}

// 2^X - 1, exact near 0 where 2^X itself would lose the digits.
inline long double Exp2Minus1(long double X)
{
    return expm1l(X * 0.693147180559945309417232121458176568L);
}

// X / 0 is a division by zero, 0 / 0 invalid, a result beyond range an overflow.
inline long double CheckedDivide(long double A, long double B)
{
    if (B == 0) {
        if (A == 0 || std::isnan(A))
            RaiseInvalidOp();
        RaiseZeroDivide();
    }
    return Detail::CheckResult(A / B);
}

inline long double CheckedMultiply(long double A, long double B)
{
    return Detail::CheckResult(A * B);
}

// Storing into a 64-bit double overflows when the value lies beyond its range.
inline double StoreDouble(long double X)
{
    const double D = static_cast<double>(X);
    if (std::isinf(D) && !std::isinf(X))
        RaiseOverflow();
    if (std::isnan(D))
        RaiseInvalidOp();
    return D;
}

// Truncation toward zero; a value outside the signed 64-bit range is invalid.
inline std::int64_t TruncToInt64(long double X)
{
    // Both bounds are exact in a 64-bit mantissa; NaN fails both tests.
    if (!(X > -9223372036854775809.0L && X < 9223372036854775808.0L))
        RaiseInvalidOp();
    const long double Magnitude = X < 0 ? -X : X;
    if (Magnitude < 0x1p62L) {
        // A truncating cast switches the FPU's rounding mode twice, which
        // stalls it. Instead: adding 2^63 leaves the magnitude, rounded to
        // the nearest whole number, in the low bits of the 64-bit mantissa.
        const long double Shifted = Magnitude + 0x1p63L;
        std::uint64_t Mantissa;
        std::memcpy(&Mantissa, &Shifted, sizeof Mantissa);
        std::int64_t Whole = static_cast<std::int64_t>(Mantissa & 0x7fffffffffffffffULL);
        if (static_cast<long double>(Whole) > Magnitude)
            --Whole; // rounded up: step back toward zero
        return X < 0 ? -Whole : Whole;
    }
    return static_cast<std::int64_t>(X);
}

} // namespace Voltmere
