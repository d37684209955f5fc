#include "Input.h"

#include "Status.h"

#include "Common/Text/Quantity.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Voltmere {

TInput::TInput(const std::string& Path)
{
    if (Path.empty() || Path == "-") {
        Fd = STDIN_FILENO;
        Plain = Shown = "standard input";
        return;
    }
    Plain = EchoText(Path);
    Shown = QuotedText(Path);
    Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    Owned = Fd >= 0;
    if (!Owned)
        Complain("cannot open " + Shown + ": " + std::strerror(errno));
}

TInput::~TInput()
{
    if (Owned)
        close(Fd);
}

long TInput::Read(char* Buffer, std::size_t Size)
{
    for (;;) {
        const ssize_t Got = read(Fd, Buffer, Size);
        if (Got < 0 && errno == EINTR)
            continue;
        return static_cast<long>(Got);
    }
}

} // namespace Voltmere
