#include "FloatMath.h"

#include "Failure.h"

#include <cmath>

namespace Voltmere {

namespace {

long double CheckResult(long double R)
{
    if (std::isnan(R))
        RaiseInvalidOp();
    if (std::isinf(R))
        RaiseOverflow();
    return R;
}

} // namespace

long double CheckedLog10(long double X)
{
    if (X == 0)
        RaiseZeroDivide();
    if (!(X > 0))
        RaiseInvalidOp();
    return log10l(X);
}

long double CheckedDivide(long double A, long double B)
{
    if (B == 0) {
        if (A == 0 || std::isnan(A))
            RaiseInvalidOp();
        RaiseZeroDivide();
    }
    return CheckResult(A / B);
}

long double CheckedMultiply(long double A, long double B)
{
    return CheckResult(A * B);
}

double StoreDouble(long double X)
{
    const double D = static_cast<double>(X);
    if (std::isinf(D) && !std::isinf(X))
        RaiseOverflow();
    if (std::isnan(D))
        RaiseInvalidOp();
    return D;
}

std::int64_t TruncToInt64(long double X)
{
    // Both bounds are exact in a 64-bit mantissa; NaN fails both tests.
    if (!(X > -9223372036854775809.0L && X < 9223372036854775808.0L))
        RaiseInvalidOp();
    return static_cast<std::int64_t>(X);
}

} // namespace Voltmere
