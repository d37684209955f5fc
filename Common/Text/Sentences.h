#pragma once
// Texts put into a message or a report: a user's text echoed safely and
// quoted, and a clause made a sentence. Every message of the core and the
// command-line tool that echoes or quotes a text goes through these.

#include <cstddef>
#include <string>
#include <string_view>

namespace Voltmere {

// The length of the UTF-8 character that begins at Text[At], and its code
// point; 0 when the bytes there are no well-formed character (a stray
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
std::size_t CharacterAt(std::string_view Text, std::size_t At, char32_t& Code);

// A text to quote back in a message, safe on a terminal and on one line:
// control characters escaped ("\n", "\t", "\r", "\x1b", a NUL as
// "\x00"; C1 controls and the characters that break or reorder a line as
// "\u009b", "\u202e"), a byte that is not UTF-8 as "\xff", a backslash as
// "\\"; then the first 40 characters and "…" when longer, each escape
// counting as the one character it stands for, so a pasted megabyte does
// not come back whole and a cut never splits a character or an escape. The
// one place that quotes: every message of the core and the command-line
// tool that echoes a text calls it.
std::string EchoText(std::string_view Text);

// A user's text echoed and in single quotes, as a message names it:
// "the load '5 MA'", "cannot read 'data.csv'".
std::string QuotedText(std::string_view Text);

// A name in double quotes, as JSON writes it and a battery file's messages
// name a member: "\"datasheet\"". Not echoed: the caller's names are its own.
std::string DoubleQuoted(std::string_view Name);

// A clause as a sentence: ending in one "." (none added after one), for a
// clause that follows "Warning: NAME: " and keeps its small letter.
std::string Sentence(std::string_view Clause);
// The same with its first word's capital, for a note or a warning that
// stands alone ("Note: The profile charges ..."); a symbol or a name that
// opens it keeps its letters ("Note: n lies outside ...", OpensWithWord).
std::string CapitalSentence(std::string_view Clause);

} // namespace Voltmere
