/*
 * Collects converted CSV rows in parallel arrays indexed by row number and turns them into output
 * lines together. TryAdd fills the next slot and appends the row's extra columns to one shared
 * string; Emit works out the exponents, writes the lines and empties the batch. The caller has to
 * check Full before adding again, since TryAdd does not test for room.
 */
#include "CsvBatch.h"

#include "Echo.h"

#include "Common/Calculator/ExponentInDouble.h"
#include "Platform/Failure.h"

namespace Voltmere {

TRowBatch::TRowBatch()
    : Rows(new TRowValues[MostRows]), Ratings(new TRatingTenths[MostRows]), Lines(new std::size_t[MostRows]),
      LaterEnds(new std::size_t[MostRows]), Hundredths(new std::int64_t[MostRows]), Certain(new bool[MostRows]),
      Chunk(new char[ChunkSize])
{
    Later.reserve(MostLaterBytes);
}

bool TRowBatch::TryAdd(const TCsvRecord& Record)
{
    TRowValues& Row = Rows[Count];
    // A refused record may leave values in the slot, but Count has not moved, so the next row
    // overwrites them.
    if (!TryRowValues(Record, Row))
        return false;
    Ratings[Count] = Row.Ratings;
    Lines[Count] = Record.Line;
    if (Record.Fields.size() > 4)
        AppendLaterColumns(Later, Record);
    // Set even for a row without later columns: ends of 0, 5, 5 mean that only the second row has
    // some.
    LaterEnds[Count] = Later.size();
    ++Count;
    return true;
}

bool TRowBatch::Emit(TOutput& Out, TCsvOutcome& Outcome)
{
    ExponentHundredthsInDouble(Ratings.get(), Count, Hundredths.get(), Certain.get());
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
        // Keeps room for the longest row and its line break; later columns bypass Chunk, so their
        // length does not matter here.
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
        // The count before the increment is tested, so only the first failure sets the line.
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
    Count = 0;
    Later.clear();
    return Written;
}

} // namespace Voltmere
