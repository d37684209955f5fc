#include "Common/Calculator/Equation.h"

#include "Common/Calculator/Exponent.h"
#include "Common/Text/Quantity.h"

namespace Voltmere {

namespace {

std::string OrPlaceholder(const std::string& Text, std::string_view Placeholder)
{
    return Text.empty() ? std::string(Placeholder) : Text;
}

// The fraction and the result, once the four numbers stand.
TEquationTexts WithFraction(TEquationTexts E, const std::string& Result)
{
    E.P = "Peukert's exponent n = ";
    E.N = " log " + E.T2 + " - log " + E.T1 + " ";
    E.D = " log " + E.I1 + " - log " + E.I2 + " ";
    E.R = Result.empty() ? std::string(" =") : " = " + Result;
    E.MN = "\\ log /" + E.T2 + "\\ - log /" + E.T1 + "\\ ";
    E.MD = "\\ log /" + E.I1 + "\\ - log /" + E.I2 + "\\ ";
    return E;
}

// A typed quantity stands in the equation as it is read, with "." as its
// mark ("9,5" shows as 9.5); anything that is not one leaves the placeholder.
std::string ShownQuantity(const std::string& Text, std::string_view Placeholder)
{
    const std::optional<long double> Value = ReadQuantity(Text);
    return Value ? SignificantText(*Value, 6) : std::string(Placeholder);
}

} // namespace

TEquationTexts EquationTexts(const TFieldTexts& Fields)
{
    TEquationTexts E;
    E.T1 = OrPlaceholder(Fields.T1, "t1");
    E.T2 = OrPlaceholder(Fields.T2, "t2");
    E.I1 = CurrentText(Fields.T1, Fields.C1, "I1");
    E.I2 = CurrentText(Fields.T2, Fields.C2, "I2");
    return WithFraction(std::move(E), Fields.Result);
}

TEquationTexts TestsEquationTexts(const TTestFieldTexts& Fields)
{
    TEquationTexts E;
    E.T1 = ShownQuantity(Fields.T1, "t1");
    E.T2 = ShownQuantity(Fields.T2, "t2");
    E.I1 = ShownQuantity(Fields.I1, "I1");
    E.I2 = ShownQuantity(Fields.I2, "I2");
    return WithFraction(std::move(E), Fields.Result);
}

std::string PlainEquation(const TEquationTexts& Texts)
{
    std::string Line = "n = (log " + Texts.T2 + " - log " + Texts.T1 + ") / (log " + Texts.I1 + " - log "
                     + Texts.I2 + ")";
    if (Texts.R != " =")
        Line += Texts.R;
    return Line;
}

} // namespace Voltmere
