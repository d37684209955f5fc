#pragma once
// The one failure type of the program. The core raises it with the exact text
// a user is shown; the front ends catch it (the window's default error
// report, the command-line tool's EmitReport) and decide how to present it,
// or turn it into data where a failure is a result (a page's status, a
// --csv row's failure column).

#include <stdexcept>
#include <string>
#include <string_view>

namespace Voltmere {

inline constexpr std::string_view MsgZeroDivide = "Floating point division by zero";
inline constexpr std::string_view MsgInvalidOp = "Invalid floating point operation";
inline constexpr std::string_view MsgOverflow = "Floating point overflow";
inline constexpr std::string_view MsgInvalidCast = "Invalid class typecast";

class TFailure : public std::runtime_error {
public:
    explicit TFailure(const std::string& Message) : std::runtime_error(Message) {}
    explicit TFailure(std::string_view Message) : std::runtime_error(std::string(Message)) {}
};

// "'Text' is not a valid floating point value": the conversion failure.
[[noreturn]] void RaiseInvalidFloat(std::string_view Text);
[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseOverflow();

// Whether a message opens with a word that a sentence writes with a capital:
// "the load", "a load", "line 3: ..."; not with a symbol, an option, a quote
// or a name ("n is 0.4", "t1 '0' ...", "--load", "'x' ...", "data.csv: ...").
bool OpensWithWord(std::string_view Message);

// The text of the default error report, as the first page has always shown
// its failures: a message whose last character sorts after "." gets a full
// stop, so "...value'" or "...!" are left alone. Every other message a
// person is shown is a sentence: MessageText (Platform/Message.h).
std::string ReportText(std::string_view Message);

} // namespace Voltmere
