#include "Common/Logs/LogRead.h"

#include "Common/Logs/SampleReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace Voltmere {

namespace {

constexpr std::size_t PieceSize = 1 << 20;

void Conclude(TSampleReader& Reader, TDischargeFinder& Finder, TLogRead& Log)
{
    Finder.Take(Reader.Finish());
    Log.Problems = Reader.Problems();
    Log.ProblemCount = Reader.ProblemCount();
    Log.DataRows = Reader.DataRows();
    Log.LastLineCut = Reader.LastLineCut();
    if (const TLogLayout* Layout = Reader.Layout()) {
        Log.Layout = Layout->Summary;
        Log.LayoutDescription = Layout->Description;
    }
    Log.Discharge = Finder.Finish();
    if (!Log.Refusal.empty())
        return;
    if (Reader.Refused()) {
        Log.Refusal = Reader.Refusal();
        return;
    }
    if (Log.ProblemCount > 0 && static_cast<double>(Log.ProblemCount) > MostRowsUnread * static_cast<double>(Log.DataRows)) {
        Log.Refusal = "most rows cannot be read (" + std::to_string(Log.ProblemCount) + " of "
                    + std::to_string(Log.DataRows) + "), the first: " + Log.Problems.front();
        return;
    }
    Log.Refusal = Log.Discharge.Refusal;
}

} // namespace

TLogRead ReadLog(const TReadBytes& Read, const std::vector<TColumn>& Columns, const TReadProgress& Progress)
{
    TLogRead Log;
    TSampleReader Reader(Columns);
    TDischargeFinder Finder;
    const std::unique_ptr<char[]> Buffer(new char[PieceSize]);
    for (;;) {
        const long Got = Read(Buffer.get(), PieceSize);
        if (Got < 0) {
            Log.Refusal = std::string("cannot be read: ") + std::strerror(errno);
            break;
        }
        if (Got == 0)
            break;
        Log.Bytes += static_cast<std::uint64_t>(Got);
        Finder.Take(Reader.Feed(std::string_view(Buffer.get(), static_cast<std::size_t>(Got))));
        if (Reader.Refused())
            break;
        if (Progress && !Progress(Log.Bytes)) {
            Log.Refusal = "not read to its end";
            break;
        }
    }
    Conclude(Reader, Finder, Log);
    return Log;
}

TLoggedFile::TLoggedFile(const std::string& Path)
{
    Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        Why = std::string("cannot be opened: ") + std::strerror(errno);
}

TLoggedFile::~TLoggedFile()
{
    if (Fd >= 0)
        close(Fd);
}

TReadBytes TLoggedFile::Bytes() const
{
    return [Fd = Fd](char* Buffer, std::size_t Size) -> long {
        for (;;) {
            const ssize_t Got = read(Fd, Buffer, Size);
            if (Got < 0 && errno == EINTR)
                continue;
            return static_cast<long>(Got);
        }
    };
}

TLogRead ReadLogFile(const std::string& Path, const std::vector<TColumn>& Columns, const TReadProgress& Progress)
{
    const TLoggedFile File(Path);
    if (!File.Refusal().empty()) {
        TLogRead Log;
        Log.Refusal = File.Refusal();
        return Log;
    }
    return ReadLog(File.Bytes(), Columns, Progress);
}

TLogRead ReadLogText(std::string_view Text, const std::vector<TColumn>& Columns)
{
    TLogRead Log;
    TSampleReader Reader(Columns);
    TDischargeFinder Finder;
    Finder.Take(Reader.Feed(Text));
    Log.Bytes = Text.size();
    Conclude(Reader, Finder, Log);
    return Log;
}

} // namespace Voltmere
