#include "Common/Calculator/Fields.h"

#include "Common/Calculator/NumberText.h"
#include "Platform/Failure.h"
#include "Platform/FloatText.h"

#include <cstring>

namespace Voltmere {

namespace {

// One digit at least and fifteen at most, with at most one mark (Mark or
// Other) and at most one digit after it: their tenths, exact in integers.
bool TryOneDecimal(std::string_view Text, char Mark, char Other, std::int64_t& Tenths)
{
    constexpr int MostDigits = 15;
    std::int64_t Value = 0;
    int Decimals = -1; // digits after the mark; -1 before a mark
    int Digits = 0;
    for (const char C : Text) {
        if (IsDigit(C)) {
            if (++Digits > MostDigits || Decimals >= 1)
                return false;
            Value = Value * 10 + (C - '0');
            if (Decimals >= 0)
                ++Decimals;
        } else if ((C == Mark || C == Other) && Decimals < 0) {
            Decimals = 0;
        } else {
            return false;
        }
    }
    if (Digits == 0)
        return false;
    Tenths = Decimals == 1 ? Value : Value * 10;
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
    if (SystemDecimalChar != DecimalSeparator && Text.find_first_of(".,") != std::string_view::npos)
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
    // The common case, a field's value, without the general routine: the
    // whole part two digits at a time.
    if (Tenths >= 0 && Tenths < 100000000) {
        static constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                        "8081828384858687888990919293949596979899";
        auto Value = static_cast<std::uint32_t>(Tenths);
        const std::uint32_t Decimal = Value % 10;
        Value /= 10;
        char Digits[8];
        char* End = Digits + sizeof Digits;
        char* First = End;
        while (Value >= 100) {
            const std::uint32_t Pair = Value % 100;
            Value /= 100;
            *--First = Pairs[2 * Pair + 1];
            *--First = Pairs[2 * Pair];
        }
        if (Value >= 10) {
            *--First = Pairs[2 * Value + 1];
            *--First = Pairs[2 * Value];
        } else {
            *--First = static_cast<char>('0' + Value);
        }
        std::size_t Length = static_cast<std::size_t>(End - First);
        std::memcpy(Out, First, Length);
        if (Decimal != 0) {
            Out[Length++] = '.';
            Out[Length++] = static_cast<char>('0' + Decimal);
        }
        return Length;
    }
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
