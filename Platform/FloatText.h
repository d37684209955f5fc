#pragma once
// Text to extended float, with the decimal syntax the calculator relies on:
//   [spaces] [sign] [digits] [separator [digits]] [E|e [sign] digits] [spaces]
// A lone separator is zero, '5.' and '.5' are numbers, an empty text is not.
// The separator expected is a setting (DecimalSeparator); the result is the
// correctly rounded 80-bit value.

#include <cstdint>
#include <locale.h>
#include <string_view>

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "Voltmere computes in 80-bit extended precision: long double must have a 64-bit mantissa");

namespace Voltmere {

// The separator the conversion expects; start-up sets it from the locale
// through SetDecimalSeparator (Locale.h), never on its own.
extern char DecimalSeparator;

// A converted text, with its exact decimal value where that fits:
// Value = (Negative ? -1 : 1) * Digits * 10^Exponent, Digits without trailing
// zeros (zero is Digits 0, Exponent 0). Exact is false when the text has more
// significant digits than 64 bits hold.
struct TFloatText {
    long double Value = 0;
    bool Exact = false;
    bool Negative = false;
    std::uint64_t Digits = 0;
    int Exponent = 0;
};

// False when Text is not a number in the syntax above or lies beyond the
// extended range; Out is then unspecified.
bool TryTextToFloat(std::string_view Text, char Separator, TFloatText& Out);

// The same for the text's value times 10^Decades ("0.5" and -3 give
// 0.0005), rounded once from the decimal written, as if the text's exponent
// said so: how a milli or kilo unit is taken without a second rounding.
bool TryShiftedTextToFloat(std::string_view Text, char Separator, int Decades, TFloatText& Out);

// The C locale, made once: for a conversion that must read and write "."
// whatever locale the process or thread has.
locale_t CLocale();

// The conversion with the platform's failure: "'Text' is not a valid floating point value".
long double StrToFloat(std::string_view Text, char Separator = DecimalSeparator);

} // namespace Voltmere
