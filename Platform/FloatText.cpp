#include "FloatText.h"

#include "Characters.h"
#include "Failure.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace Voltmere {

char DecimalSeparator = '.';

namespace {

// Every power of ten up to 10^27 is exact in a 64-bit mantissa, so a value of
// at most 19 digits scaled by one of them is a single correctly rounded step.
constexpr long double PowersOfTen[] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int MaxExactPower = 27;
constexpr int MaxExactDigits = 19;

// Beyond any exponent that could still matter, so the count cannot overflow.
constexpr long ExponentCap = 1000000;


// The rare texts the fast path cannot take: many digits or a far exponent.
bool ConvertSlowly(std::string_view Text, char Separator, long double& Value)
{
    std::string Plain(Text);
    for (char& C : Plain)
        if (C == Separator)
            C = '.';
    errno = 0;
    char* End = nullptr;
    Value = strtold_l(Plain.c_str(), &End, CLocale());
    if (End == Plain.c_str())
        return false;
    return !std::isinf(Value);
}

} // namespace

locale_t CLocale()
{
    static const locale_t Locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return Locale;
}

bool TryTextToFloat(std::string_view Text, char Separator, TFloatText& Out)
{
    std::size_t First = 0;
    std::size_t Last = Text.size();
    while (First < Last && Text[First] == ' ')
        ++First;
    while (Last > First && Text[Last - 1] == ' ')
        --Last;
    const std::string_view Body = Text.substr(First, Last - First);

    std::size_t I = 0;
    bool Negative = false;
    if (I < Body.size() && (Body[I] == '+' || Body[I] == '-')) {
        Negative = Body[I] == '-';
        ++I;
    }

    std::uint64_t Digits = 0;
    long Significant = 0; // digits from the first non-zero one on
    long Exponent = 0;
    bool AnyDigit = false;
    bool AnySeparator = false;
    bool AfterSeparator = false;
    for (; I < Body.size(); ++I) {
        const char C = Body[I];
        if (IsDigit(C)) {
            AnyDigit = true;
            if (AfterSeparator && Exponent > -ExponentCap)
                --Exponent;
            if (Significant > 0 || C != '0') {
                // Past 19 digits the text goes the slow way and Digits is unused.
                if (Significant < MaxExactDigits)
                    Digits = Digits * 10 + static_cast<unsigned>(C - '0');
                ++Significant;
            }
        } else if (C == Separator && !AfterSeparator) {
            AnySeparator = true;
            AfterSeparator = true;
        } else {
            break;
        }
    }
    if (!AnyDigit && !AnySeparator)
        return false;

    long Written = 0;
    if (I < Body.size() && (Body[I] == 'E' || Body[I] == 'e')) {
        ++I;
        bool WrittenNegative = false;
        if (I < Body.size() && (Body[I] == '+' || Body[I] == '-')) {
            WrittenNegative = Body[I] == '-';
            ++I;
        }
        const std::size_t DigitsStart = I;
        for (; I < Body.size() && IsDigit(Body[I]); ++I)
            if (Written < ExponentCap)
                Written = Written * 10 + (Body[I] - '0');
        if (I == DigitsStart)
            return false;
        if (WrittenNegative)
            Written = -Written;
    }
    if (I != Body.size())
        return false;

    Out.Negative = Negative;
    if (Digits == 0 && Significant == 0) {
        Out.Value = Negative ? -0.0L : 0.0L;
        Out.Exact = true;
        Out.Digits = 0;
        Out.Exponent = 0;
        return true;
    }

    long Power = Exponent + Written;
    if (Significant <= MaxExactDigits) {
        std::uint64_t Stripped = Digits;
        long StrippedPower = Power;
        while (Stripped % 10 == 0) {
            Stripped /= 10;
            ++StrippedPower;
        }
        Out.Exact = StrippedPower > -ExponentCap && StrippedPower < ExponentCap;
        Out.Digits = Stripped;
        Out.Exponent = static_cast<int>(StrippedPower);
        if (Power >= -MaxExactPower && Power <= MaxExactPower) {
            const long double Magnitude = static_cast<long double>(Digits);
            const long double Value = Power >= 0 ? Magnitude * PowersOfTen[Power]
                                                 : Magnitude / PowersOfTen[-Power];
            Out.Value = Negative ? -Value : Value;
            return true;
        }
    } else {
        Out.Exact = false;
    }

    return ConvertSlowly(Body, Separator, Out.Value);
}

long double StrToFloat(std::string_view Text, char Separator)
{
    TFloatText Converted;
    if (!TryTextToFloat(Text, Separator, Converted))
        RaiseInvalidFloat(Text);
    return Converted.Value;
}

} // namespace Voltmere
