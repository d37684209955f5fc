#pragma once
// A file size limit for this process while it lives, so a write past it
// fails as on a full disk (EFBIG, the signal ignored).

#include <sys/resource.h>

#include <csignal>

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Bytes)
    {
        getrlimit(RLIMIT_FSIZE, &Before);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit Limit = Before;
        Limit.rlim_cur = Bytes;
        Set = setrlimit(RLIMIT_FSIZE, &Limit) == 0;
    }
    ~TFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &Before); }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
    bool Set = false;

private:
    rlimit Before{};
};
