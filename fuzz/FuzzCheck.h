#pragma once
// What every fuzzer checks besides "no crash": a failed property prints the
// input's texts and aborts, so libFuzzer keeps the input as a crash artifact.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Platform/Characters.h"
#include "Platform/Failure.h"

namespace VoltmereFuzz {

// Bytes printed as C escapes, so a control character or a long run of digits
// in a finding can be read and pasted into a test.
inline std::string Escaped(std::string_view Text, std::size_t Limit = 400)
{
    std::string Out;
    for (std::size_t I = 0; I < Text.size() && I < Limit; ++I) {
        const auto C = static_cast<unsigned char>(Text[I]);
        if (C == '\\' || C == '\'') {
            Out += '\\';
            Out += static_cast<char>(C);
        } else if (C >= 32 && C < 127) {
            Out += static_cast<char>(C);
        } else {
            char Hex[8];
            std::snprintf(Hex, sizeof Hex, "\\x%02x", C);
            Out += Hex;
        }
    }
    if (Text.size() > Limit)
        Out += "... (" + std::to_string(Text.size()) + " bytes)";
    return Out;
}

[[noreturn]] inline void Fail(std::string_view What, std::string_view Input, std::string_view Got = {})
{
    std::fprintf(stderr, "\nPROPERTY FAILED: %.*s\n  input: '%s'\n  got:   '%s'\n", static_cast<int>(What.size()),
                 What.data(), Escaped(Input).c_str(), Escaped(Got).c_str());
    std::abort();
}

inline void Check(bool Holds, std::string_view What, std::string_view Input, std::string_view Got = {})
{
    if (!Holds)
        Fail(What, Input, Got);
}

// The messages a user can be shown for a number; the conversion failure
// quotes the text it was given, which the caller names.
// Message is what() gives, so a text with a NUL byte arrives cut at it.
inline bool IsInvalidFloatFor(std::string_view Message, std::string_view Text)
{
    const std::string Full = "'" + std::string(Text) + "' is not a valid floating point value";
    return Message == std::string_view(Full).substr(0, Full.find('\0'));
}

inline bool IsArithmeticFault(std::string_view Message)
{
    return Message == Voltmere::MsgInvalidOp || Message == Voltmere::MsgOverflow
        || Message == Voltmere::MsgZeroDivide;
}

// The workbench's own failures, which say what is wrong in words: an n no
// battery has, a pair of figures no battery gives, a table with one current
// or one hour rate, a runtime or a capacity too large to show.
inline bool IsWorkbenchFault(std::string_view Message)
{
    return IsArithmeticFault(Message) || Message.starts_with("n from these ")
        || (Message.starts_with("These ") && Message.find(" are inconsistent: ") != std::string_view::npos)
        || Message.starts_with("The reserve capacity is at 25 A, the 20-hour current of ")
        || Message.starts_with("All the ratings have the same current, ")
        || Message.starts_with("The two tests have the same current, ")
        || Message.starts_with("All the ratings are at the same hours, ")
        || Message == "The runtime at this load is too long to show"
        || Message == "The capacity delivered at this load is too large to show";
}

// A bank's values that do not go together, said with the reason: a system
// voltage no whole number of batteries makes, a battery's voltage with no
// system voltage, an inverter's efficiency beyond any.
inline bool IsBankRefusal(std::string_view Message)
{
    return (Message.starts_with("the system's ")
            && Message.find(" V is not a whole multiple of the battery's ") != std::string_view::npos)
        || Message == "a battery's voltage needs the bank's nominal voltage, which the batteries make in series"
        || Message.starts_with("the inverter's efficiency is out of range: ");
}

// The core's own, so that a fuzzer that sees both namespaces finds one.
using Voltmere::IsDigit;

// A fixed-point text as ScaledToStr writes it: an optional "-", digits
// without leading zeros, ".", exactly Decimals digits.
inline bool IsFixedPoint(std::string_view Text, std::size_t Decimals)
{
    std::size_t I = 0;
    if (I < Text.size() && Text[I] == '-')
        ++I;
    const std::size_t Whole = I;
    while (I < Text.size() && IsDigit(Text[I]))
        ++I;
    if (I == Whole || (I - Whole > 1 && Text[Whole] == '0'))
        return false;
    if (I >= Text.size() || Text[I] != '.')
        return false;
    ++I;
    if (Text.size() - I != Decimals)
        return false;
    for (; I < Text.size(); ++I)
        if (!IsDigit(Text[I]))
            return false;
    return true;
}

} // namespace VoltmereFuzz
