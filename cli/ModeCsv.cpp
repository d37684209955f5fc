#include "Modes.h"

#include "CsvRecords.h"
#include "CsvStream.h"
#include "Input.h"
#include "Output.h"
#include "Status.h"

#include <cstring>
#include <string>
#include <unistd.h>

namespace Voltmere {

int RunCsv(const TOptions& Options)
{
    TInput In(Options.Values.empty() ? std::string() : Options.Values[0]);
    if (!In.Opened())
        return ExitFailure;
    TCsvReader Reader(TInput::ReadInto, &In);
    TOutput Out(STDOUT_FILENO);
    const TCsvOutcome Outcome = ConvertCsv(Reader, Out, Options.Header);

    int Status = 0;
    if (Reader.SourceFailed()) {
        Complain("cannot read " + In.Quoted() + ": " + std::strerror(Reader.SourceErrno()));
        Status = ExitFailure;
    }
    if (Outcome.DoubtfulHeaderLine != 0)
        Complain("line " + std::to_string(Outcome.DoubtfulHeaderLine)
                 + " is taken for the column names, as none of its fields is a plain number; "
                   "give --no-header if it is data");
    if (Outcome.FailedRecords > 0) {
        Complain(std::to_string(Outcome.FailedRecords) + " of " + std::to_string(Outcome.Records)
                 + " records failed, the first on line " + std::to_string(Outcome.FirstFailedLine)
                 + "; the n column says why");
        Status = ExitFailure;
    }
    return FinishOutput(Out, Status);
}

} // namespace Voltmere
