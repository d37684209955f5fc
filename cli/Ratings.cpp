#include "Ratings.h"

#include "Common/Equation.h"
#include "Common/Exponent.h"
#include "Common/Fields.h"
#include "Common/NumberText.h"
#include "Platform/Failure.h"
#include "Platform/FloatMath.h"
#include "Platform/FloatText.h"

#include <cmath>

namespace Voltmere {

namespace {

// Battery monitors take exponents in this range, in hundredths.
constexpr std::int64_t LowestUsual = 100;
constexpr std::int64_t HighestUsual = 150;

} // namespace

std::string_view EmptyRating(const TRatings& Typed)
{
    const std::string* Values[4] = {&Typed.T1, &Typed.C1, &Typed.T2, &Typed.C2};
    for (int I = 0; I < 4; ++I)
        if (IsBlankField(*Values[I]))
            return RatingNames[I];
    return {};
}

TRatings NormaliseRatings(const TRatings& Typed)
{
    TRatings Normalised;
    Normalised.T1 = NormaliseTime(Typed.T1);
    Normalised.C1 = NormaliseCapacity(Typed.C1);
    Normalised.T2 = NormaliseTime(Typed.T2);
    Normalised.C2 = NormaliseCapacity(Typed.C2);
    return Normalised;
}

bool TryLoadFromText(std::string_view Text, long double& Amperes)
{
    TFloatText Converted;
    if (!TryTextToFloat(Text, DecimalSeparator, Converted) && !TryTextToFloat(Text, '.', Converted))
        return false;
    if (!std::isfinite(Converted.Value) || !(Converted.Value > 0))
        return false;
    Amperes = Converted.Value;
    return true;
}

std::string ResultLines(const TRatings& R)
{
    return ExponentText(R.T1, R.C1, R.T2, R.C2) + '\n';
}

std::string ExplainLines(const TRatings& R)
{
    // The result first, as the window computes it before it draws. The
    // values are never empty here, so the result always has its text.
    const std::int64_t Hundredths = ExponentHundredths(R.T1, R.C1, R.T2, R.C2);
    const std::string Result = ScaledToStr(2, Hundredths);
    const TEquationTexts Equation = EquationTexts(TFieldTexts{R.T1, R.C1, R.T2, R.C2, Result});

    std::string Lines;
    Lines += "t1 = " + R.T1 + " h\n";
    Lines += "C1 = " + R.C1 + " Ah\n";
    Lines += "t2 = " + R.T2 + " h\n";
    Lines += "C2 = " + R.C2 + " Ah\n";
    Lines += "I1 = " + Equation.I1 + " A\n";
    Lines += "I2 = " + Equation.I2 + " A\n";
    Lines += PlainEquation(Equation) + '\n';
    Lines += "n = " + Result + '\n';
    if (Hundredths < LowestUsual || Hundredths > HighestUsual)
        Lines += "Note: n lies outside 1.00 to 1.50, the range battery monitors accept.\n";
    return Lines;
}

std::string LoadLines(const TRatings& R, long double Amperes)
{
    const long double N = Exponent(R.T1, R.C1, R.T2, R.C2);
    const long double Time2 = FieldToFloat(R.T2).Value;
    const long double Capacity2 = FieldToFloat(R.C2).Value;

    const long double Base = CheckedDivide(Capacity2, CheckedMultiply(Amperes, Time2));
    const long double Power = powl(Base, N);
    if (std::isinf(Power))
        RaiseOverflow();
    const long double Runtime = CheckedMultiply(Time2, Power);
    const long double Delivered = CheckedMultiply(Amperes, Runtime);

    return "Runtime = " + OneDecimalText(Runtime) + " h\n" + "Capacity delivered = " + OneDecimalText(Delivered) + " Ah\n";
}

} // namespace Voltmere
