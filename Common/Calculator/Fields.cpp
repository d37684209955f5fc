#include "Common/Calculator/Fields.h"

#include "Common/Calculator/NumberText.h"
#include "Platform/Failure.h"
#include "Platform/FloatText.h"

#include <cstring>

namespace Voltmere {

namespace {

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
