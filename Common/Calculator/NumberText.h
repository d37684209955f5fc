#pragma once
// Number text: the decimal texts of the fields and the scaled 64-bit values
// behind them. A scaled value holds a quantity times 10^Decimals; the caller
// chooses Decimals (1 for hours, ampere-hours and amperes, 2 for the exponent).

#include <cstdint>
#include <string>
#include <string_view>

namespace Voltmere {

// The system's decimal separator; 0 until start-up stores it. Only
// StrToScaled reads it. Set through SetDecimalSeparator (Platform/Locale.h),
// which keeps it equal to the float conversion's DecimalSeparator.
extern char SystemDecimalChar;

// Fixed-point text with exactly Decimals digits after a "." (whatever the
// system separator): (1, 50) gives '5.0', (2, -5) gives '-0.05'.
std::string ScaledToStr(int Decimals, std::int64_t Value);

// The same text written into Out, which holds at least ScaledCharsMax
// characters (Decimals up to 24); gives its length. For output written
// straight into a buffer.
inline constexpr std::size_t ScaledCharsMax = 48;
std::size_t ScaledToChars(int Decimals, std::int64_t Value, char* Out);

// Digits and the first "." or "," of Text, everything else dropped, read as a
// number and scaled; never negative. Fails with the conversion error or, when
// the scaled value reaches 2^63, with an invalid operation.
std::int64_t StrToScaled(std::string_view Text, int Decimals);

// Rounds half away from zero; fails when the result does not fit 64 bits.
std::int64_t RoundAway(long double X);

// Min wins over Max, so an empty range gives Min.
inline std::int64_t LimitScaled(std::int64_t Value, std::int64_t Min, std::int64_t Max)
{
    if (Value < Min)
        return Min;
    if (Value > Max)
        return Max;
    return Value;
}

// Removes the space character only; tabs and the rest stay.
std::string RemoveSpaces(std::string_view Text);

// A forward scan that never steps back; for ".0" a plain occurs-in test.
bool HasSubString(std::string_view SubStr, std::string_view Text);

// The trailing-zero rule for one-decimal texts: '5.0' becomes '5', '12.5' stays.
void DropTrailingZero(std::string& Text);

} // namespace Voltmere
