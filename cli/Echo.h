#pragma once
// Failure messages of the core quoted back with the text they quote cut
// as the core's EchoText cuts it: the tool's one rule for a failure it
// reports (EmitReport) and for a --csv row's failure column.

#include <string>
#include <string_view>

namespace Voltmere {

// A failure message of the core ("'…' is not a valid floating point value")
// with the text it quotes cut as EchoText cuts.
std::string ShortenQuoted(std::string_view Message);

} // namespace Voltmere
