#include "Modes.h"

#include "Echo.h"
#include "Output.h"
#include "Ratings.h"

#include "Common/Calculator/Exponent.h"
#include "Common/Tables/RatingsTable.h"
#include "Common/Law/Law.h"
#include "Common/Law/Fit.h"
#include "Common/Text/Quantity.h"
#include "Common/Law/Report.h"
#include "Platform/Failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <unistd.h>
#include <vector>

namespace Voltmere {

void Complain(const std::string& Message)
{
    std::fprintf(stderr, "peukert: %s\n", Message.c_str());
}

int Finish(TOutput& Out, int Status)
{
    if (!Out.Flush()) {
        Complain(std::string("cannot write to standard output: ") + std::strerror(Out.FailedErrno()));
        return ExitFailure;
    }
    return Status;
}

int UsageError(const std::string& Message)
{
    std::fprintf(stderr, "peukert: %s\n%sTry 'peukert --help' for more.\n", Message.c_str(), UsageText().c_str());
    return ExitUsage;
}

namespace {

// The uses read from their options; a usage problem, or empty.
std::string ReadUses(const TOptions& Options, TLawUses& Uses)
{
    if (Options.HasLoad) {
        const std::optional<TLoadText> Load = ReadLoad(Options.Load);
        if (!Load)
            return "the load must be a current in amperes above zero, not '" + EchoText(Options.Load) + "'";
        if (Load->Watts)
            Uses.Watts = Load->Value;
        else
            Uses.Amperes = Load->Value;
    }
    if (Options.HasVolts) {
        const std::optional<long double> Volts = ReadQuantity(Options.Volts);
        if (!Volts)
            return QuantityProblem("--volts", Options.Volts);
        Uses.Volts = Volts;
    }
    if (Uses.Watts && !Uses.Volts)
        return "a load in watts needs --volts, the battery's nominal voltage";
    if (Uses.Volts && !Uses.Watts)
        return "--volts goes with a load in watts, as in --load 600W --volts 12";
    if (Options.HasRate) {
        const std::optional<long double> Hours = ReadQuantity(Options.Rate);
        if (!Hours)
            return QuantityProblem("--rate", Options.Rate);
        Uses.RateHours = Hours;
    }
    Uses.Monitor = Options.Monitor;
    return {};
}

// Each value as a quantity, named by Name(index) in a problem; a usage
// problem, or empty.
std::string ReadValues(const std::vector<std::string>& Texts, const std::function<std::string(std::size_t)>& Name,
                       std::vector<long double>& Values)
{
    for (std::size_t I = 0; I < Texts.size(); ++I) {
        const std::optional<long double> Value = ReadQuantity(Texts[I]);
        if (!Value)
            return QuantityProblem(Name(I), Texts[I]);
        Values.push_back(*Value);
    }
    return {};
}

// Writes Report() out; a failure of the core is its message on standard
// error, as the two-rating mode has it, and nothing on standard output.
int Emit(const std::function<std::string()>& Report)
{
    TOutput Out(STDOUT_FILENO);
    try {
        Out.Text() = Report();
    } catch (const TFailure& Failure) {
        std::fprintf(stderr, "%s\n", ShortenQuoted(ReportText(Failure.what())).c_str());
        return ExitFailure;
    }
    return Finish(Out, 0);
}

std::string FitValueName(std::size_t Index)
{
    return (Index % 2 == 0 ? "H" : "C") + std::to_string(Index / 2 + 1);
}

// The table of a --fit-csv file, read in pieces (the reader keeps its
// memory bounded); false with the problem said when it cannot be read.
bool ReadTableFile(const std::string& Path, TRatingsTableReader& Table, std::string& Name)
{
    const bool FromStdin = Path.empty() || Path == "-";
    Name = FromStdin ? std::string("standard input") : EchoText(Path);
    int In = STDIN_FILENO;
    if (!FromStdin) {
        In = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
        if (In < 0) {
            Complain("cannot open '" + Name + "': " + std::strerror(errno));
            return false;
        }
    }
    char Buffer[65536];
    bool Read = true;
    for (;;) {
        const ssize_t Got = read(In, Buffer, sizeof Buffer);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0) {
            Complain("cannot read " + (FromStdin ? Name : "'" + Name + "'") + ": " + std::strerror(errno));
            Read = false;
            break;
        }
        if (Got == 0)
            break;
        Table.Feed(std::string_view(Buffer, static_cast<std::size_t>(Got)));
    }
    if (!FromStdin)
        close(In);
    if (Read)
        Table.Finish();
    return Read;
}

} // namespace

int RunCalculation(const TOptions& Options)
{
    TLawUses Uses;
    if (const std::string Problem = ReadUses(Options, Uses); !Problem.empty())
        return UsageError(Problem);
    const TRatings Typed{Options.Values[0], Options.Values[1], Options.Values[2], Options.Values[3]};
    if (const std::string_view Empty = EmptyRating(Typed); !Empty.empty())
        return UsageError(std::string(Empty) + " is empty");

    return Emit([&] {
        const TNormalisedRatings Ratings = NormaliseRatings(Typed);
        std::string Text;
        if (Options.Explain)
            Text = ExplainLines(Ratings);
        else if (Uses.Any())
            Text = "n = " + ResultLines(Ratings);
        else
            Text = ResultLines(Ratings);
        // The load as this mode has always shown it, to one decimal, through
        // the second rating as the window rounds it.
        if (Uses.Amperes)
            Text += LoadLines(Ratings, *Uses.Amperes);
        if (Uses.Watts) {
            Text += WattsLines(*Uses.Watts, *Uses.Volts, Options.Explain);
            Text += LoadLines(Ratings, CurrentFromWatts(*Uses.Watts, *Uses.Volts));
        }
        // The rate and the monitor through the core, on the same law.
        if (Uses.RateHours || Uses.Monitor) {
            const TLaw Law = Ratings.Law();
            if (Uses.RateHours)
                Text += RateLines(Law, *Uses.RateHours, Options.Explain);
            if (Uses.Monitor)
                Text += MonitorLines(Law, Options.Explain);
        }
        return Text;
    });
}

int RunWorkbench(const TOptions& Options)
{
    TLawUses Uses;
    if (const std::string Problem = ReadUses(Options, Uses); !Problem.empty())
        return UsageError(Problem);
    const bool Explain = Options.Explain;
    std::vector<long double> V;

    switch (Options.Mode) {
    case TMode::Tests: {
        static const char* const Names[] = {"I1", "t1", "I2", "t2"};
        if (const std::string Problem = ReadValues(Options.Values, [](std::size_t I) { return Names[I]; }, V);
            !Problem.empty())
            return UsageError(Problem);
        return Emit([&] {
            const TDischargeTest First{V[0], V[1]}, Second{V[2], V[3]};
            return ReportWithUses(TestsReport(First, Second, Explain), LawFromTests(First, Second), Uses, Explain);
        });
    }
    case TMode::Exponent: {
        static const char* const Names[] = {"N", "H", "C"};
        if (const std::string Problem = ReadValues(Options.Values, [](std::size_t I) { return Names[I]; }, V);
            !Problem.empty())
            return UsageError(Problem);
        return Emit([&] {
            const TRating Rating{V[1], V[2]};
            return ReportWithUses(ExponentReport(V[0], Rating, Explain), LawFromExponent(V[0], Rating), Uses,
                                  Explain);
        });
    }
    case TMode::Fit: {
        if (const std::string Problem = ReadValues(Options.Values, FitValueName, V); !Problem.empty())
            return UsageError(Problem);
        std::vector<TRating> Ratings;
        for (std::size_t I = 0; I + 1 < V.size(); I += 2)
            Ratings.push_back(TRating{V[I], V[I + 1]});
        return Emit([&] {
            const TFit Fit = FitRatings(Ratings);
            return ReportWithUses(FitReport(Fit, Explain), Fit, Uses, Explain);
        });
    }
    case TMode::FitCsv: {
        TRatingsTableReader Table;
        std::string Name;
        if (!ReadTableFile(Options.Values.empty() ? std::string() : Options.Values[0], Table, Name))
            return ExitFailure;
        if (Table.Failed()) {
            // Every bad row, each on a line of its own; nothing is fitted.
            const std::string Lines = Table.ProblemLines();
            for (std::size_t At = 0; At < Lines.size();) {
                const std::size_t End = Lines.find('\n', At);
                Complain(Name + ": " + Lines.substr(At, End - At));
                At = End + 1;
            }
            return ExitFailure;
        }
        return Emit([&] {
            const TFit Fit = FitRatings(Table.Ratings());
            return ReportWithUses(FitReport(Fit, Explain), Fit, Uses, Explain);
        });
    }
    default:
        return ExitUsage;
    }
}

} // namespace Voltmere
