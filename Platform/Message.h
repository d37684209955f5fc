#pragma once
// A message as the workbench and the tool show it: a sentence.

#include <string>
#include <string_view>

namespace Voltmere {

// An opening word gets its capital (OpensWithWord, Platform/Failure.h); a
// full stop ends it, but after ".", "!", "?", a closing bracket or a quote,
// so "...value'", "... (over 922337203685477580 h)" or "...!" are left
// alone, as the first page's report (ReportText) leaves them.
std::string MessageText(std::string_view Message);

} // namespace Voltmere
