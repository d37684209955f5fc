#include "InstanceGuard.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Voltmere {

namespace {

constexpr std::string_view NamePrefix = "org.voltmere.Voltmere/instance/";

// Fills Address with the abstract name; returns the address length to pass
// to bind and connect (the name is not NUL-terminated).
socklen_t AbstractAddress(const std::string& Name, sockaddr_un& Address)
{
    std::memset(&Address, 0, sizeof Address);
    Address.sun_family = AF_UNIX;
    Address.sun_path[0] = '\0';
    std::memcpy(Address.sun_path + 1, Name.data(), Name.size());
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + Name.size());
}

std::uint64_t Fnv1a(std::string_view Text)
{
    std::uint64_t Hash = 14695981039346656037ull;
    for (unsigned char Byte : Text) {
        Hash ^= Byte;
        Hash *= 1099511628211ull;
    }
    return Hash;
}

// Who holds Name: AlreadyRunning when it is this user, Unguarded otherwise
// or when that cannot be told.
TGuardState AskHolder(const sockaddr_un& Address, socklen_t Length)
{
    int Probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (Probe < 0)
        return TGuardState::Unguarded;
    TGuardState Result = TGuardState::Unguarded;
    if (connect(Probe, reinterpret_cast<const sockaddr*>(&Address), Length) == 0) {
        ucred Credentials{};
        socklen_t Size = sizeof Credentials;
        if (getsockopt(Probe, SOL_SOCKET, SO_PEERCRED, &Credentials, &Size) == 0 && Size == sizeof Credentials
            && Credentials.uid == getuid())
            Result = TGuardState::AlreadyRunning;
    }
    close(Probe);
    return Result;
}

} // namespace

std::string InstanceSocketName(std::string_view FileName, uid_t Uid)
{
    std::string Name(NamePrefix);
    Name += std::to_string(Uid);
    Name += '/';
    // One byte of sun_path goes to the leading NUL of an abstract name.
    constexpr std::size_t Room = sizeof(sockaddr_un::sun_path) - 1;
    if (Name.size() + FileName.size() <= Room) {
        Name += FileName;
    } else {
        char Hex[40];
        std::snprintf(Hex, sizeof Hex, "#%016llx-%zu", static_cast<unsigned long long>(Fnv1a(FileName)),
                      FileName.size());
        Name += Hex;
    }
    return Name;
}

std::string ExecutableFileName(const char* Argv0)
{
    std::string_view Path = Argv0 != nullptr ? Argv0 : "";
    if (Path.empty()) {
        char Buffer[4096];
        ssize_t Length = readlink("/proc/self/exe", Buffer, sizeof Buffer);
        if (Length > 0)
            return ExecutableFileName(std::string(Buffer, std::size_t(Length)).c_str());
        return "voltmere";
    }
    std::size_t Slash = Path.rfind('/');
    return std::string(Slash == std::string_view::npos ? Path : Path.substr(Slash + 1));
}

TInstanceGuard::TInstanceGuard(std::string_view FileName)
{
    sockaddr_un Address;
    socklen_t Length = AbstractAddress(InstanceSocketName(FileName, getuid()), Address);
    Socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (Socket < 0)
        return;
    if (bind(Socket, reinterpret_cast<const sockaddr*>(&Address), Length) == 0 && listen(Socket, SOMAXCONN) == 0) {
        GuardState = TGuardState::Held;
        return;
    }
    int Error = errno;
    close(Socket);
    Socket = -1;
    if (Error == EADDRINUSE)
        GuardState = AskHolder(Address, Length);
}

TInstanceGuard::~TInstanceGuard()
{
    if (Socket >= 0)
        close(Socket);
}

void TInstanceGuard::Drain()
{
    if (Socket < 0)
        return;
    for (;;) {
        int Waiting = accept4(Socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (Waiting < 0)
            break;
        close(Waiting);
    }
}

} // namespace Voltmere
