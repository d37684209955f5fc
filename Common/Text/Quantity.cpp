#include "Common/Text/Quantity.h"

#include "Common/Calculator/NumberText.h"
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

enum class TFault { None, NotAboveZero, OutOfRange };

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
        Read.Fault = LooksLikeNumber && !Negative ? TFault::OutOfRange : TFault::NotAboveZero;
        return Read;
    }
    const bool Zero = Converted.Exact && Converted.Digits == 0;
    if (Zero || Converted.Negative) {
        Read.Fault = TFault::NotAboveZero;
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

// ---- Echoing ----------------------------------------------------------------------

// The length of the UTF-8 character that begins at Text[At], and its code
// point; 0 when the bytes there are no well-formed character (a stray
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
std::size_t CharacterAt(std::string_view Text, std::size_t At, char32_t& Code)
{
    const auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(Text[At + I]); };
    const unsigned char Lead = Byte(0);
    if (Lead < 0x80) {
        Code = Lead;
        return 1;
    }
    std::size_t Length = 0;
    unsigned char Low = 0x80, High = 0xBF; // the second byte's range
    if (Lead >= 0xC2 && Lead <= 0xDF) {
        Length = 2;
        Code = Lead & 0x1F;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Length = 3;
        Code = Lead & 0x0F;
        if (Lead == 0xE0)
            Low = 0xA0;
        if (Lead == 0xED)
            High = 0x9F;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Length = 4;
        Code = Lead & 0x07;
        if (Lead == 0xF0)
            Low = 0x90;
        if (Lead == 0xF4)
            High = 0x8F;
    } else {
        return 0;
    }
    if (At + Length > Text.size() || Byte(1) < Low || Byte(1) > High)
        return 0;
    for (std::size_t I = 1; I < Length; ++I) {
        if ((Byte(I) & 0xC0) != 0x80)
            return 0;
        Code = Code << 6 | (Byte(I) & 0x3F);
    }
    return Length;
}

// Characters a terminal acts on or that move the rest of the line: C0 and
// C1 controls, DEL, and the line and paragraph separators and bidirectional
// controls, which can make a quoted value read as something else.
bool MustEscape(char32_t Code)
{
    return Code < 0x20 || (Code >= 0x7F && Code <= 0x9F) || Code == 0x061C || Code == 0x200E || Code == 0x200F
        || (Code >= 0x2028 && Code <= 0x202E) || (Code >= 0x2066 && Code <= 0x2069);
}

void AppendEscape(std::string& Out, char32_t Code, bool Byte)
{
    switch (Code) {
    case '\n':
        Out += "\\n";
        return;
    case '\t':
        Out += "\\t";
        return;
    case '\r':
        Out += "\\r";
        return;
    default:
        break;
    }
    char Escape[12];
    if (Byte || Code < 0x80)
        std::snprintf(Escape, sizeof Escape, "\\x%02x", static_cast<unsigned>(Code));
    else
        std::snprintf(Escape, sizeof Escape, "\\u%04x", static_cast<unsigned>(Code));
    Out += Escape;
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
    const std::string Quoted = std::string(Name) + " '" + EchoText(Text) + "' ";
    switch (Read.Fault) {
    case TFault::None:
        Reading.Value = Read.Value;
        break;
    case TFault::NotAboveZero:
        Reading.Problem = Quoted + "is not a number above zero";
        break;
    case TFault::OutOfRange:
        Reading.Problem = Quoted + "is out of range: " + RangeText(Kind);
        break;
    }
    return Reading;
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

std::string EchoText(std::string_view Text)
{
    constexpr std::size_t MaxCharacters = 40;
    std::string Out;
    std::size_t Characters = 0;
    for (std::size_t At = 0; At < Text.size(); ++Characters) {
        if (Characters == MaxCharacters)
            return Out + "\u2026";
        char32_t Code = 0;
        const std::size_t Length = CharacterAt(Text, At, Code);
        if (Length == 0) {
            AppendEscape(Out, static_cast<unsigned char>(Text[At]), true);
            ++At;
            continue;
        }
        if (Code == '\\')
            Out += "\\\\";
        else if (MustEscape(Code))
            AppendEscape(Out, Code, false);
        else
            Out.append(Text.substr(At, Length));
        At += Length;
    }
    return Out;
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
