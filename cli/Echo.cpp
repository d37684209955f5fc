#include "Echo.h"

namespace Voltmere {

namespace {

constexpr std::size_t EchoLength = 40;

} // namespace

std::string Echo(std::string_view Text)
{
    if (Text.size() <= EchoLength)
        return std::string(Text);
    std::size_t Cut = EchoLength;
    // Not inside a UTF-8 sequence: back up over continuation bytes.
    while (Cut > 0 && (static_cast<unsigned char>(Text[Cut]) & 0xC0) == 0x80)
        --Cut;
    return std::string(Text.substr(0, Cut)) + "\xE2\x80\xA6";
}

std::string ShortenQuoted(std::string_view Message)
{
    const std::size_t Open = Message.find('\'');
    const std::size_t Close = Message.rfind('\'');
    if (Open == std::string_view::npos || Close <= Open + 1 + EchoLength)
        return std::string(Message);
    return std::string(Message.substr(0, Open + 1)) + Echo(Message.substr(Open + 1, Close - Open - 1))
         + std::string(Message.substr(Close));
}

} // namespace Voltmere
