#include "Common/Calculator/NumberText.h"

#include "Platform/Characters.h"
#include "Platform/Failure.h"
#include "Platform/FloatMath.h"
#include "Platform/FloatText.h"

#include <cmath>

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
