#include "CsvBatch.h"

#include "Echo.h"

#include "Common/Calculator/ExponentInDouble.h"
#include "Platform/Failure.h"

namespace Voltmere {

TRowBatch::TRowBatch() : Certain(new bool[MostRows]), Chunk(new char[ChunkSize])
{
    Rows.reserve(MostRows);
    Ratings.reserve(MostRows);
    Lines.reserve(MostRows);
    LaterEnds.reserve(MostRows);
    Hundredths.resize(MostRows);
    Later.reserve(MostLaterBytes);
}

bool TRowBatch::TryAdd(const TCsvRecord& Record)
{
    TRowValues Values;
    if (!TryRowValues(Record, Values))
        return false;
    Rows.push_back(Values);
    Ratings.push_back(Values.Ratings);
    Lines.push_back(Record.Line);
    if (Record.Fields.size() > 4)
        AppendLaterColumns(Later, Record);
    LaterEnds.push_back(Later.size());
    return true;
}

bool TRowBatch::Emit(TOutput& Out, TCsvOutcome& Outcome)
{
    const std::size_t Count = Rows.size();
    ExponentHundredthsInDouble(Ratings.data(), Count, Hundredths.data(), Certain.get());
    std::string& Text = Out.Text();
    // Lines are put together in Chunk and go to Text many at a time; before
    // Text is flushed, and before anything is appended to it directly, the
    // chunk goes first, so the order and the points of flushing are those of
    // one append a line.
    std::size_t Used = 0;
    const auto Settle = [&] {
        Text.append(Chunk.get(), Used);
        Used = 0;
    };
    bool Written = true;
    std::size_t LaterBegin = 0;
    for (std::size_t I = 0; I < Count; ++I) {
        const TRowValues& Row = Rows[I];
        bool Failed = false;
        if (!Certain[I]) {
            try {
                Hundredths[I] = ExponentHundredthsOfTenths(Row.Ratings);
            } catch (const TFailure& Failure) {
                Settle();
                AppendFailedRow(Text, Row, ShortenQuoted(ReportText(Failure.what())));
                Failed = true;
            }
        }
        if (Used + RowCharsMax + 1 > ChunkSize)
            Settle();
        if (!Failed)
            Used += RowToChars(Row, Hundredths[I], Chunk.get() + Used);
        if (LaterEnds[I] != LaterBegin) {
            Settle();
            Text.append(Later, LaterBegin, LaterEnds[I] - LaterBegin);
        }
        Chunk[Used++] = '\n';
        LaterBegin = LaterEnds[I];
        ++Outcome.Records;
        if (Failed && Outcome.FailedRecords++ == 0)
            Outcome.FirstFailedLine = Lines[I];
        if (Text.size() + Used >= TOutput::BlockSize) {
            Settle();
            if (!Out.Flush(false)) {
                Written = false;
                break;
            }
        }
    }
    Settle();
    Rows.clear();
    Ratings.clear();
    Lines.clear();
    LaterEnds.clear();
    Later.clear();
    return Written;
}

} // namespace Voltmere
