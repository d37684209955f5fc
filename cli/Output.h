#pragma once
// Where the tool's output goes: a buffer written to a descriptor in large
// blocks. A failed write (a full disk, a closed pipe, a descriptor not open
// for writing) is kept, not retried: everything after it is dropped, and the
// caller reports it once.

#include <cstddef>
#include <string>

namespace Voltmere {

// Reopens each of descriptors 0, 1 and 2 that is closed on /dev/null, the
// way round that fails: standard input for writing only, standard output and
// error for reading only. Called first thing, before anything else can open
// a file into one of these numbers; output to a closed standard output then
// fails as it should instead of landing in some other file.
void ReopenClosedStandardDescriptors();

class TOutput {
public:
    static constexpr std::size_t BlockSize = std::size_t(1) << 20;

    explicit TOutput(int Fd);

    // The text not yet written; append to it.
    std::string& Text() { return Buffer; }

    // Writes the text out, with Force or once it holds a block; false once
    // any write has failed.
    bool Flush(bool Force = true);

    bool Failed() const { return WriteFailed; }
    int FailedErrno() const { return Errno; }

private:
    int Fd;
    std::string Buffer;
    bool WriteFailed = false;
    int Errno = 0;
};

} // namespace Voltmere
