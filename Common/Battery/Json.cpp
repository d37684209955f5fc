/*
 * Turns JSON text into a tree of TJson values, and such a tree back into text. ReadJson makes one
 * pass over the text by recursive descent: Value chooses a method by the first character, and the
 * methods for arrays and objects call Value again for what they hold. The reader's methods share
 * one reading point with its line and column, and a refusal is thrown from wherever it is found,
 * so a caller gets a whole tree or none. WriteJson walks the tree with WriteValue and WriteNested
 * calling each other. Reader and writer judge UTF-8 by the same function, and numbers stay text
 * throughout.
 */
#include "Common/Battery/Json.h"

#include "Common/Text/Quantity.h"
#include "Platform/Failure.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>
#include <utility>

namespace Voltmere {

namespace {

bool IsDigitByte(char C) { return C >= '0' && C <= '9'; }
bool InRange(unsigned char C, unsigned char Low, unsigned char High) { return C >= Low && C <= High; }

// The length of the well-formed UTF-8 sequence at At, or 0: overlong forms,
// surrogates and code points beyond U+10FFFF are not well-formed.
std::size_t Utf8Length(std::string_view Text, std::size_t At)
{
    // A position past the end reads as 0, which lies in no tail range, so a sequence cut off by
    // the end of the text fails the ordinary tests without a separate length check.
    auto Byte = [&](std::size_t I) { return At + I < Text.size() ? static_cast<unsigned char>(Text[At + I]) : 0; };
    const unsigned char Lead = Byte(0);
    if (Lead < 0x80)
        return 1;
    const auto Tail = [&](std::size_t I) { return InRange(Byte(I), 0x80, 0xBF); };
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII; they fall
    // through to the final 0.
    if (InRange(Lead, 0xC2, 0xDF))
        return Tail(1) ? 2 : 0;
    // A second byte below 0xA0 would encode a code point under U+0800, which fits in two bytes.
    if (Lead == 0xE0)
        return InRange(Byte(1), 0xA0, 0xBF) && Tail(2) ? 3 : 0;
    // 0xED 0xA0 would begin U+D800, the first surrogate, so the second byte stops at 0x9F. This
    // test and the one for 0xE0 must come before the general range below, which includes both
    // leads.
    if (Lead == 0xED)
        return InRange(Byte(1), 0x80, 0x9F) && Tail(2) ? 3 : 0;
    if (InRange(Lead, 0xE1, 0xEF))
        return Tail(1) && Tail(2) ? 3 : 0;
    // 0xF0 0x90 begins U+10000; a smaller second byte would be an overlong form.
    if (Lead == 0xF0)
        return InRange(Byte(1), 0x90, 0xBF) && Tail(2) && Tail(3) ? 4 : 0;
    // 0xF4 0x8F 0xBF 0xBF is U+10FFFF, the last code point, so a second byte above 0x8F is
    // refused.
    if (Lead == 0xF4)
        return InRange(Byte(1), 0x80, 0x8F) && Tail(2) && Tail(3) ? 4 : 0;
    if (InRange(Lead, 0xF1, 0xF3))
        return Tail(1) && Tail(2) && Tail(3) ? 4 : 0;
    return 0;
}

// Code must be a code point up to U+10FFFF and no surrogate; StringText sees to both before
// calling. Each byte after the first carries six bits: U+20AC gives 0xE0 | 2, 0x80 | 2 and 0x80 |
// 0x2C, the bytes E2 82 AC.
void AppendUtf8(std::string& Out, std::uint32_t Code)
{
    if (Code < 0x80) {
        Out += static_cast<char>(Code);
    } else if (Code < 0x800) {
        Out += static_cast<char>(0xC0 | Code >> 6);
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Out += static_cast<char>(0xE0 | Code >> 12);
        Out += static_cast<char>(0x80 | (Code >> 6 & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | Code >> 18);
        Out += static_cast<char>(0x80 | (Code >> 12 & 0x3F));
        Out += static_cast<char>(0x80 | (Code >> 6 & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    }
}

std::string ByteName(unsigned char Byte)
{
    char Text[16];
    std::snprintf(Text, sizeof Text, "0x%02x", Byte);
    return Text;
}

// "4 MiB", or the bytes when not a whole number of MiB.
std::string SizeText(std::size_t Bytes)
{
    constexpr std::size_t MiB = std::size_t(1) << 20;
    if (Bytes >= MiB && Bytes % MiB == 0)
        return std::to_string(Bytes / MiB) + " MiB";
    return std::to_string(Bytes) + " bytes";
}

// Good for one text: the reading point only moves forward and the counts are not reset. Apart from
// the byte order mark, At moves through Step alone, which keeps Line and Column true to it.
class TReader {
public:
    TReader(std::string_view Text, const TJsonLimits& Limits) : Text(Text), Limits(Limits) {}

    TJson Document()
    {
        if (Text.size() > Limits.MaxBytes)
            throw TFailure("the text is larger than " + SizeText(Limits.MaxBytes));
        // Set directly rather than by Step, so the mark takes up no column and the first character
        // after it is still column 1.
        if (Text.starts_with("\xEF\xBB\xBF"))
            At = 3;
        TJson Result = Value();
        SkipSpace();
        if (At < Text.size())
            Fail("text after the end of the JSON value: " + Found());
        return Result;
    }

private:
    // A view, not a copy: the caller's text must live as long as the reader. The tree it builds
    // holds strings of its own.
    std::string_view Text;
    TJsonLimits Limits;
    std::size_t At = 0;
    std::uint32_t Line = 1, Column = 1;
    // Depth is the number of arrays and objects now open and falls as they close; Count is the
    // number of values begun and never falls.
    std::size_t Depth = 0, Count = 0;

    // For a failure reported somewhere other than the reading point, such as the opening quote of
    // a string that never closes.
    [[noreturn]] void FailAt(std::uint32_t AtLine, std::uint32_t AtColumn, const std::string& Why) const
    {
        throw TFailure("line " + std::to_string(AtLine) + ", column " + std::to_string(AtColumn) + ": " + Why);
    }
    [[noreturn]] void Fail(const std::string& Why) const { FailAt(Line, Column, Why); }

    // Over one byte: a line break starts a line, a byte that begins a
    // character moves the column.
    void Step()
    {
        // The caller must know that At is inside the text. With "\r\n" the first byte moves the
        // column and the second resets it; a lone "\r" starts no line.
        const char C = Text[At++];
        if (C == '\n') {
            ++Line;
            Column = 1;
        } else if ((static_cast<unsigned char>(C) & 0xC0) != 0x80) {
            ++Column;
        }
    }

    void SkipSpace()
    {
        while (At < Text.size() && (Text[At] == ' ' || Text[At] == '\t' || Text[At] == '\n' || Text[At] == '\r'))
            Step();
    }

    // What stands at the reading point, for a message: "the end of the
    // text", "'x'", a word "'True'", or "the byte 0x00".
    std::string Found() const
    {
        if (At >= Text.size())
            return "the end of the text";
        const unsigned char C = static_cast<unsigned char>(Text[At]);
        if ((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z')) {
            std::size_t End = At;
            // A word is cut after 20 characters, so a long run of letters cannot swell the
            // message.
            while (End < Text.size() && End - At < 20
                   && ((Text[End] >= 'a' && Text[End] <= 'z') || (Text[End] >= 'A' && Text[End] <= 'Z')
                       || IsDigitByte(Text[End])))
                ++End;
            return "'" + std::string(Text.substr(At, End - At)) + "'";
        }
        if (C > 0x20 && C < 0x7F)
            return "'" + std::string(1, static_cast<char>(C)) + "'";
        // Utf8Length also gives 1 for ASCII, so the test on C keeps control bytes and the space
        // out of the quotes; they are named by number below.
        if (const std::size_t Length = Utf8Length(Text, At); C >= 0x80 && Length > 0)
            return "'" + std::string(Text.substr(At, Length)) + "'";
        return "the byte " + ByteName(C);
    }

    TJson Value()
    {
        SkipSpace();
        // Counted before the value is read, so the limit stops the work before anything more is
        // built. Members' names do not count.
        if (++Count > Limits.MaxValues)
            Fail("more than " + std::to_string(Limits.MaxValues) + " values");
        const std::uint32_t StartLine = Line, StartColumn = Column;
        TJson Result;
        // The '\0' only stands in at the end of the text, which is tested first; a real zero byte
        // reaches the last branch and is reported as a byte.
        const char C = At < Text.size() ? Text[At] : '\0';
        if (At >= Text.size()) {
            Fail("expected a value, found the end of the text");
        } else if (C == '{') {
            Result = ObjectValue();
        } else if (C == '[') {
            Result = ArrayValue();
        } else if (C == '"') {
            Result = TJson::String(StringText());
        } else if (C == '-' || IsDigitByte(C)) {
            Result = NumberValue();
        } else if (Text.substr(At, 4) == "true") {
            // What follows the word is not looked at here: in "trueish" the value true is read,
            // and the caller then fails on 'ish', where it expects a separator or the end.
            Result = TJson::Boolean(true);
            for (int I = 0; I < 4; ++I)
                Step();
        } else if (Text.substr(At, 5) == "false") {
            Result = TJson::Boolean(false);
            for (int I = 0; I < 5; ++I)
                Step();
        } else if (Text.substr(At, 4) == "null") {
            // Result is already null, so only the reading point has to move.
            for (int I = 0; I < 4; ++I)
                Step();
        } else {
            Fail("expected a value, found " + Found());
        }
        // Set last, because the assignments above replace the whole of Result, its position
        // included.
        Result.Line = StartLine;
        Result.Column = StartColumn;
        return Result;
    }

    void Enter()
    {
        // Value, ObjectValue and ArrayValue call each other once per level, so this limit also
        // bounds the call stack. It is tested before the bracket is stepped over, so the message
        // points at the bracket. Each successful return from those methods must lower Depth again.
        if (++Depth > Limits.MaxDepth)
            Fail("nested deeper than " + std::to_string(Limits.MaxDepth) + " levels");
        Step();
    }

    TJson ObjectValue()
    {
        Enter();
        TJson Result = TJson::Object();
        SkipSpace();
        // The empty object is settled here because the loop demands a member each time round,
        // which is also what refuses a comma before the closing brace, as in {"a":1,}.
        if (At < Text.size() && Text[At] == '}') {
            Step();
            --Depth;
            return Result;
        }
        std::unordered_set<std::string> Names;
        for (;;) {
            SkipSpace();
            if (At >= Text.size() || Text[At] != '"')
                Fail("expected a member's name in double quotes, found " + Found());
            // Kept so that a repeated name is reported where its second copy begins, not after it.
            const std::uint32_t NameLine = Line, NameColumn = Column;
            std::string Name = StringText();
            if (!Names.insert(Name).second)
                FailAt(NameLine, NameColumn, "the member \"" + EchoText(Name) + "\" appears twice in one object");
            SkipSpace();
            if (At >= Text.size() || Text[At] != ':')
                Fail("expected ':' after the member's name \"" + EchoText(Name) + "\", found " + Found());
            Step();
            TJson Member = Value();
            Result.Members().push_back({std::move(Name), std::move(Member)});
            SkipSpace();
            if (At < Text.size() && Text[At] == ',') {
                Step();
                continue;
            }
            if (At < Text.size() && Text[At] == '}') {
                Step();
                --Depth;
                return Result;
            }
            Fail("expected ',' or '}' after a member, found " + Found());
        }
    }

    TJson ArrayValue()
    {
        Enter();
        TJson Result = TJson::Array();
        SkipSpace();
        if (At < Text.size() && Text[At] == ']') {
            Step();
            --Depth;
            return Result;
        }
        // After a comma the loop goes straight to Value, so "[1,]" fails with "expected a value,
        // found ']'".
        for (;;) {
            Result.Items().push_back(Value());
            SkipSpace();
            if (At < Text.size() && Text[At] == ',') {
                Step();
                continue;
            }
            if (At < Text.size() && Text[At] == ']') {
                Step();
                --Depth;
                return Result;
            }
            Fail("expected ',' or ']' after an item, found " + Found());
        }
    }

    TJson NumberValue()
    {
        // The whole run of characters a number could hold, so a message
        // quotes "2025-01-01" rather than its first digits.
        const std::size_t Start = At;
        std::size_t End = At;
        while (End < Text.size() && (IsDigitByte(Text[End]) || Text[End] == '-' || Text[End] == '+'
                                     || Text[End] == '.' || Text[End] == 'e' || Text[End] == 'E'))
            ++End;
        const std::string_view Token = Text.substr(Start, End - Start);
        // Checked before any step, so the message points at the start of the run. "01" and "1-2"
        // are taken whole and refused whole, not read as a 1 with something after it.
        if (!IsJsonNumber(Token))
            Fail(QuotedText(Token) + " is not a number as JSON writes it");
        while (At < End)
            Step();
        return TJson::Number(std::string(Token));
    }

    // Four hexadecimal digits after "\u", as a UTF-16 code unit.
    std::uint32_t CodeUnit()
    {
        // Begins after the 'u'. Each digit is stepped over only once it has proved to be one, so a
        // failure points at the character that is wrong.
        std::uint32_t Unit = 0;
        for (int I = 0; I < 4; ++I) {
            const char C = At < Text.size() ? Text[At] : '\0';
            int Digit;
            if (IsDigitByte(C))
                Digit = C - '0';
            else if (C >= 'a' && C <= 'f')
                Digit = C - 'a' + 10;
            else if (C >= 'A' && C <= 'F')
                Digit = C - 'A' + 10;
            else
                Fail("'\\u' needs four hexadecimal digits, found " + Found());
            Unit = Unit * 16 + static_cast<std::uint32_t>(Digit);
            Step();
        }
        return Unit;
    }

    std::string StringText()
    {
        // A missing closing quote is noticed only at the end of the text, perhaps many lines on,
        // so the message gives the opening quote instead.
        const std::uint32_t StartLine = Line, StartColumn = Column;
        Step(); // the opening quote
        std::string Out;
        for (;;) {
            if (At >= Text.size())
                FailAt(StartLine, StartColumn, "a string that does not close");
            const unsigned char C = static_cast<unsigned char>(Text[At]);
            if (C == '"') {
                Step();
                return Out;
            }
            // This refuses raw line breaks and tabs too; they must be written as escapes.
            if (C < 0x20)
                Fail("a control character, the byte " + ByteName(C) + ", inside a string");
            if (C >= 0x80) {
                const std::size_t Length = Utf8Length(Text, At);
                if (Length == 0)
                    Fail("a byte that is not UTF-8 (" + ByteName(C) + ")");
                Out.append(Text.substr(At, Length));
                for (std::size_t I = 0; I < Length; ++I)
                    Step();
                continue;
            }
            if (C != '\\') {
                Out += static_cast<char>(C);
                Step();
                continue;
            }
            const std::uint32_t EscapeLine = Line, EscapeColumn = Column;
            Step();
            // At the end of the text E is '\0', which matches no case; the default branch tests
            // for the end before it looks at E.
            const char E = At < Text.size() ? Text[At] : '\0';
            switch (E) {
            case '"': Out += '"'; break;
            case '\\': Out += '\\'; break;
            case '/': Out += '/'; break;
            case 'b': Out += '\b'; break;
            case 'f': Out += '\f'; break;
            case 'n': Out += '\n'; break;
            case 'r': Out += '\r'; break;
            case 't': Out += '\t'; break;
            case 'u': {
                Step();
                std::uint32_t Code = CodeUnit();
                // Does not return, since FailAt throws. It shows the first unit of the escape,
                // because Code is changed only after both halves have passed.
                const auto Lone = [&] {
                    char Shown[16];
                    std::snprintf(Shown, sizeof Shown, "\\u%04x", Code);
                    FailAt(EscapeLine, EscapeColumn,
                           std::string("half of a surrogate pair (") + Shown + ") without its other half");
                };
                if (Code >= 0xDC00 && Code <= 0xDFFF)
                    Lone();
                if (Code >= 0xD800 && Code <= 0xDBFF) {
                    // The other half must follow at once as an escape of its own; any other
                    // character between them leaves the first half alone.
                    if (Text.substr(At, 2) != "\\u")
                        Lone();
                    Step();
                    Step();
                    const std::uint32_t Low = CodeUnit();
                    if (Low < 0xDC00 || Low > 0xDFFF)
                        Lone();
                    Code = 0x10000 + ((Code - 0xD800) << 10) + (Low - 0xDC00);
                }
                AppendUtf8(Out, Code);
                continue; // CodeUnit has stepped over the digits
            }
            default:
                if (At >= Text.size())
                    FailAt(StartLine, StartColumn, "a string that does not close");
                if (E > 0x20 && E < 0x7F)
                    FailAt(EscapeLine, EscapeColumn, std::string("an unknown escape '\\") + E + "'");
                FailAt(EscapeLine, EscapeColumn, "an unknown escape: '\\' followed by " + Found());
            }
            // Steps over the one letter of a short escape.
            Step();
        }
    }
};

// ---- Writing -------------------------------------------------------------------------

constexpr std::size_t LineWidth = 80;

// Appends Text in quotes to Out. A '/' and the byte 0x7F are written as they are, as JSON lets
// them be.
void WriteString(std::string_view Text, std::string& Out)
{
    Out += '"';
    for (std::size_t I = 0; I < Text.size();) {
        const unsigned char C = static_cast<unsigned char>(Text[I]);
        if (C >= 0x80) {
            const std::size_t Length = Utf8Length(Text, I);
            if (Length == 0) {
                Out += "\xEF\xBF\xBD";
                // Passes one byte only, so good text after a bad byte is kept: 0xC3 followed by
                // '(' becomes U+FFFD and '('.
                ++I;
            } else {
                Out.append(Text.substr(I, Length));
                I += Length;
            }
            continue;
        }
        switch (C) {
        case '"': Out += "\\\""; break;
        case '\\': Out += "\\\\"; break;
        case '\b': Out += "\\b"; break;
        case '\f': Out += "\\f"; break;
        case '\n': Out += "\\n"; break;
        case '\r': Out += "\\r"; break;
        case '\t': Out += "\\t"; break;
        default:
            if (C < 0x20) {
                char Escape[8];
                std::snprintf(Escape, sizeof Escape, "\\u%04x", C);
                Out += Escape;
            } else {
                Out += static_cast<char>(C);
            }
        }
        ++I;
    }
    Out += '"';
}

// Empty arrays and objects count as plain, since they are written as [] or {} wherever they stand.
bool IsPlain(const TJson& Value)
{
    switch (Value.Kind()) {
    case TJsonKind::Array:
        return Value.Items().empty();
    case TJsonKind::Object:
        return Value.Members().empty();
    default:
        return true;
    }
}

// Declared ahead because WriteNested and WriteValue call each other.
void WriteValue(const TJson& Value, std::string& Out, std::size_t Indent, bool Top);

// Looks one level down only: [1, []] may share a line, [1, [2]] may not. Whether the row is short
// enough is for WriteNested to decide.
bool FitsOnOneLine(const TJson& Value)
{
    if (Value.IsArray())
        return std::all_of(Value.Items().begin(), Value.Items().end(), IsPlain);
    return std::all_of(Value.Members().begin(), Value.Members().end(),
                       [](const TJsonMember& Member) { return IsPlain(Member.Value); });
}

// Writes Value starting where Out ends, its inner lines indented by Indent
// more spaces; Column is where on its line it starts.
void WriteNested(const TJson& Value, std::string& Out, std::size_t Indent, std::size_t Column)
{
    const bool Empty = Value.IsArray() ? Value.Items().empty() : Value.Members().empty();
    if (Empty || FitsOnOneLine(Value)) {
        // The row is built apart from Out, so it can be dropped when it proves too wide. Its
        // values are all plain, so the calls below add no line breaks to it.
        std::string Line;
        const char Open = Value.IsArray() ? '[' : '{';
        Line += Open;
        bool First = true;
        if (Value.IsArray()) {
            for (const TJson& Item : Value.Items()) {
                Line += First ? "" : ", ";
                First = false;
                WriteValue(Item, Line, 0, false);
            }
        } else {
            for (const TJsonMember& Member : Value.Members()) {
                Line += First ? "" : ", ";
                First = false;
                WriteString(Member.Name, Line);
                Line += ": ";
                WriteValue(Member.Value, Line, 0, false);
            }
        }
        // From column 10 a row of 69 bytes still fits, as 10 + 69 + 1 is 80; one of 70 bytes goes
        // over several lines.
        Line += Value.IsArray() ? ']' : '}';
        // A trailing comma may follow.
        if (Empty || Column + Line.size() + 1 <= LineWidth) {
            Out += Line;
            return;
        }
    }
    const std::string Inner(Indent + 2, ' ');
    Out += Value.IsArray() ? "[\n" : "{\n";
    bool First = true;
    if (Value.IsArray()) {
        for (const TJson& Item : Value.Items()) {
            Out += First ? "" : ",\n";
            First = false;
            Out += Inner;
            WriteValue(Item, Out, Indent + 2, false);
        }
    } else {
        for (const TJsonMember& Member : Value.Members()) {
            Out += First ? "" : ",\n";
            First = false;
            Out += Inner;
            const std::size_t Start = Out.size();
            WriteString(Member.Name, Out);
            Out += ": ";
            // The column in bytes: names are short, and a wide one only
            // sends its value to more lines.
            const std::size_t At = Indent + 2 + (Out.size() - Start);
            // Called directly because WriteValue would take the indent as the starting column and
            // miss the width of the name. A member "rows" of the outermost object starts its value
            // at 2 + 8 = 10.
            if (Member.Value.IsArray() || Member.Value.IsObject())
                WriteNested(Member.Value, Out, Indent + 2, At);
            else
                WriteValue(Member.Value, Out, Indent + 2, false);
        }
    }
    Out += '\n';
    // The closing bracket lines up with the line on which the value was opened.
    Out += std::string(Indent, ' ');
    Out += Value.IsArray() ? ']' : '}';
}

void WriteValue(const TJson& Value, std::string& Out, std::size_t Indent, bool Top)
{
    switch (Value.Kind()) {
    case TJsonKind::Null: Out += "null"; return;
    case TJsonKind::False: Out += "false"; return;
    case TJsonKind::True: Out += "true"; return;
    case TJsonKind::Number: Out += Value.Text(); return;
    case TJsonKind::String: WriteString(Value.Text(), Out); return;
    default:
        break;
    }
    // The document itself always opens over lines of its own when it has
    // anything in it; inside it, a short row of plain values stays on one.
    if (Top) {
        const bool Empty = Value.IsArray() ? Value.Items().empty() : Value.Members().empty();
        if (!Empty) {
            // With LineWidth as the column no row can pass the width test, which forces the form
            // over several lines.
            WriteNested(Value, Out, Indent, LineWidth);
            return;
        }
    }
    // An item stands right after its indent, so the indent is also its column.
    WriteNested(Value, Out, Indent, Indent);
}

} // namespace

TJson TJson::Boolean(bool Value)
{
    TJson Result;
    Result.Type = Value ? TJsonKind::True : TJsonKind::False;
    return Result;
}

TJson TJson::Number(std::string Text)
{
    // Checked here as well as in the reader, because the writer puts a number's text out unquoted
    // and unchanged.
    if (!IsJsonNumber(Text))
        throw TFailure(QuotedText(Text) + " is not a number as JSON writes it");
    TJson Result;
    Result.Type = TJsonKind::Number;
    Result.Scalar = std::move(Text);
    return Result;
}

TJson TJson::String(std::string Text)
{
    TJson Result;
    Result.Type = TJsonKind::String;
    // Not checked for UTF-8; WriteString replaces bad bytes when the value is written.
    Result.Scalar = std::move(Text);
    return Result;
}

TJson TJson::Array()
{
    TJson Result;
    Result.Type = TJsonKind::Array;
    return Result;
}

TJson TJson::Object()
{
    TJson Result;
    Result.Type = TJsonKind::Object;
    return Result;
}

// Searches in order and returns the first match. The pointer leads into the member list, so adding
// or removing members can leave it dangling.
const TJson* TJson::Find(std::string_view Name) const
{
    for (const TJsonMember& Member : Fields)
        if (Member.Name == Name)
            return &Member.Value;
    return nullptr;
}

TJson* TJson::Find(std::string_view Name)
{
    // The cast is sound because this object is not const here; the search itself is written only
    // once.
    return const_cast<TJson*>(std::as_const(*this).Find(Name));
}

void TJson::Set(std::string_view Name, TJson Value)
{
    // The new value replaces the old one whole, its Line and Column included, while the member
    // keeps its place in the order.
    if (TJson* Existing = Find(Name)) {
        *Existing = std::move(Value);
        return;
    }
    // Lets a null value become an object with its first member.
    Type = TJsonKind::Object;
    Fields.push_back({std::string(Name), std::move(Value)});
}

void TJson::Remove(std::string_view Name)
{
    // Removes every member of that name and does nothing when there is none.
    std::erase_if(Fields, [&](const TJsonMember& Member) { return Member.Name == Name; });
}

// Numbers are compared as their text, so 1.0 and 1 are different values here.
bool operator==(const TJson& A, const TJson& B)
{
    return A.Type == B.Type && A.Scalar == B.Scalar && A.Elements == B.Elements && A.Fields == B.Fields;
}

std::string KindName(const TJson& Value)
{
    switch (Value.Kind()) {
    case TJsonKind::Null: return "null";
    case TJsonKind::False: return "false";
    case TJsonKind::True: return "true";
    case TJsonKind::Number: return "a number";
    case TJsonKind::String: return "a string";
    case TJsonKind::Array: return "an array";
    case TJsonKind::Object: return "an object";
    }
    return "a value";
}

bool IsJsonNumber(std::string_view Text)
{
    std::size_t I = 0;
    const auto Digits = [&] {
        const std::size_t Start = I;
        while (I < Text.size() && IsDigitByte(Text[I]))
            ++I;
        return I > Start;
    };
    if (I < Text.size() && Text[I] == '-')
        ++I;
    // A leading zero stands alone: in "01" the walk stops at the 1, and the comparison at the end
    // refuses the text.
    if (I < Text.size() && Text[I] == '0')
        ++I;
    else if (!Digits())
        return false;
    if (I < Text.size() && Text[I] == '.') {
        ++I;
        if (!Digits())
            return false;
    }
    if (I < Text.size() && (Text[I] == 'e' || Text[I] == 'E')) {
        ++I;
        if (I < Text.size() && (Text[I] == '+' || Text[I] == '-'))
            ++I;
        if (!Digits())
            return false;
    }
    // Anything left over, such as a space or a second point, makes the text no number.
    return I == Text.size();
}

TJson ReadJson(std::string_view Text, const TJsonLimits& Limits)
{
    return TReader(Text, Limits).Document();
}

std::string WriteJson(const TJson& Value)
{
    std::string Out;
    WriteValue(Value, Out, 0, true);
    // The reader skips this line break as white space after the value, so the written text can be
    // read back.
    Out += '\n';
    return Out;
}

} // namespace Voltmere
