#include "Output.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Voltmere {

void ReopenClosedStandardDescriptors()
{
    for (int Fd = 0; Fd <= 2; ++Fd) {
        if (fcntl(Fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is Fd itself, the ones below it being open.
        const int Null = open("/dev/null", Fd == 0 ? O_WRONLY : O_RDONLY);
        if (Null != -1 && Null != Fd) {
            dup2(Null, Fd);
            close(Null);
        }
    }
}

TOutput::TOutput(int Fd) : Fd(Fd)
{
    Buffer.reserve(BlockSize + BlockSize / 4);
}

bool TOutput::Flush(bool Force)
{
    if (WriteFailed) {
        Buffer.clear();
        return false;
    }
    if (!Force && Buffer.size() < BlockSize)
        return true;
    const char* Data = Buffer.data();
    std::size_t Left = Buffer.size();
    while (Left > 0) {
        const ssize_t Written = write(Fd, Data, Left);
        if (Written < 0) {
            if (errno == EINTR)
                continue;
            WriteFailed = true;
            Errno = errno;
            break;
        }
        Data += Written;
        Left -= static_cast<std::size_t>(Written);
    }
    Buffer.clear();
    return !WriteFailed;
}

} // namespace Voltmere
