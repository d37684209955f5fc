#pragma once
// Character classes that do not follow the locale. The C library's
// isdigit and isspace answer by the process's locale, and a value typed as
// "5" must read the same under every locale; these answer by the byte alone.
//
// Three sets of white space, each the rule of one kind of text:
// - a field's own text: the space character alone, as leaving a field keeps
//   a tab and drops spaces;
// - a cell of a table row: spaces and tabs around it;
// - a line of pasted text: every ASCII blank but the line break.

#include <algorithm>
#include <string>
#include <string_view>

namespace Voltmere {

inline constexpr std::string_view FieldSpaces = " ";
inline constexpr std::string_view CellSpaces = " \t";
inline constexpr std::string_view PastedSpaces = " \t\r\v\f";

constexpr bool IsDigit(char C) { return C >= '0' && C <= '9'; }
constexpr bool IsAsciiLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }

// Whether Text holds a letter A to Z in either case: how a header's words
// are told from a row of numbers.
constexpr bool HasLetter(std::string_view Text)
{
    return std::any_of(Text.begin(), Text.end(), IsAsciiLetter);
}

// A to Z as a to z, every other byte as it is: units, headers and step
// names are matched in any case of their ASCII letters.
constexpr char AsciiLower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

constexpr bool SameCaseless(std::string_view A, std::string_view B)
{
    return A.size() == B.size()
        && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) { return AsciiLower(X) == AsciiLower(Y); });
}

inline std::string AsciiLowered(std::string_view Text)
{
    std::string Out(Text);
    std::transform(Out.begin(), Out.end(), Out.begin(), AsciiLower);
    return Out;
}

// The white space around a cell of a table row, asked of every byte of a
// large file: a plain comparison.
constexpr bool IsCellSpace(char C) { return C == ' ' || C == '\t'; }

constexpr bool IsOneOf(char C, std::string_view Set) { return Set.find(C) != std::string_view::npos; }

// Nothing but characters of Set (or nothing at all).
constexpr bool IsBlank(std::string_view Text, std::string_view Set)
{
    return Text.find_first_not_of(Set) == std::string_view::npos;
}

// Text without the characters of Set at either end.
constexpr std::string_view Trimmed(std::string_view Text, std::string_view Set)
{
    const std::size_t Begin = Text.find_first_not_of(Set);
    if (Begin == std::string_view::npos)
        return {};
    return Text.substr(Begin, Text.find_last_not_of(Set) - Begin + 1);
}

} // namespace Voltmere
