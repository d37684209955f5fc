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

namespace {

// The part before the exponent: a sign, digits and at most one separator.
struct TMantissa {
    bool Negative = false;
    std::uint64_t Digits = 0; // the first MaxExactDigits significant digits
    long Significant = 0;     // digits from the first non-zero one on
    long Exponent = 0;        // minus the digits after the separator
    bool AnyDigit = false, AnySeparator = false;
};

// Reads the mantissa from Body[I] on, leaving I after it.
TMantissa ScanMantissa(std::string_view Body, char Separator, std::size_t& I)
{
    TMantissa M;
    if (I < Body.size() && (Body[I] == '+' || Body[I] == '-')) {
        M.Negative = Body[I] == '-';
        ++I;
    }
    for (; I < Body.size(); ++I) {
        const char C = Body[I];
        if (IsDigit(C)) {
            M.AnyDigit = true;
            if (M.AnySeparator && M.Exponent > -ExponentCap)
                --M.Exponent;
            if (M.Significant > 0 || C != '0') {
                // Past 19 digits the text goes the slow way and Digits is unused.
                if (M.Significant < MaxExactDigits)
                    M.Digits = M.Digits * 10 + static_cast<unsigned>(C - '0');
                ++M.Significant;
            }
        } else if (C == Separator && !M.AnySeparator) {
            M.AnySeparator = true;
        } else {
            break;
        }
    }
    return M;
}

// Reads "E|e [sign] digits" from Body[I] on, if it is there, into Written
// (capped, so the count cannot overflow); false when the letter has no
// digits after it.
bool ScanExponent(std::string_view Body, std::size_t& I, long& Written)
{
    Written = 0;
    if (I >= Body.size() || (Body[I] != 'E' && Body[I] != 'e'))
        return true;
    ++I;
    bool Negative = false;
    if (I < Body.size() && (Body[I] == '+' || Body[I] == '-')) {
        Negative = Body[I] == '-';
        ++I;
    }
    const std::size_t DigitsStart = I;
    for (; I < Body.size() && IsDigit(Body[I]); ++I)
        if (Written < ExponentCap)
            Written = Written * 10 + (Body[I] - '0');
    if (Negative)
        Written = -Written;
    return I != DigitsStart;
}

// The exact decimal behind a mantissa of at most 19 significant digits, and
// its value when one multiplication or division by an exact power of ten
// gives it correctly rounded; false when the slow way must give the value.
bool AssembleExactly(const TMantissa& M, long Power, TFloatText& Out)
{
    std::uint64_t Stripped = M.Digits;
    long StrippedPower = Power;
    while (Stripped % 10 == 0) {
        Stripped /= 10;
        ++StrippedPower;
    }
    Out.Exact = StrippedPower > -ExponentCap && StrippedPower < ExponentCap;
    Out.Digits = Stripped;
    Out.Exponent = static_cast<int>(StrippedPower);
    if (Power < -MaxExactPower || Power > MaxExactPower)
        return false;
    const long double Magnitude = static_cast<long double>(M.Digits);
    const long double Value = Power >= 0 ? Magnitude * PowersOfTen[Power] : Magnitude / PowersOfTen[-Power];
    Out.Value = M.Negative ? -Value : Value;
    return true;
}

} // namespace

bool TryShiftedTextToFloat(std::string_view Text, char Separator, int Decades, TFloatText& Out)
{
    const std::string_view Body = Trimmed(Text, FieldSpaces);
    std::size_t I = 0;
    const TMantissa M = ScanMantissa(Body, Separator, I);
    if (!M.AnyDigit && !M.AnySeparator)
        return false;
    const std::size_t MantissaEnd = I;
    long Written = 0;
    if (!ScanExponent(Body, I, Written) || I != Body.size())
        return false;
    Written += Decades;

    Out.Negative = M.Negative;
    if (M.Significant == 0) {
        Out.Value = M.Negative ? -0.0L : 0.0L;
        Out.Exact = true;
        Out.Digits = 0;
        Out.Exponent = 0;
        return true;
    }
    Out.Exact = false;
    if (M.Significant <= MaxExactDigits && AssembleExactly(M, M.Exponent + Written, Out))
        return true;
    if (Decades == 0)
        return ConvertSlowly(Body, Separator, Out.Value);
    // The shift goes into the exponent the slow way reads, so the decimal is
    // still rounded once.
    std::string Shifted(Body.substr(0, MantissaEnd));
    Shifted += 'e';
    Shifted += std::to_string(Written);
    return ConvertSlowly(Shifted, Separator, Out.Value);
}

bool TryTextToFloat(std::string_view Text, char Separator, TFloatText& Out)
{
    return TryShiftedTextToFloat(Text, Separator, 0, Out);
}

long double StrToFloat(std::string_view Text, char Separator)
{
    TFloatText Converted;
    if (!TryTextToFloat(Text, Separator, Converted))
        RaiseInvalidFloat(Text);
    return Converted.Value;
}

} // namespace Voltmere
