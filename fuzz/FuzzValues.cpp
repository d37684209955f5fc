// The readers every workbench value enters by, and the echo that quotes a
// value back: any bytes a user can type, paste or pass, read as each kind of
// quantity and as a load.
//
// Input: one mode byte, then the text (at most 4096 bytes).
//   mode % 6: the kind (hours, amperes, ampere-hours, watts, volts, the
//   exponent), as TQuantityKind numbers them.
//
// Properties:
//   - a value read lies within its kind's range, and the reading that names
//     a problem agrees: the same value and no problem, or no value and a
//     problem that quotes the text as EchoText does and ends in "is not a
//     number above zero" or "is out of range: " and the kind's range;
//   - a plain decimal (digits, one mark, at most 15 significant digits, no
//     unit) is read exactly when strtold's value lies within the range;
//   - the kind's unit after a value read changes nothing; its milli- or
//     kilo- unit scales it by a thousand, read within the range or refused;
//   - a load reads as a current or, with a unit of power, as watts, within
//     that range, exactly when LoadProblem has nothing to say;
//   - EchoText gives valid UTF-8 without a control character, C1 control or
//     bidirectional control, at most 40 characters and "…", and undoing its
//     escapes gives the text back, or the start of it when cut.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

#include "Common/Text/Quantity.h"
#include "Common/Text/Ranges.h"
#include "FuzzCheck.h"
#include "Platform/FloatText.h"

using namespace Voltmere;
using namespace VoltmereFuzz;

namespace {

constexpr std::size_t MaxText = 4096;
constexpr std::string_view Ellipsis = "\u2026";

// ---- An independent UTF-8 reader and an undoing of the echo's escapes -------------

// The code points of Text, or nothing when it is not valid UTF-8.
std::optional<std::u32string> Decoded(std::string_view Text)
{
    std::u32string Out;
    for (std::size_t I = 0; I < Text.size();) {
        const auto B = [&](std::size_t K) { return static_cast<unsigned char>(Text[I + K]); };
        char32_t C = B(0);
        std::size_t Length = 1;
        if (C >= 0x80) {
            if (C > 0xF4)
                return std::nullopt;
            if (C >= 0xF0)
                Length = 4, C &= 0x07;
            else if (C >= 0xE0)
                Length = 3, C &= 0x0F;
            else if (C >= 0xC0)
                Length = 2, C &= 0x1F;
            else
                return std::nullopt;
            if (I + Length > Text.size())
                return std::nullopt;
            for (std::size_t K = 1; K < Length; ++K) {
                if ((B(K) & 0xC0) != 0x80)
                    return std::nullopt;
                C = C << 6 | (B(K) & 0x3F);
            }
            const char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
            if (C < Least[Length] || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF))
                return std::nullopt;
        }
        Out += C;
        I += Length;
    }
    return Out;
}

void AppendUtf8(std::string& Out, char32_t C)
{
    if (C < 0x80) {
        Out += static_cast<char>(C);
    } else if (C < 0x800) {
        Out += static_cast<char>(0xC0 | C >> 6);
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        Out += static_cast<char>(0xE0 | C >> 12);
        Out += static_cast<char>(0x80 | (C >> 6 & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    }
}

// The bytes an echoed text stands for, and how many characters of the text
// it shows (an escape is one); nothing when an escape is malformed.
std::optional<std::string> Unescaped(std::string_view Echoed, std::size_t& Characters)
{
    std::string Out;
    Characters = 0;
    for (std::size_t I = 0; I < Echoed.size(); ++I) {
        if ((static_cast<unsigned char>(Echoed[I]) & 0xC0) != 0x80)
            ++Characters;
        if (Echoed[I] != '\\') {
            Out += Echoed[I];
            continue;
        }
        if (++I >= Echoed.size())
            return std::nullopt;
        const char What = Echoed[I];
        if (What == '\\' || What == 'n' || What == 't' || What == 'r') {
            Out += What == '\\' ? '\\' : What == 'n' ? '\n' : What == 't' ? '\t' : '\r';
            continue;
        }
        const std::size_t Digits = What == 'x' ? 2 : What == 'u' ? 4 : 0;
        if (Digits == 0)
            return std::nullopt;
        const std::string Hex(Echoed.substr(I + 1, Digits));
        if (Hex.size() != Digits || Hex.find_first_not_of("0123456789abcdef") != std::string::npos)
            return std::nullopt;
        const auto Code = static_cast<char32_t>(std::strtoul(Hex.c_str(), nullptr, 16));
        if (What == 'x')
            Out += static_cast<char>(Code);
        else
            AppendUtf8(Out, Code);
        I += Digits;
    }
    return Out;
}

bool IsUnsafe(char32_t C)
{
    return C < 0x20 || (C >= 0x7F && C <= 0x9F) || C == 0x061C || C == 0x200E || C == 0x200F
        || (C >= 0x2028 && C <= 0x202E) || (C >= 0x2066 && C <= 0x2069);
}

void CheckEcho(std::string_view Text)
{
    const std::string Echoed = EchoText(Text);
    const std::optional<std::u32string> Codes = Decoded(Echoed);
    Check(Codes.has_value(), "an echoed text is valid UTF-8", Text, Echoed);
    for (const char32_t C : *Codes)
        Check(!IsUnsafe(C), "an echoed text holds no control character", Text, Echoed);

    // Whole, or cut: 40 characters of the text, then the ellipsis.
    std::size_t Characters = 0;
    const std::optional<std::string> Whole = Unescaped(Echoed, Characters);
    Check(Whole.has_value(), "every escape of an echoed text is well formed", Text, Echoed);
    if (*Whole == Text)
        return;
    Check(Echoed.ends_with(Ellipsis), "an echo undoes to the text unless it is cut", Text, Echoed);
    const std::optional<std::string> Start
        = Unescaped(std::string_view(Echoed).substr(0, Echoed.size() - Ellipsis.size()), Characters);
    Check(Start && Start->size() < Text.size() && Text.starts_with(*Start),
          "a cut echo undoes to the start of the text", Text, Echoed);
    Check(Characters == 40, "a cut echo shows 40 characters of the text", Text, Echoed);
}

// ---- The readers --------------------------------------------------------------------

std::string Quoted(std::string_view Text)
{
    return "x '" + EchoText(Text) + "' ";
}

void CheckReading(std::string_view Text, TQuantityKind Kind)
{
    const std::optional<long double> Value = ReadQuantity(Text, Kind);
    const TQuantityReading Named = ReadQuantity("x", Text, Kind);
    Check(Named.Value == Value, "both readings give the same value", Text);
    if (Value) {
        Check(std::isfinite(*Value) && InRangeWithinRounding(Kind, *Value), "a value read lies within its range", Text,
              SignificantText(*Value, 21));
        Check(Named.Problem.empty(), "a value read has no problem", Text, Named.Problem);
        return;
    }
    const std::string NotANumber = Quoted(Text) + "is not a number above zero";
    const std::string Negative = Quoted(Text) + "is negative: " + RangeText(Kind);
    const std::string OutOfRange = Quoted(Text) + "is out of range: " + RangeText(Kind);
    Check(Named.Problem == NotANumber || Named.Problem == Negative || Named.Problem == OutOfRange,
          "a value refused is named, and why: no number, a negative one, or the range", Text, Named.Problem);
}

// A plain decimal: digits with at most one "." and 15 significant digits,
// nothing else; strtold reads it as the workbench must.
void CheckPlainDecimal(std::string_view Text, TQuantityKind Kind)
{
    if (Text.empty() || Text.size() > 40 || Text.find_first_not_of("0123456789.") != std::string_view::npos
        || Text.find('.') != Text.rfind('.') || Text == ".")
        return;
    const std::string Digits(Text);
    std::size_t Significant = 0;
    bool Leading = true;
    for (const char C : Digits) {
        if (C == '.')
            continue;
        Leading = Leading && C == '0';
        Significant += Leading ? 0 : 1;
    }
    if (Significant > 15)
        return;
    const long double Expected = strtold_l(Digits.c_str(), nullptr, CLocale());
    const std::optional<long double> Value = ReadQuantity(Text, Kind);
    Check(Value.has_value() == (Expected > 0 && InRange(Kind, Expected)), "a plain decimal is read when in range",
          Text, SignificantText(Expected, 21));
    if (Value)
        Check(*Value == Expected, "a plain decimal reads as strtold reads it", Text, SignificantText(*Value, 21));
}

// The kind's own unit changes nothing; milli divides by a thousand, kilo
// multiplies, as the same decimal shifted would read.
void CheckUnits(std::string_view Text, TQuantityKind Kind)
{
    static constexpr std::string_view Own[] = {"h", "A", "Ah", "W", "V", ""};
    static constexpr std::string_view Scaled[] = {"", "mA", "mAh", "kW", "", ""};
    const std::optional<long double> Bare = ReadQuantity(Text, Kind);
    if (!Bare || HasUnitOf(Text, Kind))
        return;
    const std::string_view Unit = Own[static_cast<int>(Kind)];
    if (!Unit.empty()) {
        const std::string WithUnit = std::string(Text) + " " + std::string(Unit);
        const std::optional<long double> Same = ReadQuantity(WithUnit, Kind);
        Check(Same == Bare, "a value's own unit changes nothing", WithUnit);
    }
    const std::string_view Other = Scaled[static_cast<int>(Kind)];
    if (!Other.empty()) {
        const std::string WithUnit = std::string(Text) + std::string(Other);
        const long double Factor = Other.front() == 'k' ? 1000.0L : 0.001L;
        const long double Expected = *Bare * Factor;
        const std::optional<long double> Read = ReadQuantity(WithUnit, Kind);
        if (Read)
            Check(std::fabs(*Read - Expected) <= 1e-17L * Expected, "a milli or kilo unit scales by a thousand",
                  WithUnit, SignificantText(*Read, 21));
        else
            Check(!InRangeWithinRounding(Kind, Expected) || !std::isfinite(Expected),
                  "a scaled value is refused only beyond the range", WithUnit, SignificantText(Expected, 21));
    }
}

void CheckLoad(std::string_view Text)
{
    const std::optional<TLoadText> Load = ReadLoad(Text);
    const std::string Problem = LoadProblem("--load", Text);
    Check(Load.has_value() == Problem.empty(), "a load reads exactly when it has no problem", Text, Problem);
    if (Load)
        Check(InRangeWithinRounding(Load->Watts ? TQuantityKind::Watts : TQuantityKind::Amperes, Load->Value),
              "a load lies within its unit's range", Text, SignificantText(Load->Value, 21));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size == 0 || Size > MaxText + 1)
        return -1;
    const auto Kind = static_cast<TQuantityKind>(Data[0] % 6);
    const std::string_view Text(reinterpret_cast<const char*>(Data + 1), Size - 1);
    CheckEcho(Text);
    CheckReading(Text, Kind);
    CheckPlainDecimal(Text, Kind);
    CheckUnits(Text, Kind);
    CheckLoad(Text);
    return 0;
}
