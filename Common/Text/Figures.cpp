#include "Common/Text/Figures.h"

#include "Common/Text/ScaledText.h"
#include "Platform/FloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace Voltmere {

namespace {

// The largest value of a unit that a battery can have, and whether the
// unit takes a prefix: one beyond is said as such, not in digits.
struct TUnitFigures {
    std::string_view Unit;
    long double Beyond;
    bool Prefixed;
};

constexpr TUnitFigures UnitFigures[] = {
    {"h", 1e5L, false},  {"A", 1e5L, true},  {"Ah", 1e6L, true}, {"W", 1e7L, true},
    {"Wh", 1e10L, true}, {"V", 2000, true},  {"%", 1000, false},
};

// Any other unit: beyond what a figure of two decimals can hold.
constexpr long double AnyBeyond = 1e15L;

// A whole number with its thousands marked: "100,000".
std::string GroupedWhole(long double Value)
{
    std::string Digits = QuantityText(std::floor(Value), 0);
    for (std::size_t At = Digits.size(); At > 3; At -= 3)
        Digits.insert(At - 3, ",");
    return Digits;
}

// "more than 100,000 h" for a value beyond Limit, "less than -100,000 h" below
// its opposite; nothing within.
std::string BeyondText(long double Value, long double Limit, std::string_view Unit)
{
    const std::string Tail = Unit.empty() ? std::string() : " " + std::string(Unit);
    if (Value > Limit)
        return "more than " + GroupedWhole(Limit) + Tail;
    if (Value < -Limit)
        return "less than -" + GroupedWhole(Limit) + Tail;
    return {};
}

// Plain digits of Value to Decimals decimals, trailing zeros dropped, in
// the C locale, never in exponent form.
std::string PlainText(long double Value, int Decimals)
{
    char Buffer[128];
    const locale_t Saved = uselocale(CLocale());
    std::snprintf(Buffer, sizeof Buffer, "%.*Lf", std::clamp(Decimals, 0, 40), Value);
    uselocale(Saved);
    std::string Text = Buffer;
    if (Text.find('.') != std::string::npos) {
        while (Text.back() == '0')
            Text.pop_back();
        if (Text.back() == '.')
            Text.pop_back();
    }
    return Text == "-0" ? "0" : Text;
}

// The decimal exponent of Value's first significant digit at Digits digits.
int DecimalExponent(long double Value, int Digits)
{
    char Buffer[96];
    const locale_t Saved = uselocale(CLocale());
    std::snprintf(Buffer, sizeof Buffer, "%.*Le", std::clamp(Digits, 1, 21) - 1, Value);
    uselocale(Saved);
    const char* E = std::strchr(Buffer, 'e');
    return E == nullptr ? 0 : std::atoi(E + 1);
}

} // namespace

std::string QuantityText(long double Value, int Decimals)
{
    Decimals = std::clamp(Decimals, 0, 15);
    long double Scale = 1;
    for (int I = 0; I < Decimals; ++I)
        Scale *= 10;
    const long double Scaled = Value * Scale;
    // Beyond 64 bits of scaled digits there are no decimals left to show; a
    // figure for a person is said to be beyond any battery long before.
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

std::string FixedText(long double Value, int Decimals)
{
    std::string Text = QuantityText(Value, Decimals);
    if (Decimals <= 0 || Text.find_first_not_of("-0123456789.") != std::string::npos)
        return Text;
    std::size_t Point = Text.find('.');
    if (Point == std::string::npos) {
        Text += '.';
        Point = Text.size() - 1;
    }
    Text.append(static_cast<std::size_t>(Decimals) - (Text.size() - 1 - Point), '0');
    return Text;
}

std::string SignedPercentText(long double Percent, int Decimals)
{
    if (std::string Beyond = BeyondText(Percent, 1000, "%"); !Beyond.empty())
        return Beyond;
    std::string Text = FixedText(Percent, Decimals);
    if (Text.find_first_not_of("-0.") == std::string::npos)
        return FixedText(0, Decimals) + " %";
    if (Text.front() != '-')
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
        // Plain notation where it is short, with the same digits.
        const int Exponent = DecimalExponent(Value, Digits);
        if (Exponent >= -5 && Exponent < 15)
            return PlainText(Value, std::max(0, Digits - 1 - Exponent));
        char Buffer[96];
        const locale_t Saved = uselocale(CLocale());
        std::snprintf(Buffer, sizeof Buffer, "%.*Lg", Digits, Value);
        uselocale(Saved);
        return Buffer;
    }
    return SignificantText(Value, 21);
}

std::string StoredText(double Value)
{
    char Buffer[64];
    double Rounded = Value;
    if (std::isfinite(Value) && Value != 0) {
        const auto Twelve = std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::scientific, 11);
        std::from_chars(Buffer, Twelve.ptr, Rounded);
    }
    const auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, Rounded).ptr;
    return std::string(Buffer, End);
}

std::string PlainSignificantText(long double Value, int Digits)
{
    Digits = std::clamp(Digits, 1, 21);
    if (std::isfinite(Value) && Value != 0) {
        const int Exponent = DecimalExponent(Value, Digits);
        if (Exponent >= -9 && Exponent < 15)
            return PlainText(Value, std::max(0, Digits - 1 - Exponent));
    }
    return SignificantText(Value, Digits);
}

std::string SignificantText(long double Value, int Digits)
{
    Digits = std::clamp(Digits, 1, 21);
    char Buffer[96];
    // The C locale for this thread only: the process's may write ",".
    const locale_t Saved = uselocale(CLocale());
    std::snprintf(Buffer, sizeof Buffer, "%.*Lg", Digits, Value);
    uselocale(Saved);
    return Buffer;
}

std::string FigureText(long double Value)
{
    if (std::string Beyond = BeyondText(Value, AnyBeyond, ""); !Beyond.empty())
        return Beyond;
    if (Value != 0 && std::fabs(Value) < 0.1L) {
        // Three significant digits, down to where no battery's figure goes.
        if (std::fabs(Value) < 1e-9L)
            return Value > 0 ? "less than 0.000000001" : "more than -0.000000001";
        return PlainSignificantText(Value, 3);
    }
    return QuantityText(Value, 2);
}

std::string FigureText(long double Value, std::string_view Unit)
{
    const TUnitFigures* Of = nullptr;
    for (const TUnitFigures& Each : UnitFigures)
        if (Each.Unit == Unit)
            Of = &Each;
    const std::string Tail = Unit.empty() ? std::string() : " " + std::string(Unit);
    if (std::string Beyond = BeyondText(Value, Of != nullptr ? Of->Beyond : AnyBeyond, Unit); !Beyond.empty())
        return Beyond;
    const long double Magnitude = std::fabs(Value);
    if (Value == 0 || Magnitude >= 0.001L)
        return FigureText(Value) + Tail;
    if (Of != nullptr && Of->Prefixed) {
        const long double Micro = Value * 1e6L;
        if (std::fabs(Micro) >= 0.001L)
            return FigureText(Micro) + " µ" + std::string(Unit);
        return std::string(Value > 0 ? "less than" : "more than -") + " 0.001 µ" + std::string(Unit);
    }
    if (Magnitude < 1e-6L)
        return std::string(Value > 0 ? "less than" : "more than -") + " 0.000001" + Tail;
    return PlainSignificantText(Value, 3) + Tail;
}

std::string GivenText(long double Value)
{
    return PlainSignificantText(Value, 10);
}

std::string WorkingExponentText(long double N)
{
    if (std::string Beyond = BeyondText(N, 1e6L, ""); !Beyond.empty())
        return Beyond;
    return FixedText(N, 4);
}

std::string RSquaredText(long double RSquared)
{
    return FixedText(RSquared, 4);
}

std::string PercentText(long double Percent, int Decimals)
{
    if (std::string Beyond = BeyondText(Percent, 1000, "%"); !Beyond.empty())
        return Beyond;
    return FixedText(Percent, Decimals) + " %";
}

std::string ShareText(long double Share)
{
    if (std::string Beyond = BeyondText(Share * 100, 1000, "%"); !Beyond.empty())
        return Beyond;
    return QuantityText(Share * 100, 2) + " %";
}

std::string DurationText(double Seconds)
{
    if (!std::isfinite(Seconds))
        return SignificantText(Seconds, 3) + " s";
    if (std::string Beyond = BeyondText(Seconds / 3600, 1e5L, "h"); !Beyond.empty())
        return Beyond;
    if (!(Seconds >= 0))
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
    if (std::string Beyond = BeyondText(Volts, 2000, "V"); !Beyond.empty())
        return Beyond;
    if (Volts != 0 && std::fabs(Volts) < 0.001)
        return FigureText(Volts, "V");
    return QuantityText(Volts, 3) + " V";
}

std::string AmperesText(double Amperes)
{
    return FigureText(Amperes, "A");
}

} // namespace Voltmere
