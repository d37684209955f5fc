#pragma once
// Texts a user gave, quoted back in a message: never more than 40 characters
// of them, so a pasted megabyte does not come back whole. The cut itself is
// the core's EchoText, the one rule for the tool and the window alike.

#include <string>
#include <string_view>

#include "Common/Workbench.h"

namespace Voltmere {

// The first 40 characters and "…" when Text is longer; Text itself otherwise.
inline std::string Echo(std::string_view Text)
{
    return EchoText(Text);
}

// A failure message of the core ("'…' is not a valid floating point value")
// with the text it quotes cut as Echo cuts.
std::string ShortenQuoted(std::string_view Message);

} // namespace Voltmere
