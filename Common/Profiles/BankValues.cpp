/*
 * Checks one typed value against its range and returns an empty text, or the message saying why it
 * is refused.
 */
#include "Common/Profiles/BankValues.h"

#include "Common/Logs/LogFields.h"
#include "Common/Text/Quantity.h"

namespace Voltmere {

std::string ReadInRange(std::string_view Name, std::string_view Text, const TValueRange& Range, long double& Value)
{
    const std::string Quoted = std::string(Name) + " '" + EchoText(Text) + "'";
    double Read = 0;
    if (!ReadLogNumber(Text, '.', Read))
        return Quoted + " is not a number";
    // Written as a negation so a NaN, which fails both comparisons, is refused too.
    if (!(Read >= Range.Low && Read <= Range.High))
        return Quoted + " is out of range: " + Range.What + " is from " + QuantityText(Range.Low, 2) + " to "
             + QuantityText(Range.High, 2) + " " + Range.Unit;
    // Set only on success: a refusal leaves the caller's Value untouched.
    Value = Read;
    return {};
}

} // namespace Voltmere
