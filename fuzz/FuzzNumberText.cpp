// Number text: any bytes a user can type or paste into a field, through the
// scaled-value parser and the field normalisation, under both separators.
//
// Input: one mode byte, then the text (at most 65535 bytes).
//   bits 0-1 of the mode: the separators (system char / conversion):
//     0 '.'/'.', 1 ','/',', 2 ','/'.', 3 '.'/',' (the last two disagree,
//     which only a broken locale reading could cause; every mark then fails)
//   bits 2-3: the decimals passed to StrToScaled besides 1 (0 to 3).

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Common/Calculator/Fields.h"
#include "Common/Calculator/NumberText.h"
#include "FuzzCheck.h"
#include "Platform/Failure.h"
#include "Platform/FloatText.h"
#include "Platform/Locale.h"

using namespace Voltmere;
using namespace VoltmereFuzz;

namespace {

constexpr std::size_t MaxText = 65535;

// The text StrToScaled converts, built independently: digits and the first
// mark (as the system char), everything else dropped; "0" when nothing is left.
struct TScannedText {
    std::string Text;
    std::string Whole;    // digits before the mark, leading zeros removed
    std::string Fraction; // digits after it
    bool Mark = false;
};

TScannedText Normalised(std::string_view Text, char SystemChar)
{
    TScannedText N;
    for (const char C : Text) {
        if (IsDigit(C)) {
            N.Text += C;
            (N.Mark ? N.Fraction : N.Whole) += C;
        } else if ((C == '.' || C == ',') && !N.Mark) {
            N.Text += SystemChar;
            N.Mark = true;
        }
    }
    if (N.Text.empty())
        N.Text = "0";
    const std::size_t Lead = N.Whole.find_first_not_of('0');
    N.Whole.erase(0, Lead == std::string::npos ? N.Whole.size() : Lead);
    return N;
}

// A text below 10000 with at most three digits after the mark gives its exact
// decimal value times ten, rounded half away from zero.
bool ExactlyKnown(const TScannedText& N, std::int64_t& Expected)
{
    if (N.Whole.size() > 4 || N.Fraction.size() > 3)
        return false;
    std::int64_t Thousandths = 0;
    for (const char C : N.Whole)
        Thousandths = Thousandths * 10 + (C - '0');
    Thousandths *= 1000;
    std::int64_t Scale = 100;
    for (const char C : N.Fraction) {
        Thousandths += (C - '0') * Scale;
        Scale /= 10;
    }
    Expected = Thousandths / 100 + (Thousandths % 100 >= 50 ? 1 : 0);
    return true;
}

// A canonical field text: empty, or digits (no leading zero but a lone "0")
// with at most one "." followed by one non-zero digit. Value gets it scaled.
bool IsCanonical(std::string_view Text, std::int64_t& Value)
{
    Value = 0;
    if (Text.empty())
        return true;
    const std::size_t Dot = Text.find('.');
    const std::string_view Whole = Text.substr(0, Dot);
    if (Whole.empty() || Whole.size() > 6 || (Whole.size() > 1 && Whole[0] == '0'))
        return false;
    for (const char C : Whole) {
        if (!IsDigit(C))
            return false;
        Value = Value * 10 + (C - '0');
    }
    Value *= 10;
    if (Dot != std::string_view::npos) {
        if (Text.size() != Dot + 2 || !IsDigit(Text[Dot + 1]) || Text[Dot + 1] == '0')
            return false;
        Value += Text[Dot + 1] - '0';
    }
    return true;
}

struct TOutcome {
    bool Failed = false;
    std::string Message;
};

template <typename F>
TOutcome Attempt(F&& Step)
{
    try {
        Step();
        return {};
    } catch (const TFailure& Failure) {
        return {true, Failure.what()};
    }
}

void CheckStrToScaled(std::string_view Text, int Decimals, bool Agree, const TScannedText& N)
{
    std::int64_t Value = -1;
    const TOutcome Outcome = Attempt([&] { Value = StrToScaled(Text, Decimals); });
    if (Outcome.Failed) {
        // The conversion quotes the normalised text, never the raw one.
        const bool Conversion = IsInvalidFloatFor(Outcome.Message, N.Text);
        Check(Conversion || IsArithmeticFault(Outcome.Message), "StrToScaled fails with a known message", Text,
              Outcome.Message);
        if (!Agree && N.Mark) {
            Check(Conversion, "a mark the conversion does not expect is a conversion failure", Text, Outcome.Message);
            return;
        }
        // Otherwise only a number far beyond 64 bits may fail.
        Check(N.Whole.size() + static_cast<std::size_t>(Decimals) >= 19, "only a huge number fails", Text,
              Outcome.Message);
        if (Conversion)
            Check(N.Whole.size() > 4900, "only a number beyond the extended range fails to convert", Text,
                  Outcome.Message);
        return;
    }
    Check(!N.Mark || Agree, "a mark the conversion does not expect fails", Text, std::to_string(Value));
    Check(Value >= 0, "a scaled value is never negative", Text, std::to_string(Value));
    std::int64_t Expected = 0;
    if (Decimals == 1 && ExactlyKnown(N, Expected))
        Check(Value == Expected, "a short number gives its exact value times ten, rounded half away", Text,
              std::to_string(Value) + " expected " + std::to_string(Expected));
}

void CheckField(std::string_view Text, bool Agree, bool Time)
{
    const std::int64_t Min = Time ? MinTime : MinCapacity;
    const std::int64_t Max = Time ? MaxTime : MaxCapacity;
    std::string Field;
    const TOutcome Outcome = Attempt([&] { Field = Time ? NormaliseTime(Text) : NormaliseCapacity(Text); });

    std::string NoSpaces(Text);
    std::erase(NoSpaces, ' ');
    if (NoSpaces.empty()) {
        Check(!Outcome.Failed && Field.empty(), "a field of spaces becomes empty", Text, Field + Outcome.Message);
        return;
    }

    // Spaces are dropped by the parser as well, so the field fails exactly
    // when the scaled value does, with the same message.
    std::int64_t Scaled = -1;
    const TOutcome Parsed = Attempt([&] { Scaled = StrToScaled(Text, 1); });
    Check(Outcome.Failed == Parsed.Failed && Outcome.Message == Parsed.Message,
          "a field fails exactly as its scaled value", Text, Outcome.Message + " / " + Parsed.Message);
    if (Outcome.Failed)
        return;

    std::int64_t Value = 0;
    Check(IsCanonical(Field, Value) && !Field.empty(), "a normalised field is canonical", Text, Field);
    Check(Value >= Min && Value <= Max, "a normalised field lies in its range", Text, Field);
    const std::int64_t Clamped = Scaled < Min ? Min : (Scaled > Max ? Max : Scaled);
    Check(Value == Clamped, "a normalised field holds the clamped value", Text, Field);
    if (!Agree && Field.find('.') != std::string::npos)
        return;

    // Leaving a field twice changes nothing.
    std::string Again;
    const TOutcome Second = Attempt([&] { Again = Time ? NormaliseTime(Field) : NormaliseCapacity(Field); });
    Check(!Second.Failed && Again == Field, "a canonical text maps onto itself", Field, Again + Second.Message);

    // ScaledToStr of StrToScaled gives the canonical text back.
    std::int64_t Back = -1;
    const TOutcome Reparsed = Attempt([&] { Back = StrToScaled(Field, 1); });
    Check(!Reparsed.Failed && Back == Value, "a canonical text parses to its own value", Field,
          std::to_string(Back) + Reparsed.Message);
    std::string Written = ScaledToStr(1, Back);
    Check(Written == Field || Written == Field + ".0", "ScaledToStr of StrToScaled round-trips", Field, Written);
}

void CheckSubString(std::string_view Text)
{
    const std::string_view Short = Text.substr(0, 254);
    Check(HasSubString(".0", Short) == (Short.find(".0") != std::string_view::npos),
          "HasSubString(\".0\") is an occurs-in test", Short);
    // For any pattern the forward scan may miss a match but never invents one.
    for (std::size_t Length = 1; Length <= 3 && Length <= Short.size(); ++Length) {
        const std::string_view Pattern = Short.substr(0, Length);
        const std::string_view Rest = Short.substr(Length);
        if (HasSubString(Pattern, Rest))
            Check(Rest.find(Pattern) != std::string_view::npos, "HasSubString never finds what is not there", Rest,
                  Pattern);
    }
}

// Values written by ScaledToStr parse back to their magnitude while the
// extended mantissa carries them exactly through the scaling.
void CheckRoundTrip(std::string_view Text)
{
    if (Text.size() < 8)
        return;
    std::int64_t Raw = 0;
    std::memcpy(&Raw, Text.data(), sizeof Raw);
    const std::int64_t Value = Raw % (std::int64_t{1} << 60);
    for (const int Decimals : {1, 2}) {
        const std::string Written = ScaledToStr(Decimals, Value);
        Check(IsFixedPoint(Written, static_cast<std::size_t>(Decimals)), "ScaledToStr writes fixed point", Text,
              Written);
        std::int64_t Back = -1;
        const TOutcome Outcome = Attempt([&] { Back = StrToScaled(Written, Decimals); });
        Check(!Outcome.Failed && Back == (Value < 0 ? -Value : Value), "StrToScaled of ScaledToStr round-trips",
              Written, std::to_string(Back) + Outcome.Message);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size == 0 || Size > MaxText + 1)
        return -1;
    static constexpr char SystemChars[] = {'.', ',', ',', '.'};
    static constexpr char ConversionChars[] = {'.', ',', '.', ','};
    const unsigned Mode = Data[0];
    // Modes 0 and 1 set the separator as start-up does; 2 and 3 force the
    // two globals apart, a state the setter never makes, to check that the
    // routines still fail cleanly in it.
    if (SystemChars[Mode & 3] == ConversionChars[Mode & 3]) {
        SetDecimalSeparator(SystemChars[Mode & 3]);
    } else {
        SystemDecimalChar = SystemChars[Mode & 3];
        DecimalSeparator = ConversionChars[Mode & 3];
    }
    const bool Agree = SystemDecimalChar == DecimalSeparator;
    const int OtherDecimals = static_cast<int>((Mode >> 2) & 3);
    const std::string_view Text(reinterpret_cast<const char*>(Data + 1), Size - 1);

    const TScannedText N = Normalised(Text, SystemDecimalChar);
    CheckStrToScaled(Text, 1, Agree, N);
    if (OtherDecimals != 1)
        CheckStrToScaled(Text, OtherDecimals, Agree, N);
    CheckField(Text, Agree, true);
    CheckField(Text, Agree, false);
    CheckSubString(Text);
    if (Agree)
        CheckRoundTrip(Text);
    return 0;
}
