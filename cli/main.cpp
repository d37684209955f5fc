// peukert: Peukert's exponent on the command line, from two capacity
// ratings, two discharge tests, a datasheet or a published exponent.
//
//   argv -> ParseOptions (getopt_long; values may begin with "-")
//        -> the mode: one calculation (Modes.cpp: its result, its
//           explanation, the uses of its law), the --csv stream, the help
//           or the version
//        -> TOutput (standard output), failures to standard error
//
// A failure of the core in a single calculation ends here, in main, as the
// window's message on standard error; in --csv a record's failure is that
// record's result instead, the records after it go on, and the exit status
// says that one failed. Usage errors exit with 2, failures with 1; a failed
// write is a failure, reported once.

#include "CsvRecords.h"
#include "CsvStream.h"
#include "Modes.h"
#include "Options.h"
#include "Output.h"

#include "Common/Text/Quantity.h"
#include "Platform/Failure.h"
#include "Platform/Locale.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

using namespace Voltmere;

namespace {

int Print(const std::string& Text)
{
    TOutput Out(STDOUT_FILENO);
    Out.Text() = Text;
    return Finish(Out, 0);
}

long ReadFd(void* Context, char* Buffer, std::size_t Size)
{
    return static_cast<long>(read(*static_cast<int*>(Context), Buffer, Size));
}

int RunCsv(const TOptions& Options)
{
    const bool FromStdin = Options.Values.empty() || Options.Values[0] == "-";
    const std::string Name = FromStdin ? std::string("standard input") : "'" + EchoText(Options.Values[0]) + "'";
    int In = STDIN_FILENO;
    if (!FromStdin) {
        In = open(Options.Values[0].c_str(), O_RDONLY | O_CLOEXEC);
        if (In < 0) {
            Complain("cannot open " + Name + ": " + std::strerror(errno));
            return ExitFailure;
        }
    }
    TCsvReader Reader(ReadFd, &In);
    TOutput Out(STDOUT_FILENO);
    const TCsvOutcome Outcome = ConvertCsv(Reader, Out, Options.Header);
    if (!FromStdin)
        close(In);

    int Status = 0;
    if (Reader.SourceFailed()) {
        Complain("cannot read " + Name + ": " + std::strerror(Reader.SourceErrno()));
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
    return Finish(Out, Status);
}

} // namespace

int main(int argc, char* argv[])
{
    // Before anything opens a file into one of these numbers.
    ReopenClosedStandardDescriptors();
    SetDecimalSeparator(UsableDecimalSeparator());

    const TParsedOptions Parsed = ParseOptions(argc, argv);
    if (!Parsed.Error.empty())
        return UsageError(Parsed.Error);
    switch (Parsed.Options.Mode) {
    case TMode::Help:
        return Print(HelpText());
    case TMode::Version:
        return Print("peukert " VOLTMERE_VERSION "\n");
    case TMode::Csv:
        return RunCsv(Parsed.Options);
    case TMode::Calculate:
        return RunCalculation(Parsed.Options);
    case TMode::Tests:
    case TMode::Fit:
    case TMode::FitCsv:
    case TMode::Exponent:
        return RunWorkbench(Parsed.Options);
    }
    return ExitUsage;
}
