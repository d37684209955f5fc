// The calculation as the window runs it: four field texts are normalised as
// their fields are left, the exponent goes into the result field, and the
// equation texts are built for the paint. Whatever the texts, the result is
// empty, a two-decimal number or a message the user can be shown.
//
// Input: one mode byte, then up to five texts separated by '\n':
// t1, C1, t2, C2 and a text the user typed into the result field.
//   bit 0 of the mode: the system separator is "," (else ".")
//   bit 1: the equation is also painted while the fields hold the raw texts,
//          as it is when the window is uncovered during typing

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Common/Calculator/Equation.h"
#include "Common/Calculator/Exponent.h"
#include "Common/Calculator/Fields.h"
#include "Common/Calculator/NumberText.h"
#include "FuzzCheck.h"
#include "Platform/Failure.h"
#include "Platform/FloatText.h"
#include "Platform/Locale.h"

using namespace Voltmere;
using namespace VoltmereFuzz;

namespace {

constexpr std::size_t MaxInput = 5 * 1024;

struct TFields {
    std::string T1, C1, T2, C2;
};

std::string Describe(const TFields& F)
{
    return "t1 '" + Escaped(F.T1, 80) + "' C1 '" + Escaped(F.C1, 80) + "' t2 '" + Escaped(F.T2, 80) + "' C2 '"
         + Escaped(F.C2, 80) + "'";
}

bool IsConversionFailureFor(std::string_view Message, const TFields& F)
{
    return IsInvalidFloatFor(Message, F.T1) || IsInvalidFloatFor(Message, F.C1) || IsInvalidFloatFor(Message, F.T2)
        || IsInvalidFloatFor(Message, F.C2);
}

// The field's own conversion quotes its normalised text; a NUL in it cuts
// what() short, so only the opening quote is left to recognise then.
bool IsConversionFailure(std::string_view Message, std::string_view Raw)
{
    constexpr std::string_view Tail = "' is not a valid floating point value";
    if (Raw.find('\0') != std::string_view::npos)
        return !Message.empty() && Message.front() == '\'';
    return Message.size() >= Tail.size() + 1 && Message.front() == '\''
        && Message.substr(Message.size() - Tail.size()) == Tail;
}

// Empty, or digits, at most one ".", one non-zero digit after it.
bool IsCanonical(std::string_view Text)
{
    if (Text.empty())
        return true;
    const std::size_t Dot = Text.find('.');
    const std::string_view Whole = Text.substr(0, Dot);
    if (Whole.empty() || (Whole.size() > 1 && Whole[0] == '0'))
        return false;
    for (const char C : Whole)
        if (!IsDigit(C))
            return false;
    return Dot == std::string_view::npos
        || (Text.size() == Dot + 2 && IsDigit(Text[Dot + 1]) && Text[Dot + 1] != '0');
}

// A current with one decimal after the trailing-zero rule: '20', '33.3'.
bool IsCurrentText(std::string_view Text)
{
    if (!Text.empty() && Text[0] == '-')
        Text.remove_prefix(1);
    return !Text.empty() && IsCanonical(Text);
}

// Leaving a field: its canonical text, or the raw text when normalising
// fails (the field then keeps what was typed, and Normalised turns false).
std::string Leave(const std::string& Raw, bool Time, const std::string& Input, bool& Normalised)
{
    try {
        return Time ? NormaliseTime(Raw) : NormaliseCapacity(Raw);
    } catch (const TFailure& Failure) {
        const std::string_view Message = Failure.what();
        Check(IsConversionFailure(Message, Raw) || IsArithmeticFault(Message), "a field fails with a known message",
              Input, Message);
        Normalised = false;
        return Raw;
    }
}

struct TResult {
    bool Failed = false;
    std::string Text; // the result text, or the message
};

TResult Calculate(const TFields& F)
{
    try {
        return {false, ExponentText(F.T1, F.C1, F.T2, F.C2)};
    } catch (const TFailure& Failure) {
        return {true, Failure.what()};
    }
}

void CheckEquation(const TFields& F, const std::string& Result, const std::string& Input, bool MustSucceed)
{
    TEquationTexts E;
    try {
        E = EquationTexts({F.T1, F.C1, F.T2, F.C2, Result});
    } catch (const TFailure& Failure) {
        const std::string_view Message = Failure.what();
        Check(!MustSucceed, "the equation of canonical fields never fails", Describe(F), Message);
        Check(IsConversionFailureFor(Message, F) || IsArithmeticFault(Message),
              "the equation fails with a known message", Input, Message);
        return;
    }
    Check(E.T1 == (F.T1.empty() ? "t1" : F.T1) && E.T2 == (F.T2.empty() ? "t2" : F.T2),
          "the equation shows the time fields or their placeholders", Describe(F), E.N);
    Check((F.T1.empty() || F.C1.empty()) ? E.I1 == "I1" : IsCurrentText(E.I1), "I1 is a current or its placeholder",
          Describe(F), E.I1);
    Check((F.T2.empty() || F.C2.empty()) ? E.I2 == "I2" : IsCurrentText(E.I2), "I2 is a current or its placeholder",
          Describe(F), E.I2);
    Check(E.R == (Result.empty() ? std::string(" =") : " = " + Result), "the result follows the equals sign",
          Describe(F), E.R);
    Check(E.N.find(E.T2) != std::string::npos && E.D.find(E.I1) != std::string::npos,
          "the numbers stand in the fraction", Describe(F), E.N + "|" + E.D);
    const std::string Plain = PlainEquation(E);
    Check(Result.empty() || Plain.ends_with(" = " + Result), "the plain equation ends with the result", Describe(F),
          Plain);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size == 0 || Size > MaxInput)
        return -1;
    const unsigned Mode = Data[0];
    SetDecimalSeparator((Mode & 1) ? ',' : '.');
    const bool PaintRaw = (Mode & 2) != 0;
    const std::string Input(reinterpret_cast<const char*>(Data + 1), Size - 1);

    std::array<std::string, 5> Parts;
    std::size_t Part = 0;
    for (const char C : Input) {
        if (C == '\n' && Part + 1 < Parts.size())
            ++Part;
        else
            Parts[Part] += C;
    }
    const TFields Raw{Parts[0], Parts[1], Parts[2], Parts[3]};
    std::string Edit6 = Parts[4];

    if (PaintRaw)
        CheckEquation(Raw, Edit6, Input, false);

    bool Canonical = true;
    const TFields Fields{Leave(Raw.T1, true, Input, Canonical), Leave(Raw.C1, false, Input, Canonical),
                         Leave(Raw.T2, true, Input, Canonical), Leave(Raw.C2, false, Input, Canonical)};
    const bool AnyEmpty = Fields.T1.empty() || Fields.C1.empty() || Fields.T2.empty() || Fields.C2.empty();

    const TResult Result = Calculate(Fields);
    if (Result.Failed) {
        Check(!AnyEmpty, "an empty field clears the result without failing", Describe(Fields), Result.Text);
        Check(IsConversionFailureFor(Result.Text, Fields) || IsArithmeticFault(Result.Text),
              "the exponent fails with a known message", Describe(Fields), Result.Text);
        // Canonical texts always convert; only the arithmetic can fail.
        Check(!Canonical || IsArithmeticFault(Result.Text), "canonical fields never fail to convert",
              Describe(Fields), Result.Text);
    } else {
        Check(AnyEmpty == Result.Text.empty(), "the result is empty exactly while a field is empty",
              Describe(Fields), Result.Text);
        Check(Result.Text.empty() || IsFixedPoint(Result.Text, 2), "the result has the two-decimal form",
              Describe(Fields), Result.Text);
        Check(Result.Text != "-0.00", "a negative zero prints as 0.00", Describe(Fields), Result.Text);
        // Both halves of the fraction change sign, so swapping the ratings
        // gives the same exponent.
        const TResult Swapped = Calculate({Fields.T2, Fields.C2, Fields.T1, Fields.C1});
        Check(!Swapped.Failed && Swapped.Text == Result.Text, "swapping the ratings gives the same exponent",
              Describe(Fields), Result.Text + " / " + Swapped.Text);
        Edit6 = Result.Text;
    }
    CheckEquation(Fields, Edit6, Input, Canonical);
    return 0;
}
