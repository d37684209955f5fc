#include "Modes.h"

#include "Input.h"
#include "Status.h"
#include "Uses.h"

#include "Common/Logs/LogRead.h"
#include "Common/Logs/LogsExponent.h"
#include "Common/Logs/LogsReport.h"
#include "Common/Text/Quantity.h"

#include <optional>
#include <vector>

namespace Voltmere {

namespace {

// A voltage option read as a quantity; a usage problem, or empty.
std::string ReadVolts(bool Given, const std::string& Text, const char* Name, std::optional<double>& Volts)
{
    if (!Given)
        return {};
    const TQuantityReading Reading = ReadQuantity(Name, Text, TQuantityKind::Volts);
    if (!Reading.Value)
        return Reading.Problem;
    Volts = static_cast<double>(*Reading.Value);
    return {};
}

// The rows of a log that could not be read, each named on standard error.
void NameProblems(const TLogRead& Log)
{
    if (Log.ProblemCount > 0)
        LeftRowsOut();
    for (const std::string& Problem : Log.Problems)
        Complain(Log.Name + ": " + Problem);
    if (Log.ProblemCount > Log.Problems.size())
        Complain(Log.Name + ": and " + std::to_string(Log.ProblemCount - Log.Problems.size())
                 + " more rows that cannot be read");
}

} // namespace

int RunLogs(const TOptions& Options)
{
    TLawUses Uses;
    if (const std::string Problem = ReadUses(Options, Uses); !Problem.empty())
        return UsageError(Problem);
    TLogsSettings Settings;
    if (const std::string Problem = ReadVolts(Options.HasEndVoltage, Options.EndVoltage, "--end-voltage",
                                              Settings.EndVolts);
        !Problem.empty())
        return UsageError(Problem);
    if (const std::string Problem = ReadVolts(Options.HasRestVoltage, Options.RestVoltage, "--rest-voltage",
                                              Settings.RestVolts);
        !Problem.empty())
        return UsageError(Problem);
    std::vector<TColumn> Columns;
    if (Options.HasColumns)
        if (const std::string Problem = ReadColumnsMap(Options.Columns, Columns); !Problem.empty())
            return UsageError("--columns: " + Problem);

    // One log at a time, each in pieces: only its results are kept.
    std::vector<TLogRead> Logs;
    bool Unopened = false;
    for (const std::string& Path : Options.Values) {
        TInput In(Path);
        if (!In.Opened()) {
            Unopened = true;
            continue;
        }
        TLogRead Log = ReadLog([&In](char* Buffer, std::size_t Size) { return In.Read(Buffer, Size); }, Columns);
        Log.Name = In.Name();
        Logs.push_back(std::move(Log));
    }
    const TLogTests Tests = CompareLogs(Logs, Settings);
    for (const TLogRead& Log : Logs)
        NameProblems(Log);
    if (Unopened || !Tests.Refusals.empty()) {
        // Every refused log is named, and no n comes from the others.
        for (const std::string& Refusal : Tests.Refusals)
            Complain(Refusal);
        return ExitFailure;
    }
    return EmitReport([&] { return LogsReport(Tests, Uses, Options.Explain); });
}

} // namespace Voltmere
