#include "Common/Calculator/NumberText.h"

#include "Platform/Characters.h"
#include "Platform/Failure.h"
#include "Platform/FloatMath.h"
#include "Platform/FloatText.h"

#include <cmath>

namespace Voltmere {

std::int64_t StrToScaled(std::string_view Text, int Decimals)
{
    // Field texts are short: keep the normalised copy on the stack.
    char Buffer[64];
    std::string Long;
    char* Normalised = Buffer;
    if (Text.size() > sizeof Buffer) {
        Long.resize(Text.size());
        Normalised = Long.data();
    }
    std::size_t Length = 0;
    bool MarkSeen = false;
    for (const char C : Text) {
        if (IsDigit(C)) {
            Normalised[Length++] = C;
        } else if ((C == '.' || C == ',') && !MarkSeen) {
            Normalised[Length++] = SystemDecimalChar;
            MarkSeen = true;
        }
    }
    if (Length == 0)
        Normalised[Length++] = '0';

    const long double Value = StrToFloat(std::string_view(Normalised, Length));
    long double Scale = 1;
    if (Decimals <= 27)
        for (int I = 0; I < Decimals; ++I)
            Scale *= 10; // exact: every power up to 10^27 fits the mantissa
    else
        Scale = powl(10.0L, Decimals);
    return RoundAway(CheckedMultiply(Value, Scale));
}

std::string RemoveSpaces(std::string_view Text)
{
    std::string Result;
    Result.reserve(Text.size());
    for (const char C : Text)
        if (C != ' ')
            Result += C;
    return Result;
}

bool HasSubString(std::string_view SubStr, std::string_view Text)
{
    if (SubStr.empty())
        return false;
    std::size_t P = 0;
    std::size_t I = 0;
    bool Found = false;
    while (I < Text.size()) {
        if (Text[I] == SubStr[P]) {
            ++I;
            ++P;
            if (P == SubStr.size()) {
                Found = true;
                P = 0;
            }
        } else {
            // A broken partial match is retried from the first pattern
            // character at the same text position.
            if (P == 0)
                ++I;
            P = 0;
        }
    }
    return Found;
}

void DropTrailingZero(std::string& Text)
{
    if (HasSubString(".0", Text))
        Text.resize(Text.size() - 2);
}

} // namespace Voltmere
