#include "Common/Calculator/Fields.h"

#include "Common/Calculator/NumberText.h"
#include "Platform/Failure.h"
#include "Platform/FloatText.h"

#include <cstring>

namespace Voltmere {

namespace {

// One digit at least and fifteen at most, with at most one mark (Mark or
// Other) and at most one digit after it: their tenths, exact in integers.
// Asked of every value of a large CSV file: the digits before the mark in
// one tight loop, then at most two characters.
bool TryOneDecimal(std::string_view Text, char Mark, char Other, std::int64_t& Tenths)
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
// float conversion. Anything else takes StrToScaled.
bool TryPlainTenths(std::string_view Text, std::int64_t& Tenths)
{
    // With a mark, StrToScaled's conversion needs the two separator globals
    // to agree; SetDecimalSeparator makes them, but a test may force them
    // apart, and then the field must fail exactly as StrToScaled does.
    if (SystemDecimalChar != DecimalSeparator && Text.find_first_of(".,") != std::string_view::npos) [[unlikely]]
        return false;
    // A lone mark is zero either way; StrToScaled reads it.
    return TryOneDecimal(Text, '.', ',', Tenths);
}

std::int64_t NormaliseTenths(std::string_view Text, std::int64_t Min, std::int64_t Max)
{
    std::int64_t Scaled = 0;
    if (!TryPlainTenths(Text, Scaled))
        Scaled = StrToScaled(Text, 1);
    return LimitScaled(Scaled, Min, Max);
}

TNormalised NormaliseField(std::string_view Text, std::int64_t Min, std::int64_t Max)
{
    // A text of spaces alone empties the field. Otherwise the spaces need no
    // removing first: StrToScaled drops them like any other character.
    TNormalised Field;
    if (IsBlankField(Text))
        return Field;
    Field.Tenths = NormaliseTenths(Text, Min, Max);
    char Buffer[ScaledCharsMax];
    Field.Text.assign(Buffer, TenthsToChars(Field.Tenths, Buffer));
    return Field;
}

} // namespace

std::int64_t NormaliseTimeTenths(std::string_view Text)
{
    return NormaliseTenths(Text, MinTime, MaxTime);
}

std::int64_t NormaliseCapacityTenths(std::string_view Text)
{
    return NormaliseTenths(Text, MinCapacity, MaxCapacity);
}

TNormalised NormaliseTimeField(std::string_view Text)
{
    return NormaliseField(Text, MinTime, MaxTime);
}

TNormalised NormaliseCapacityField(std::string_view Text)
{
    return NormaliseField(Text, MinCapacity, MaxCapacity);
}

std::string NormaliseTime(std::string_view Text)
{
    return NormaliseTimeField(Text).Text;
}

std::string NormaliseCapacity(std::string_view Text)
{
    return NormaliseCapacityField(Text).Text;
}

std::size_t TenthsToChars(std::int64_t Tenths, char* Out)
{
    // The common case, a field's value, without the general routine.
    if (TTenthsDigits Digits; TryTenthsDigits(Tenths, Digits))
        return PutTenthsDigits(Digits, Out);
    // ScaledToStr's one-decimal text after the trailing-zero rule: with one
    // decimal, ".0" can only stand at the end.
    std::size_t Length = ScaledToChars(1, Tenths, Out);
    if (Out[Length - 1] == '0')
        Length -= 2;
    return Length;
}

bool TryFieldTenths(std::string_view Text, std::int64_t& Tenths)
{
    // FieldToFloat reads the system separator and "."; an empty text or a
    // lone mark is no value.
    return TryOneDecimal(Text, '.', DecimalSeparator, Tenths);
}

std::string RatingCaption(std::string_view NormalisedTime)
{
    if (NormalisedTime.empty())
        return "C? rating :";
    std::string Caption = "C";
    Caption += NormalisedTime;
    Caption += " rating :";
    return Caption;
}

TFloatText FieldToFloat(std::string_view Text)
{
    TFloatText Converted;
    if (TryTextToFloat(Text, DecimalSeparator, Converted))
        return Converted;
    if (DecimalSeparator != '.' && TryTextToFloat(Text, '.', Converted))
        return Converted;
    RaiseInvalidFloat(Text);
}

} // namespace Voltmere
