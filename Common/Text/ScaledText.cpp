#include "Common/Text/ScaledText.h"

#include "Platform/FloatMath.h"

namespace Voltmere {

std::size_t ScaledToChars(int Decimals, std::int64_t Value, char* Out)
{
    const bool Negative = Value < 0;
    // Value is above INT64_MIN, so its magnitude fits.
    std::uint64_t Magnitude = Negative ? static_cast<std::uint64_t>(-Value)
                                       : static_cast<std::uint64_t>(Value);
    if (THundredthsDigits Digits; Decimals == 2 && TryHundredthsDigits(Value, Digits))
        return PutHundredthsDigits(Digits, Out); // an exponent, on every row of a table
    char Digits[24];
    int Count = 0;
    do {
        Digits[Count++] = static_cast<char>('0' + Magnitude % 10);
        Magnitude /= 10;
    } while (Magnitude != 0);

    std::size_t Length = 0;
    if (Negative)
        Out[Length++] = '-';
    if (Count > Decimals) {
        for (int I = Count - 1; I >= Decimals; --I)
            Out[Length++] = Digits[I];
        Out[Length++] = '.';
        for (int I = Decimals - 1; I >= 0; --I)
            Out[Length++] = Digits[I];
    } else {
        Out[Length++] = '0';
        Out[Length++] = '.';
        for (int I = Count; I < Decimals; ++I)
            Out[Length++] = '0';
        for (int I = Count - 1; I >= 0; --I)
            Out[Length++] = Digits[I];
    }
    return Length;
}

std::string ScaledToStr(int Decimals, std::int64_t Value)
{
    std::string Text(static_cast<std::size_t>(Decimals > 24 ? Decimals : 24) + 24, '\0');
    Text.resize(ScaledToChars(Decimals, Value, Text.data()));
    return Text;
}

std::int64_t RoundAway(long double X)
{
    if (!(X < 0)) {
        // Not negative, negative zero and NaN included (NaN fails the truncation).
        const std::int64_t Whole = TruncToInt64(X);
        if (X - static_cast<long double>(Whole) >= 0.5L) {
            // Just below 2^63 the next whole number no longer fits.
            if (Whole == INT64_MAX)
                RaiseInvalidOp();
            return Whole + 1;
        }
        return Whole;
    }
    const long double Magnitude = -X;
    const std::int64_t Whole = TruncToInt64(Magnitude);
    if (Magnitude - static_cast<long double>(Whole) < 0.5L)
        return -Whole;
    return -TruncToInt64(Magnitude + 1);
}

} // namespace Voltmere
