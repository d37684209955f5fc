#include "Equation.h"

#include "Exponent.h"

namespace Voltmere {

namespace {

std::string OrPlaceholder(const std::string& Text, std::string_view Placeholder)
{
    return Text.empty() ? std::string(Placeholder) : Text;
}

} // namespace

TEquationTexts EquationTexts(const TFieldTexts& Fields)
{
    TEquationTexts E;
    E.T1 = OrPlaceholder(Fields.T1, "t1");
    E.T2 = OrPlaceholder(Fields.T2, "t2");
    E.I1 = CurrentText(Fields.T1, Fields.C1, "I1");
    E.I2 = CurrentText(Fields.T2, Fields.C2, "I2");
    E.P = "Peukert's exponent n = ";
    E.N = " log " + E.T2 + " - log " + E.T1 + " ";
    E.D = " log " + E.I1 + " - log " + E.I2 + " ";
    E.R = Fields.Result.empty() ? std::string(" =") : " = " + Fields.Result;
    E.MN = "\\ log /" + E.T2 + "\\ - log /" + E.T1 + "\\ ";
    E.MD = "\\ log /" + E.I1 + "\\ - log /" + E.I2 + "\\ ";
    return E;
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
