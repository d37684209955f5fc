#include "Fields.h"

#include "NumberText.h"
#include "Platform/Failure.h"

namespace Voltmere {

namespace {

std::string NormaliseField(std::string_view Text, std::int64_t Min, std::int64_t Max)
{
    // A text of spaces alone empties the field. Otherwise the spaces need no
    // removing first: StrToScaled drops them like any other character.
    if (IsBlankField(Text))
        return {};
    std::string S = ScaledToStr(1, LimitScaled(StrToScaled(Text, 1), Min, Max));
    DropTrailingZero(S);
    return S;
}

} // namespace

bool IsBlankField(std::string_view Text)
{
    return Text.find_first_not_of(' ') == std::string_view::npos;
}

std::string NormaliseTime(std::string_view Text)
{
    return NormaliseField(Text, MinTime, MaxTime);
}

std::string NormaliseCapacity(std::string_view Text)
{
    return NormaliseField(Text, MinCapacity, MaxCapacity);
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
