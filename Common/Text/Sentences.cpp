/*
 * Turns text into pieces of a message: echoed with escapes, quoted, or closed as a sentence.
 * EchoText walks its input one UTF-8 character at a time through CharacterAt, and the length
 * returned there decides whether the bytes are copied, escaped as a character or escaped as a
 * single bad byte. QuotedText wraps that result, while DoubleQuoted and the sentence functions
 * take their text unescaped.
 */
#include "Common/Text/Sentences.h"

#include "Platform/Failure.h"

#include <cstdio>

namespace Voltmere {

std::size_t CharacterAt(std::string_view Text, std::size_t At, char32_t& Code)
{
    // At must lie inside Text: the lead byte is read before any length check.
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
        // Narrowing the second byte rejects overlong forms after E0 and F0, surrogates after ED,
        // and values beyond U+10FFFF after F4.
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
    // The size test comes first, so Byte(1) is not read past the end of a cut-short character.
    if (At + Length > Text.size() || Byte(1) < Low || Byte(1) > High)
        return 0;
    for (std::size_t I = 1; I < Length; ++I) {
        if ((Byte(I) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 80 A6 goes 0x2, 0x80, 0x2026. On failure Code
        // may hold a partial value, so callers test the length first.
        Code = Code << 6 | (Byte(I) & 0x3F);
    }
    return Length;
}

namespace {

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

std::string EchoText(std::string_view Text)
{
    constexpr std::size_t MaxCharacters = 40;
    std::string Out;
    std::size_t Characters = 0;
    for (std::size_t At = 0; At < Text.size(); ++Characters) {
        // Tested only while input remains, so exactly 40 characters come back without the
        // ellipsis.
        if (Characters == MaxCharacters)
            return Out + "\u2026";
        char32_t Code = 0;
        const std::size_t Length = CharacterAt(Text, At, Code);
        if (Length == 0) {
            AppendEscape(Out, static_cast<unsigned char>(Text[At]), true);
            // Skipping one byte lets decoding resume at the next; continue still counts this one
            // as a character.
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

std::string QuotedText(std::string_view Text)
{
    return "'" + EchoText(Text) + "'";
}

std::string DoubleQuoted(std::string_view Name)
{
    return "\"" + std::string(Name) + "\"";
}

std::string Sentence(std::string_view Clause)
{
    if (Clause.empty() || Clause.back() == '.')
        return std::string(Clause);
    return std::string(Clause) + '.';
}

std::string CapitalSentence(std::string_view Clause)
{
    std::string Text = Sentence(Clause);
    // The arithmetic holds only for 'a' to 'z', so it relies on OpensWithWord to rule out other
    // openings and empty text.
    if (OpensWithWord(Text))
        Text[0] = static_cast<char>(Text[0] - 'a' + 'A');
    return Text;
}

} // namespace Voltmere
