#include "Failure.h"
#include "Message.h"

namespace Voltmere {

void RaiseInvalidFloat(std::string_view Text)
{
    std::string Message;
    Message.reserve(Text.size() + 40);
    Message += '\'';
    Message += Text;
    Message += "' is not a valid floating point value";
    throw TFailure(Message);
}

void RaiseZeroDivide() { throw TFailure(MsgZeroDivide); }
void RaiseInvalidOp() { throw TFailure(MsgInvalidOp); }
void RaiseOverflow() { throw TFailure(MsgOverflow); }

bool OpensWithWord(std::string_view Message)
{
    std::size_t End = 0;
    while (End < Message.size() && Message[End] >= 'a' && Message[End] <= 'z')
        ++End;
    // A letter alone is a symbol ("n is 0.4"), but for the article "a";
    // "standard input" names a file, as "data.csv" does.
    if (End == 0 || (End == 1 && Message[0] != 'a') || Message.starts_with("standard input"))
        return false;
    // "data.csv:", "t1", "load_a", "on/off": a name, not a word; "done."
    // is one.
    if (End < Message.size() && Message[End] == '.')
        return End + 1 == Message.size() || Message[End + 1] == ' ';
    return End == Message.size() || Message[End] == ' ' || Message[End] == ',' || Message[End] == ':'
        || Message[End] == ';';
}

std::string ReportText(std::string_view Message)
{
    std::string Text(Message);
    if (!Text.empty() && static_cast<unsigned char>(Text.back()) > static_cast<unsigned char>('.'))
        Text += '.';
    return Text;
}

std::string MessageText(std::string_view Message)
{
    std::string Text(Message);
    if (OpensWithWord(Text))
        Text[0] = static_cast<char>(Text[0] - 'a' + 'A');
    // A closing bracket or quote ends a message as it always has, without
    // one: "... value'", "... (over 922337203685477580 h)".
    if (!Text.empty() && std::string_view(".!?)'\"").find(Text.back()) == std::string_view::npos)
        Text += '.';
    return Text;
}

} // namespace Voltmere
