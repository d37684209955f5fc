#include "CsvStream.h"

#include "CsvBatch.h"
#include "CsvRow.h"

namespace Voltmere {

TCsvOutcome ConvertCsv(TCsvReader& Reader, TOutput& Out, THeaderChoice Header)
{
    TCsvOutcome Outcome;
    TCsvRecord Record;
    TRowBatch Batch;
    bool Decided = Header == THeaderChoice::NoHeader;
    while (Reader.Next(Record)) {
        TRowRole Role = TRowRole::Data;
        // Only the first record with values can name the columns; any later
        // one is data, whatever it holds, so no record is ever skipped.
        if (!Decided && (Record.Fault != TCsvFault::None || HasValues(Record))) {
            Decided = true;
            if (Record.Fault == TCsvFault::None) {
                if (Header == THeaderChoice::Header) {
                    Role = TRowRole::Header;
                } else if (LooksLikeHeader(Record)) {
                    Role = TRowRole::Header;
                    if (HeaderHoldsNumbers(Record))
                        Outcome.DoubtfulHeaderLine = Record.Line;
                }
            }
        }
        // Rows of plain values wait in the batch; any other record is
        // converted on its own, after the rows read before it.
        if (Role == TRowRole::Data && Batch.TryAdd(Record)) {
            if (Batch.Full() && !Batch.Emit(Out, Outcome))
                return Outcome;
            continue;
        }
        if (!Batch.Emit(Out, Outcome))
            return Outcome;
        ++Outcome.Records;
        if (ConvertRecord(Record, Role, Out.Text())) {
            if (Outcome.FailedRecords++ == 0)
                Outcome.FirstFailedLine = Record.Line;
        }
        if (!Out.Flush(false))
            return Outcome;
    }
    Batch.Emit(Out, Outcome);
    return Outcome;
}

} // namespace Voltmere
