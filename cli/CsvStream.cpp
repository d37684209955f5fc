#include "CsvStream.h"

#include "CsvRow.h"

namespace Voltmere {

TCsvOutcome ConvertCsv(TCsvReader& Reader, TOutput& Out, THeaderChoice Header)
{
    TCsvOutcome Outcome;
    TCsvRecord Record;
    bool Decided = Header == THeaderChoice::NoHeader;
    while (Reader.Next(Record)) {
        ++Outcome.Records;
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
        if (ConvertRecord(Record, Role, Out.Text())) {
            if (Outcome.FailedRecords++ == 0)
                Outcome.FirstFailedLine = Record.Line;
        }
        if (!Out.Flush(false))
            break;
    }
    return Outcome;
}

} // namespace Voltmere
