#include "Common/Text/Figures.h"

#include "Common/Text/ScaledText.h"
#include "Platform/FloatText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace Voltmere {

std::string QuantityText(long double Value, int Decimals)
{
    Decimals = std::clamp(Decimals, 0, 15);
    long double Scale = 1;
    for (int I = 0; I < Decimals; ++I)
        Scale *= 10;
    const long double Scaled = Value * Scale;
    // Beyond 64 bits of scaled digits there are no decimals left to show.
    if (!std::isfinite(Scaled) || !(std::fabs(Scaled) < 9e18L))
        return SignificantText(Value, 10);
    // ScaledToStr always writes a ".", even with no decimals after it.
    std::string Text = ScaledToStr(Decimals, RoundAway(Scaled));
    while (Decimals > 0 && Text.back() == '0') {
        Text.pop_back();
        --Decimals;
    }
    if (Text.back() == '.')
        Text.pop_back();
    return Text;
}

std::string SignedPercentText(long double Percent, int Decimals)
{
    std::string Text = QuantityText(Percent, Decimals);
    if (Text != "0" && Text.front() != '-')
        Text.insert(Text.begin(), '+');
    return Text + " %";
}

std::string ShortestText(long double Value)
{
    for (int Digits = 1; Digits <= 21; ++Digits) {
        const std::string Text = SignificantText(Value, Digits);
        TFloatText Back;
        if (!TryTextToFloat(Text, '.', Back) || Back.Value != Value)
            continue;
        // The decimal exponent of the first digit: plain notation where it
        // is short, with the same digits.
        char Buffer[96];
        const locale_t Saved = uselocale(CLocale());
        std::snprintf(Buffer, sizeof Buffer, "%.*Le", Digits - 1, Value);
        const int Exponent = std::atoi(std::strchr(Buffer, 'e') + 1);
        if (Exponent >= -5 && Exponent < 15)
            std::snprintf(Buffer, sizeof Buffer, "%.*Lf", std::max(0, Digits - 1 - Exponent), Value);
        uselocale(Saved);
        return Exponent >= -5 && Exponent < 15 ? std::string(Buffer) : Text;
    }
    return SignificantText(Value, 21);
}

std::string SignificantText(long double Value, int Digits)
{
    char Buffer[96];
    // The C locale for this thread only: the process's may write ",".
    const locale_t Saved = uselocale(CLocale());
    std::snprintf(Buffer, sizeof Buffer, "%.*Lg", std::clamp(Digits, 1, 21), Value);
    uselocale(Saved);
    return Buffer;
}

std::string FigureText(long double Value)
{
    if (Value != 0 && std::fabs(Value) < 0.1L)
        return SignificantText(Value, 3);
    return QuantityText(Value, 2);
}

std::string GivenText(long double Value)
{
    return SignificantText(Value, 10);
}

std::string PercentText(long double Percent, int Decimals)
{
    return QuantityText(Percent, Decimals) + " %";
}

std::string ShareText(long double Share)
{
    return PercentText(Share * 100, 2);
}

std::string DurationText(double Seconds)
{
    if (!(Seconds >= 0) || !std::isfinite(Seconds))
        return QuantityText(Seconds, 2) + " s";
    if (Seconds < 60)
        return QuantityText(Seconds, Seconds < 1 ? 3 : 1) + " s";
    const double Minutes = Seconds / 60;
    if (Minutes < 60)
        return QuantityText(Minutes, 1) + " min";
    const double Hours = Seconds / 3600;
    if (Hours < 48)
        return QuantityText(Hours, 2) + " h";
    return QuantityText(Hours / 24, 2) + " days";
}

std::string VoltsText(double Volts)
{
    return QuantityText(Volts, 3) + " V";
}

std::string AmperesText(double Amperes)
{
    return QuantityText(Amperes, 3) + " A";
}

} // namespace Voltmere
