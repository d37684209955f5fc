#include "Common/Text/Ranges.h"

#include "Common/Text/Quantity.h"

#include <cfloat>
#include <cmath>

namespace Voltmere {

namespace {

constexpr TQuantityRange Ranges[] = {
    {0.001L, 100000.0L, "0.001", "100000", "times", "h"},
    {0.000001L, 100000.0L, "0.000001", "100000", "currents", "A"},
    {0.000001L, 1000000.0L, "0.000001", "1000000", "capacities", "Ah"},
    {0.000001L, 10000000.0L, "0.000001", "10000000", "powers", "W"},
    {0.1L, 2000.0L, "0.1", "2000", "voltages", "V"},
    {0.5L, 5.0L, "0.5", "5", "exponents", ""},
};

} // namespace

const TQuantityRange& RangeOf(TQuantityKind Kind)
{
    return Ranges[static_cast<int>(Kind)];
}

bool InRange(TQuantityKind Kind, long double Value)
{
    const TQuantityRange& Range = RangeOf(Kind);
    return Value >= Range.Lowest && Value <= Range.Highest;
}

bool InRangeWithinRounding(TQuantityKind Kind, long double Value)
{
    // Four units in the last place, as SameWithinRounding allows two values
    // that are one decimal.
    const TQuantityRange& Range = RangeOf(Kind);
    return Value >= Range.Lowest * (1 - 4 * LDBL_EPSILON) && Value <= Range.Highest * (1 + 4 * LDBL_EPSILON);
}

std::string RangeText(TQuantityKind Kind)
{
    const TQuantityRange& Range = RangeOf(Kind);
    std::string Text = std::string(Range.Plural) + " from " + std::string(Range.LowestText) + " to "
                     + std::string(Range.HighestText);
    if (!Range.Unit.empty())
        Text += " " + std::string(Range.Unit);
    return Text;
}

std::string ValueWithUnit(long double Value, TQuantityKind Kind)
{
    const std::string_view Unit = RangeOf(Kind).Unit;
    // A computed figure as a person reads it: prefixed when tiny, said to be
    // beyond any battery when it is; an exponent with four digits.
    if (!Unit.empty())
        return FigureText(Value, Unit);
    if (std::fabs(Value) < 1e6L)
        return PlainSignificantText(Value, 4);
    return Value > 0 ? "more than 1,000,000" : "less than -1,000,000";
}

std::string DerivedOutOfRange(std::string_view What, long double Value, TQuantityKind Kind)
{
    return std::string(What) + " is " + ValueWithUnit(Value, Kind) + ", out of range: " + RangeText(Kind);
}

bool InRange(const TValueRange& Range, long double Value)
{
    return Value >= Range.Low && Value <= Range.High;
}

std::string RangeText(const TValueRange& Range)
{
    return std::string(Range.What) + " " + Range.Verb + " from " + QuantityText(Range.Low, 2) + " to "
         + QuantityText(Range.High, 2) + " " + Range.Unit;
}

std::string CountText(std::size_t Count)
{
    std::string Digits = std::to_string(Count);
    for (std::size_t At = Digits.size(); At > 3; At -= 3)
        Digits.insert(At - 3, ",");
    return Digits;
}

} // namespace Voltmere
