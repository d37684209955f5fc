#include "Failure.h"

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

std::string ReportText(std::string_view Message)
{
    std::string Text(Message);
    if (!Text.empty() && static_cast<unsigned char>(Text.back()) > static_cast<unsigned char>('.'))
        Text += '.';
    return Text;
}

} // namespace Voltmere
