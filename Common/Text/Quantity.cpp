#include "Common/Text/Quantity.h"

#include "Common/Text/CellNumbers.h"
#include "Common/Text/ScaledText.h"
#include "Platform/Characters.h"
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

namespace {

// ---- Reading by kind ---------------------------------------------------------------

// A unit after a number, and what it takes to turn it into the kind's own:
// a power of ten (500 mAh is 500e-3 Ah, read as that decimal, so 0.001 mA
// is exactly the 0.000001 A the range begins at), or a divisor (30 min is
// 30 / 60 h).
struct TUnit {
    TQuantityKind Kind;
    std::string_view Name;
    int Decade;
    long double Per;
};

// Longer names first, so "mAh" is not read as "Ah" after an "m".
constexpr TUnit Units[] = {
    {TQuantityKind::Hours, "min", 0, 60},
    {TQuantityKind::Hours, "h", 0, 1},
    {TQuantityKind::AmpereHours, "mAh", -3, 1},
    {TQuantityKind::AmpereHours, "Ah", 0, 1},
    {TQuantityKind::Amperes, "mA", -3, 1},
    {TQuantityKind::Amperes, "A", 0, 1},
    {TQuantityKind::Watts, "kW", 3, 1},
    {TQuantityKind::Watts, "W", 0, 1},
    {TQuantityKind::Volts, "V", 0, 1},
};

// Text ends in Name: letters in any case, but a small "m" stays small.
bool EndsInUnit(std::string_view Text, std::string_view Name)
{
    if (Text.size() < Name.size())
        return false;
    const std::string_view Tail = Text.substr(Text.size() - Name.size());
    for (std::size_t I = 0; I < Name.size(); ++I) {
        const bool Same = Name[I] == 'm' ? Tail[I] == 'm' : AsciiLower(Tail[I]) == AsciiLower(Name[I]);
        if (!Same)
            return false;
    }
    return true;
}

std::string_view WithoutTrailingSpaces(std::string_view Text)
{
    while (!Text.empty() && Text.back() == ' ')
        Text.remove_suffix(1);
    return Text;
}

const TUnit* UnitOf(std::string_view Text, TQuantityKind Kind)
{
    Text = WithoutTrailingSpaces(Text);
    for (const TUnit& Unit : Units)
        if (Unit.Kind == Kind && EndsInUnit(Text, Unit.Name))
            return &Unit;
    return nullptr;
}

// Whether Text has the syntax of a number with Separator as its mark, as
// TryTextToFloat reads it, whatever its size: [sign] digits [mark digits]
// [e [sign] digits], spaces around.
bool HasNumberSyntax(std::string_view Text, char Separator)
{
    Text = Trimmed(Text, " ");
    std::size_t I = 0;
    if (I < Text.size() && (Text[I] == '+' || Text[I] == '-'))
        ++I;
    bool AnyDigit = false, AnyMark = false;
    for (; I < Text.size(); ++I) {
        if (IsDigit(Text[I]))
            AnyDigit = true;
        else if (Text[I] == Separator && !AnyMark)
            AnyMark = true;
        else
            break;
    }
    if (!AnyDigit && !AnyMark)
        return false;
    if (I < Text.size() && (Text[I] == 'e' || Text[I] == 'E')) {
        ++I;
        if (I < Text.size() && (Text[I] == '+' || Text[I] == '-'))
            ++I;
        const std::size_t Digits = I;
        while (I < Text.size() && IsDigit(Text[I]))
            ++I;
        if (I == Digits)
            return false;
    }
    return I == Text.size();
}

enum class TFault { None, NotAboveZero, Negative, OutOfRange };

struct TRead {
    long double Value = 0;
    TFault Fault = TFault::None;
};

// Text without the unit it ends in, if any.
std::string_view NumberPart(std::string_view Text, TQuantityKind Kind)
{
    const TUnit* Unit = UnitOf(Text, Kind);
    if (Unit == nullptr)
        return Text;
    Text = WithoutTrailingSpaces(Text);
    Text.remove_suffix(Unit->Name.size());
    return Text;
}

TRead ReadByKind(std::string_view Text, TQuantityKind Kind)
{
    const TUnit* Unit = UnitOf(Text, Kind);
    const std::string_view Number = NumberPart(Text, Kind);
    // In the kind's own unit: a milli or kilo shifts the decimal as typed,
    // so it is rounded once.
    const int Decade = Unit != nullptr ? Unit->Decade : 0;
    TRead Read;
    TFloatText Converted;
    if (!TryShiftedTextToFloat(Number, '.', Decade, Converted)
        && !TryShiftedTextToFloat(Number, ',', Decade, Converted)) {
        // A number of the right form beyond the extended range (1e5000) is
        // out of range, not a text that is no number.
        const bool LooksLikeNumber = HasNumberSyntax(Number, '.') || HasNumberSyntax(Number, ',');
        const bool Negative = Trimmed(Number, " ").starts_with('-');
        Read.Fault = !LooksLikeNumber ? TFault::NotAboveZero : Negative ? TFault::Negative : TFault::OutOfRange;
        return Read;
    }
    const bool Zero = Converted.Exact && Converted.Digits == 0;
    if (Zero) {
        Read.Fault = TFault::NotAboveZero;
        return Read;
    }
    if (Converted.Negative) {
        Read.Fault = TFault::Negative;
        return Read;
    }
    // Above zero as written: one that the extended range rounds to zero
    // (1e-5000) is out of range too.
    Read.Value = Converted.Value;
    bool Divided = false;
    if (Unit != nullptr) {
        Read.Value /= Unit->Per;
        Divided = Unit->Per != 1;
    }
    // A value divided (minutes into hours) is one rounding off its decimal.
    const bool Within = Divided ? InRangeWithinRounding(Kind, Read.Value) : InRange(Kind, Read.Value);
    if (!std::isfinite(Read.Value) || !Within)
        Read.Fault = TFault::OutOfRange;
    return Read;
}

} // namespace

std::optional<long double> ReadQuantity(std::string_view Text, TQuantityKind Kind)
{
    const TRead Read = ReadByKind(Text, Kind);
    if (Read.Fault != TFault::None)
        return std::nullopt;
    return Read.Value;
}

TQuantityReading ReadQuantity(std::string_view Name, std::string_view Text, TQuantityKind Kind)
{
    TQuantityReading Reading;
    const TRead Read = ReadByKind(Text, Kind);
    const std::string Quoted = std::string(Name) + " " + QuotedText(Text) + " ";
    switch (Read.Fault) {
    case TFault::None:
        Reading.Value = Read.Value;
        break;
    case TFault::NotAboveZero:
        Reading.Problem = Quoted + "is not a number above zero";
        break;
    case TFault::Negative:
        Reading.Problem = Quoted + "is negative: " + RangeText(Kind);
        break;
    case TFault::OutOfRange:
        Reading.Problem = Quoted + "is out of range: " + RangeText(Kind);
        break;
    }
    return Reading;
}

TFieldReading ReadField(std::string_view Name, std::string_view Text, TQuantityKind Kind)
{
    TFieldReading Reading;
    if (IsBlank(Text, CellSpaces))
        return Reading;
    TQuantityReading Read = ReadQuantity(Name, Text, Kind);
    Reading.Value = Read.Value;
    Reading.Problem = std::move(Read.Problem);
    return Reading;
}

TFieldReading ReadFieldInRange(std::string_view Name, std::string_view Text, const TValueRange& Range)
{
    TFieldReading Reading;
    if (IsBlank(Text, CellSpaces))
        return Reading;
    long double Value = 0;
    Reading.Problem = ReadInRange(Name, Text, Range, Value);
    if (Reading.Problem.empty())
        Reading.Value = Value;
    return Reading;
}

std::string ReadInRange(std::string_view Name, std::string_view Text, const TValueRange& Range, long double& Value)
{
    Text = Trimmed(Text, CellSpaces);
    double Read = 0;
    if (!ReadCellNumber(Text, '.', Read))
        return std::string(Name) + " " + QuotedText(Text) + " is not a number";
    if (Read < 0 && Range.Low >= 0)
        return std::string(Name) + " " + QuotedText(Text) + " is negative: " + RangeText(Range);
    if (!InRange(Range, Read))
        return std::string(Name) + " " + QuotedText(Text) + " is out of range: " + RangeText(Range);
    Value = Read;
    return {};
}

std::optional<long double> ReadSignedQuantity(std::string_view Text, TQuantityKind Kind)
{
    const TUnit* Unit = UnitOf(Text, Kind);
    const std::string_view Number = NumberPart(Text, Kind);
    if (std::none_of(Number.begin(), Number.end(), IsDigit))
        return std::nullopt;
    const int Decade = Unit != nullptr ? Unit->Decade : 0;
    TFloatText Converted;
    if (!TryShiftedTextToFloat(Number, '.', Decade, Converted)
        && !TryShiftedTextToFloat(Number, ',', Decade, Converted))
        return std::nullopt;
    const long double Value = Unit != nullptr ? Converted.Value / Unit->Per : Converted.Value;
    if (!std::isfinite(Value))
        return std::nullopt;
    return Value;
}

bool IsUnitOf(std::string_view Letters, TQuantityKind Kind)
{
    const TUnit* Unit = UnitOf(Letters, Kind);
    return Unit != nullptr && Unit->Name.size() == Letters.size();
}

bool HasUnitOf(std::string_view Text, TQuantityKind Kind)
{
    return UnitOf(Text, Kind) != nullptr;
}

bool IsNumberText(std::string_view Text, TQuantityKind Kind)
{
    const std::string_view Number = NumberPart(Text, Kind);
    return HasNumberSyntax(Number, '.') || HasNumberSyntax(Number, ',');
}

std::optional<TLoadText> ReadLoad(std::string_view Text)
{
    TLoadText Load;
    Load.Watts = HasUnitOf(Text, TQuantityKind::Watts);
    const std::optional<long double> Value = ReadQuantity(Text, Load.Watts ? TQuantityKind::Watts : TQuantityKind::Amperes);
    if (!Value)
        return std::nullopt;
    Load.Value = *Value;
    return Load;
}

std::string LoadProblem(std::string_view Name, std::string_view Text)
{
    const TQuantityKind Kind = HasUnitOf(Text, TQuantityKind::Watts) ? TQuantityKind::Watts : TQuantityKind::Amperes;
    return ReadQuantity(Name, Text, Kind).Problem;
}

} // namespace Voltmere
