#pragma once
// Number text: the decimal texts of the fields and the scaled 64-bit values
// behind them. A scaled value holds a quantity times 10^Decimals; the caller
// chooses Decimals (1 for hours, ampere-hours and amperes, 2 for the exponent).

#include <cstdint>
#include <string>
#include <string_view>

// The fixed-point texts (ScaledToStr, RoundAway) are the workbench's too:
// they stand one floor down, in Text.
#include "Common/Text/ScaledText.h"

namespace Voltmere {

// The system's decimal separator; 0 until start-up stores it. Only
// StrToScaled reads it. Set through SetDecimalSeparator (Platform/Locale.h),
// which keeps it equal to the float conversion's DecimalSeparator.
extern char SystemDecimalChar;

// Digits and the first "." or "," of Text, everything else dropped, read as a
// number and scaled; never negative. Fails with the conversion error or, when
// the scaled value reaches 2^63, with an invalid operation.
std::int64_t StrToScaled(std::string_view Text, int Decimals);

// Removes the space character only; tabs and the rest stay.
std::string RemoveSpaces(std::string_view Text);

// A forward scan that never steps back; for ".0" a plain occurs-in test.
bool HasSubString(std::string_view SubStr, std::string_view Text);

// The trailing-zero rule for one-decimal texts: '5.0' becomes '5', '12.5' stays.
void DropTrailingZero(std::string& Text);

} // namespace Voltmere
