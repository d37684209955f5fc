#pragma once
// JSON as a battery file holds it: a strict, bounded reader and a writer
// that gives back what was read.
//
// - An object keeps its members in the order they were written, every one
//   of them, so a member this version does not know survives a save.
// - A number is kept as its decimal text ("127.7", "1e-7"), never as a
//   binary float: what is read is written back digit for digit, and an
//   exact decimal stays exact.
// - The reader refuses rather than guesses: a second member of one name,
//   a byte that is not UTF-8, half a surrogate pair, a control character
//   in a string, text after the value. Memory is bounded by its limits:
//   the text's size, the depth of nesting, the count of values.
// - A failure is a TFailure "line 3, column 14: why", lines and columns
//   counted from 1, columns in characters.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Voltmere {

enum class TJsonKind { Null, False, True, Number, String, Array, Object };

struct TJsonMember;

class TJson {
public:
    TJson() = default; // null
    static TJson Boolean(bool Value);
    // Text must be a number as JSON writes it ("-0.5", "1e-7"); anything
    // else is refused with a TFailure.
    static TJson Number(std::string Text);
    static TJson String(std::string Text);
    static TJson Array();
    static TJson Object();

    TJsonKind Kind() const { return Type; }
    bool IsNull() const { return Type == TJsonKind::Null; }
    bool IsObject() const { return Type == TJsonKind::Object; }
    bool IsArray() const { return Type == TJsonKind::Array; }
    // A number's decimal text or a string's UTF-8 text; empty for the others.
    const std::string& Text() const { return Scalar; }

    std::vector<TJson>& Items() { return Elements; }
    const std::vector<TJson>& Items() const { return Elements; }
    std::vector<TJsonMember>& Members() { return Fields; }
    const std::vector<TJsonMember>& Members() const { return Fields; }

    // An object's member of that name, or nullptr.
    const TJson* Find(std::string_view Name) const;
    TJson* Find(std::string_view Name);
    // Gives Name that value where it stands, or adds it at the end.
    void Set(std::string_view Name, TJson Value);
    void Remove(std::string_view Name);

    // Where the value began in the text it was read from; 0 for a value
    // made here.
    std::uint32_t Line = 0, Column = 0;

    // The same value: kind, texts, items, and members in the same order.
    // Where each stood in a text does not count.
    friend bool operator==(const TJson& A, const TJson& B);

private:
    TJsonKind Type = TJsonKind::Null;
    std::string Scalar;
    std::vector<TJson> Elements;
    std::vector<TJsonMember> Fields;
};

struct TJsonMember {
    std::string Name;
    TJson Value;
    friend bool operator==(const TJsonMember&, const TJsonMember&) = default;
};

// "a number", "an object", "true", …: a value's kind in a message.
std::string KindName(const TJson& Value);

// Whether Text is a number as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view Text);

struct TJsonLimits {
    std::size_t MaxBytes = std::size_t(4) << 20;
    std::size_t MaxDepth = 64;      // arrays and objects inside each other
    std::size_t MaxValues = 250000; // every value, members' and items' included
};

// The one value Text holds, with white space around it; a UTF-8 byte order
// mark at the start is passed over. Raises TFailure "line L, column C: why"
// (or "the text is larger than 4 MiB" before reading anything).
TJson ReadJson(std::string_view Text, const TJsonLimits& Limits = {});

// Value as text, ending in a line break: two spaces an indent, an array or
// object of plain values on one line when it fits in 80 columns. Strings
// are written in UTF-8 as they are, with the escapes JSON requires; a byte
// that is not UTF-8 (which a value read never holds) is written as U+FFFD,
// so what is written always reads back.
std::string WriteJson(const TJson& Value);

} // namespace Voltmere
