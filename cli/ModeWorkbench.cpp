#include "Modes.h"

#include "Input.h"
#include "Save.h"
#include "Status.h"
#include "Uses.h"

#include "Common/Tables/RatingsTable.h"
#include "Common/Law/Law.h"
#include "Common/Law/Fit.h"
#include "Common/Text/Quantity.h"
#include "Common/Law/Report.h"
#include "Platform/Failure.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace Voltmere {

namespace {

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

// The table of a --fit-csv file, read in pieces (the reader keeps its
// memory bounded); false with the problem said when it cannot be read.
bool ReadTableFile(TInput& In, TRatingsTableReader& Table)
{
    if (!In.Opened())
        return false;
    char Buffer[65536];
    for (;;) {
        const long Got = In.Read(Buffer, sizeof Buffer);
        if (Got < 0) {
            Complain("cannot read " + In.Quoted() + ": " + std::strerror(errno));
            return false;
        }
        if (Got == 0)
            break;
        Table.Feed(std::string_view(Buffer, static_cast<std::size_t>(Got)));
    }
    Table.Finish();
    return true;
}

std::string FitValueName(std::size_t Index)
{
    return (Index % 2 == 0 ? "H" : "C") + std::to_string(Index / 2 + 1);
}

// What --save puts into the battery: the mode's values as the pages hold
// them, and its law as the law chosen.
std::function<void(TBatteryDocument&)> Filling(std::function<void(TBatteryPages&)> Put)
{
    return [Put = std::move(Put)](TBatteryDocument& Document) {
        TBatteryPages Pages = PagesOf(Document);
        Put(Pages);
        TakePages(Document, Pages);
    };
}

} // namespace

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
        const std::vector<std::string>& T = Options.Values;
        return EmitReport(
            [&] {
                const TDischargeTest First{V[0], V[1]}, Second{V[2], V[3]};
                return ReportWithUses(TestsReport(First, Second, Explain), LawFromTests(First, Second), Uses, Explain);
            },
            SaveStep(Options, Filling([&](TBatteryPages& Pages) {
                         Pages.Tests = {{{T[0], T[1]}, {T[2], T[3]}}};
                         Pages.Law = TLawChoice::Tests;
                     })));
    }
    case TMode::Exponent: {
        static const char* const Names[] = {"N", "H", "C"};
        if (const std::string Problem = ReadValues(Options.Values, [](std::size_t I) { return Names[I]; }, V);
            !Problem.empty())
            return UsageError(Problem);
        const std::vector<std::string>& T = Options.Values;
        return EmitReport(
            [&] {
                const TRating Rating{V[1], V[2]};
                return ReportWithUses(ExponentReport(V[0], Rating, Explain), LawFromExponent(V[0], Rating), Uses,
                                      Explain);
            },
            SaveStep(Options, Filling([&](TBatteryPages& Pages) {
                         Pages.TypedN = T[0];
                         Pages.Load.Hours = T[1];
                         Pages.Load.Capacity = T[2];
                         Pages.Law = TLawChoice::Exponent;
                     })));
    }
    case TMode::Fit: {
        if (const std::string Problem = ReadValues(Options.Values, FitValueName, V); !Problem.empty())
            return UsageError(Problem);
        std::vector<TRating> Ratings;
        std::vector<TRatingTexts> Rows;
        for (std::size_t I = 0; I + 1 < V.size(); I += 2) {
            Ratings.push_back(TRating{V[I], V[I + 1]});
            Rows.push_back({Options.Values[I], Options.Values[I + 1]});
        }
        return EmitReport(
            [&] {
                const TFit Fit = FitRatings(Ratings);
                return ReportWithUses(FitReport(Fit, Explain), Fit, Uses, Explain);
            },
            SaveStep(Options, Filling([&](TBatteryPages& Pages) {
                         Pages.Datasheet = Rows;
                         Pages.Law = TLawChoice::Datasheet;
                     })));
    }
    case TMode::FitCsv: {
        TRatingsTableReader Table;
        TInput In(Options.Values.empty() ? std::string() : Options.Values[0]);
        if (!ReadTableFile(In, Table))
            return ExitFailure;
        if (Table.Failed()) {
            // Every bad row, each on a line of its own; nothing is fitted.
            const std::string Lines = Table.ProblemLines();
            for (std::size_t At = 0; At < Lines.size();) {
                const std::size_t End = Lines.find('\n', At);
                Complain(In.Name() + ": " + Lines.substr(At, End - At));
                At = End + 1;
            }
            return ExitFailure;
        }
        return EmitReport(
            [&] {
                const TFit Fit = FitRatings(Table.Ratings());
                return ReportWithUses(FitReport(Fit, Explain), Fit, Uses, Explain);
            },
            // The table's values with the digits they were written with.
            SaveStep(Options, Filling([&](TBatteryPages& Pages) {
                         Pages.Datasheet.clear();
                         for (const TRating& Rating : Table.Ratings())
                             Pages.Datasheet.push_back({ShortestText(Rating.Hours), ShortestText(Rating.Capacity)});
                         Pages.Law = TLawChoice::Datasheet;
                     })));
    }
    default:
        return ExitUsage;
    }
}

} // namespace Voltmere
