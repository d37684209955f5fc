#pragma once
// One running copy per executable file name and user. The guard is a socket
// in Linux's abstract namespace: the kernel frees the name however the
// process ends (kill -9 included), and no file is ever written. A name held by
// another user's process neither stops nor is stopped by ours.

#include <string>
#include <string_view>
#include <sys/types.h>

namespace Voltmere {

enum class TGuardState {
    Held,           // this process holds the name until it ends
    AlreadyRunning, // another process of this user holds it: end at once, silently
    Unguarded       // the guard could not be had (another user's name, no socket): run without it
};

// The abstract socket name for FileName and Uid, without its leading NUL.
// Names too long for a socket address are shortened to a hash of the name.
std::string InstanceSocketName(std::string_view FileName, uid_t Uid);

// The file name of the running executable as it was started (the last part of
// Argv0, so a link under another name counts as another program); falls back
// to the name of the executable file itself.
std::string ExecutableFileName(const char* Argv0);

class TInstanceGuard {
public:
    explicit TInstanceGuard(std::string_view FileName);
    ~TInstanceGuard();
    TInstanceGuard(const TInstanceGuard&) = delete;
    TInstanceGuard& operator=(const TInstanceGuard&) = delete;

    TGuardState State() const { return GuardState; }
    // The listening socket while Held, else -1. A later start leaves a
    // connection waiting on it; Drain closes those so they never pile up.
    int Handle() const { return Socket; }
    void Drain();

private:
    TGuardState GuardState = TGuardState::Unguarded;
    int Socket = -1;
};

} // namespace Voltmere
