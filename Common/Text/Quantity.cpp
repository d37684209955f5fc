#include "Common/Text/Quantity.h"

#include "Common/Calculator/NumberText.h"
#include "Platform/FloatText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace Voltmere {

std::optional<long double> ReadQuantity(std::string_view Text)
{
    TFloatText Converted;
    if (!TryTextToFloat(Text, '.', Converted) && !TryTextToFloat(Text, ',', Converted))
        return std::nullopt;
    if (!std::isfinite(Converted.Value) || !(Converted.Value > 0))
        return std::nullopt;
    return Converted.Value;
}

std::string EchoText(std::string_view Text)
{
    constexpr std::size_t MaxCharacters = 40;
    // Counted in UTF-8 characters, so a cut never splits one.
    std::size_t Characters = 0;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const bool Starts = (static_cast<unsigned char>(Text[I]) & 0xC0) != 0x80;
        if (Starts && ++Characters > MaxCharacters)
            return std::string(Text.substr(0, I)) + "\u2026";
    }
    return std::string(Text);
}

std::string QuantityProblem(std::string_view Name, std::string_view Text)
{
    return std::string(Name) + " '" + EchoText(Text) + "' is not a number above zero";
}

std::optional<TLoadText> ReadLoad(std::string_view Text)
{
    while (!Text.empty() && Text.back() == ' ')
        Text.remove_suffix(1);
    TLoadText Load;
    if (!Text.empty()) {
        const char Unit = Text.back();
        if (Unit == 'W' || Unit == 'w')
            Load.Watts = true;
        if (Load.Watts || Unit == 'A' || Unit == 'a')
            Text.remove_suffix(1);
    }
    const std::optional<long double> Value = ReadQuantity(Text);
    if (!Value)
        return std::nullopt;
    Load.Value = *Value;
    return Load;
}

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

} // namespace Voltmere
