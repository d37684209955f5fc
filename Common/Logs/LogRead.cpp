#include "Common/Logs/LogRead.h"

#include "Common/Logs/SampleReader.h"


namespace Voltmere {

namespace {

void Conclude(TSampleReader& Reader, TDischargeFinder& Finder, TLogRead& Log)
{
    Finder.Feed(Reader.Finish());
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
    const TPiecesRead Pieces = ReadInPieces(
        Read,
        [&](std::string_view Piece) {
            Finder.Feed(Reader.Feed(Piece));
            return !Reader.Refused();
        },
        Progress);
    Log.Bytes = Pieces.Bytes;
    Log.Refusal = Pieces.Refusal();
    Conclude(Reader, Finder, Log);
    return Log;
}

TLogRead ReadLogFile(const std::string& Path, const std::vector<TColumn>& Columns, const TReadProgress& Progress)
{
    TFileChunks File(Path);
    if (!File.Opened()) {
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
    Finder.Feed(Reader.Feed(Text));
    Log.Bytes = Text.size();
    Conclude(Reader, Finder, Log);
    return Log;
}

} // namespace Voltmere
