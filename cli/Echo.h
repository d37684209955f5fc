#pragma once
// Texts a user gave, quoted back in a message: never more than 40 characters
// of them, so a pasted megabyte does not come back whole.

#include <string>
#include <string_view>

namespace Voltmere {

// The first 40 characters (never cutting a UTF-8 sequence) and "…" when
// Text is longer; Text itself otherwise.
std::string Echo(std::string_view Text);

// A failure message of the core ("'…' is not a valid floating point value")
// with the text it quotes cut as Echo cuts.
std::string ShortenQuoted(std::string_view Message);

} // namespace Voltmere
