#pragma once
// The input fields: leaving a field cleans, clamps and rounds its text into a
// canonical one (empty, or digits with at most one "." and never a trailing
// ".0"). A canonical text maps onto itself, so leaving a field twice changes
// nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "Common/Calculator/NumberText.h"
#include "Platform/Characters.h"
#include "Platform/FloatText.h"

namespace Voltmere {

// Scaled ranges with one decimal: 0.1 to 200 hours, 0 to 9999.9 ampere-hours.
inline constexpr std::int64_t MinTime = 1;
inline constexpr std::int64_t MaxTime = 2000;
inline constexpr std::int64_t MinCapacity = 0;
inline constexpr std::int64_t MaxCapacity = 99999;

// A field that holds nothing but spaces is empty once left. Inline: the CSV
// mode asks it of every field.
inline bool IsBlankField(std::string_view Text)
{
    // A plain loop: the library's search for a character outside a set
    // calls a function per character.
    static_assert(FieldSpaces == " ");
    for (const char C : Text)
        if (C != ' ')
            return false;
    return true;
}

// A field once left: its canonical text and, from the same one conversion,
// the value behind it in tenths (0 for an empty field). The currents and the
// exponent work from Tenths; nothing reads Text back.
struct TNormalised {
    std::string Text;
    std::int64_t Tenths = 0;
};

// Time fields (t1, t2) and capacity fields (C1, C2); fail as StrToScaled does.
TNormalised NormaliseTimeField(std::string_view Text);
TNormalised NormaliseCapacityField(std::string_view Text);

// One digit at least and fifteen at most, with at most one mark (Mark or
// Other) and at most one digit after it: their tenths, exact in integers.
// Asked of every value of a large CSV file: the digits before the mark in
// one tight loop, then at most two characters.
inline bool TryOneDecimal(std::string_view Text, char Mark, char Other, std::int64_t& Tenths)
{
    constexpr std::size_t MostDigits = 15;
    const char* P = Text.data();
    const char* const End = P + Text.size();
    std::uint64_t Value = 0; // wraps on a long run of digits, which is refused below
    while (P < End && IsDigit(*P))
        Value = Value * 10 + static_cast<std::uint64_t>(*P++ - '0');
    const auto Whole = static_cast<std::size_t>(P - Text.data());
    if (Whole > MostDigits)
        return false;
    if (P == End || (P + 1 == End && (*P == Mark || *P == Other))) {
        // Digits alone, or followed by a mark: a whole number.
        if (Whole == 0)
            return false;
        Tenths = static_cast<std::int64_t>(Value * 10);
        return true;
    }
    // A mark and one digit, the only other form.
    if (P + 2 != End || (*P != Mark && *P != Other) || !IsDigit(P[1]) || Whole + 1 > MostDigits)
        return false;
    Tenths = static_cast<std::int64_t>(Value * 10 + static_cast<std::uint64_t>(P[1] - '0'));
    return true;
}

// Most typed values are digits with at most one mark and one decimal. Their
// tenths in integers equal what StrToScaled's conversion and rounding give
// (fifteen digits stay far inside the extended mantissa), so they skip the
// float conversion; true. Anything else takes StrToScaled: false.
inline bool TryPlainTenths(std::string_view Text, std::int64_t& Tenths)
{
    // With a mark, StrToScaled's conversion needs the two separator globals
    // to agree; SetDecimalSeparator makes them, but a test may force them
    // apart, and then the field must fail exactly as StrToScaled does.
    if (SystemDecimalChar != DecimalSeparator && Text.find_first_of(".,") != std::string_view::npos) [[unlikely]]
        return false;
    // A lone mark is zero either way; StrToScaled reads it.
    return TryOneDecimal(Text, '.', ',', Tenths);
}

// A time or capacity field's tenths once left, for a value in that plain
// form: what NormaliseTimeTenths and NormaliseCapacityTenths give, without
// a call (the CSV mode asks it of every value); false for a text in any
// other form, which those read.
inline bool TryPlainTimeTenths(std::string_view Text, std::int64_t& Tenths)
{
    if (!TryPlainTenths(Text, Tenths))
        return false;
    Tenths = LimitScaled(Tenths, MinTime, MaxTime);
    return true;
}

inline bool TryPlainCapacityTenths(std::string_view Text, std::int64_t& Tenths)
{
    if (!TryPlainTenths(Text, Tenths))
        return false;
    Tenths = LimitScaled(Tenths, MinCapacity, MaxCapacity);
    return true;
}

// The value alone, in tenths, for a field that is not blank (a caller that
// writes the text itself, as the CSV mode does, with TenthsToChars).
std::int64_t NormaliseTimeTenths(std::string_view Text);
std::int64_t NormaliseCapacityTenths(std::string_view Text);

// The canonical text alone.
std::string NormaliseTime(std::string_view Text);
std::string NormaliseCapacity(std::string_view Text);

// The canonical text of a value in tenths, written into Out (at least
// ScaledCharsMax characters); gives its length. '5', '12.5'.
std::size_t TenthsToChars(std::int64_t Tenths, char* Out);

// The same text in two steps, for a caller that writes several values in a
// row: the digits of each worked out on their own (for 0 <= Tenths < 10^9;
// false otherwise), so that none waits for the length of the one before,
// then put down one after the other. Writes up to 10 bytes at Out whatever
// the length.
struct TTenthsDigits {
    TDigits Whole;
    std::uint32_t Decimal = 0;
};

inline bool TryTenthsDigits(std::int64_t Tenths, TTenthsDigits& Digits)
{
    if (Tenths < 0 || Tenths >= 1000000000)
        return false;
    const auto Value = static_cast<std::uint32_t>(Tenths);
    Digits = {DecimalDigits(Value / 10), Value % 10};
    return true;
}

// Two values' digits at once, for 0 <= Tenths < 10^5 (false otherwise).
inline bool TryTenthsDigitsOfTwo(std::int64_t TenthsA, std::int64_t TenthsB, TTenthsDigits& A, TTenthsDigits& B)
{
    if (TenthsA < 0 || TenthsA >= 100000 || TenthsB < 0 || TenthsB >= 100000)
        return false;
    const auto ValueA = static_cast<std::uint32_t>(TenthsA), ValueB = static_cast<std::uint32_t>(TenthsB);
    DecimalDigitsOfTwo(ValueA / 10, ValueB / 10, A.Whole, B.Whole);
    A.Decimal = ValueA % 10;
    B.Decimal = ValueB % 10;
    return true;
}

inline std::size_t PutTenthsDigits(const TTenthsDigits& Digits, char* Out)
{
    // ".5" always written, kept only for a decimal that is not zero: the
    // trailing-zero rule without a branch.
    const std::size_t Length = PutDigits(Digits.Whole, Out);
    Out[Length] = '.';
    Out[Length + 1] = static_cast<char>('0' + Digits.Decimal);
    return Length + (Digits.Decimal != 0 ? 2 : 0);
}

// A field text read back as tenths: true for a plain one-decimal number
// (digits with at most one "." or system separator and at most one digit
// after it), which every canonical text is. Its value as an extended float
// is then exactly Tenths / 10, the value FieldToFloat gives.
bool TryFieldTenths(std::string_view Text, std::int64_t& Tenths);

// The label in front of a rating's capacity: 'C5 rating :', or "C? rating :"
// while the time field is empty.
std::string RatingCaption(std::string_view NormalisedTime);

// A field text as the arithmetic reads it. The program writes its own texts
// with "."; a text the user left with the system separator converts too.
// Fails with "'Text' is not a valid floating point value".
TFloatText FieldToFloat(std::string_view Text);

} // namespace Voltmere
