#include "Common/Pages/DayPageResults.h"

#include "Common/Law/Fit.h"
#include "Common/Profiles/KineticReplay.h"
#include "Common/Text/Sentences.h"
#include "Platform/Failure.h"
#include "Platform/Message.h"

namespace Voltmere {

namespace {

// The source's problem, before the fields': what the load lacks.
std::string SourceProblem(const TDayPageInput& Input, const TAuditTableReading& Table)
{
    if (Input.FromAudit && !Input.PasteProblem.empty())
        return Input.PasteProblem;
    if (Input.FromAudit && !Table.Complete)
        return Table.Status;
    if (!Input.FromAudit && Input.Logged == nullptr)
        return Input.LoggedProblem.empty() ? "Choose a logged profile, or drop its file on this page."
                                           : Input.LoggedProblem;
    return {};
}

} // namespace

TDayPageResults SolveDayPage(const TDayPageInput& Input)
{
    TDayPageResults Page;
    Page.Reading = ReadDayTexts(Input.Texts);
    const TAuditTableReading Table = ReadAuditTable(Input.Audit);
    if (Input.FromAudit)
        Page.AuditMarks = Table.Rows;
    std::vector<std::string> Shown;
    if (std::string Problem = SourceProblem(Input, Table); !Problem.empty())
        Shown.push_back(std::move(Problem));
    if (!Page.Reading.Status.empty())
        Shown.push_back(Page.Reading.Status);
    for (const std::string& Line : Shown)
        Page.Status += (Page.Status.empty() ? "" : "\n") + MessageText(Line);
    if (!Page.Reading.Bank || !Page.Status.empty())
        return Page;
    TBank Bank = *Page.Reading.Bank;
    Bank.Law.Covers = Input.Covers;
    TProfileKinetic Kinetic = ProfileKinetic(Input.FitRatings);
    Bank.Kinetic = Kinetic.Model;
    try {
        // Why the kinetic model is not worked out is said with the source's notes.
        const auto WithWhy = [&](TProfileSource Source) {
            if (!Kinetic.Why.empty())
                Source.Notes.push_back(Kinetic.Why);
            return Source;
        };
        // The logged profile is turned in a copy, and only where the day
        // starts elsewhere than at its first sample.
        TAuditProfile Day;
        if (Input.FromAudit)
            Day = AuditProfile(Table.Loads, static_cast<double>(Bank.Volts), "the audit", Page.Reading.AuditSettings);
        else
            Day.Source = LoggedSource(*Input.Logged);
        const TProfile& Read = Input.FromAudit ? Day.Profile : Input.Logged->Profile;
        const TDayStart Start = PlanDayStart("the start", !Input.FromAudit,
                                             Input.FromAudit ? std::nullopt : Input.Logged->FirstClock,
                                             Read.PeriodSeconds, Page.Reading.Start);
        if (!Start.Problem.empty()) {
            Page.Status = CapitalSentence(Start.Problem);
            return Page;
        }
        if (!Input.FromAudit && Input.Logged->Sign != Page.Reading.Discharge) {
            Page.Status = "The file was read with another direction of the current: read it again.";
            return Page;
        }
        Day.Source.Said.push_back(Start.Line);
        if (Start.Offset > 0) {
            if (!Input.FromAudit)
                Day.Profile = Read;
            TurnProfile(Day.Profile, Start.Offset);
        }
        Page.Results = SolveDay(Start.Offset > 0 || Input.FromAudit ? Day.Profile : Read, WithWhy(Day.Source), Bank,
                                Page.Reading.Ask);
        Page.Solved = true;
    } catch (const TFailure& Failure) {
        Page.Status = MessageText(Failure.what());
    }
    return Page;
}

TDayFit DayFitOf(std::span<const TRating> Ratings)
{
    TDayFit Fit;
    try {
        Fit.Covers = FitRatings(Ratings).Law.Covers;
        Fit.Ratings.assign(Ratings.begin(), Ratings.end());
    } catch (const TFailure&) {
        // Ratings that make no law bring nothing: the page that holds them
        // says why, and finds no n to hand on.
    }
    return Fit;
}

std::string LoggedProblem(const TProfileRead& Read)
{
    return Read.Name + ": " + Read.Refusal + ".";
}

} // namespace Voltmere
