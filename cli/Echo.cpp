#include "Echo.h"

#include "Common/Text/Quantity.h"

namespace Voltmere {

std::string ShortenQuoted(std::string_view Message)
{
    const std::size_t Open = Message.find('\'');
    const std::size_t Close = Message.rfind('\'');
    if (Open == std::string_view::npos || Close <= Open + 1)
        return std::string(Message);
    return std::string(Message.substr(0, Open + 1)) + EchoText(Message.substr(Open + 1, Close - Open - 1))
         + std::string(Message.substr(Close));
}

} // namespace Voltmere
