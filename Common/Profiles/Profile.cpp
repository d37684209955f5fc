#include "Common/Profiles/Profile.h"

#include "Common/Text/CellNumbers.h"
#include "Common/Text/Quantity.h"
#include "Common/Text/Sentences.h"
#include "Platform/Characters.h"

#include <algorithm>
#include <cmath>

namespace Voltmere {

TProfileBuilder::TProfileBuilder(TProfileUnit Unit, std::size_t StepLimit) : Limit(StepLimit < 2 ? 2 : StepLimit)
{
    Profile.Unit = Unit;
}

void TProfileBuilder::Add(double Seconds, double Value)
{
    if (!(Seconds > 0))
        return;
    if (Value < 0) {
        ++Profile.ChargingSteps;
        Profile.ChargingSeconds += Seconds;
        Profile.ChargingValueSeconds -= Value * Seconds;
        Value = 0;
    }
    Profile.PeriodSeconds += Seconds;
    Profile.ValueSeconds += Value * Seconds;
    if (Value > Profile.Peak)
        Profile.Peak = Value;

    // Steps gather into a group before they are stored: a run of one value,
    // or, once memory has had to be saved, 2^Halvings steps whatever their
    // values. The group's sums are doubles, so a long run keeps its length.
    const bool Grouped = Profile.Halvings > 0;
    if (GroupCount > 0 && (Grouped ? GroupCount >= (std::uint64_t(1) << Profile.Halvings) : Value != GroupValue))
        Store();
    GroupSeconds += Seconds;
    GroupValueSeconds += Value * Seconds;
    GroupValue = Value;
    ++GroupCount;
}

void TProfileBuilder::Store()
{
    const double Value = GroupCount == 1 || Profile.Halvings == 0 ? GroupValue : GroupValueSeconds / GroupSeconds;
    // Grown by hand, so the arrays never hold room for more than the limit.
    if (Profile.Values.size() == Profile.Values.capacity()) {
        const std::size_t Room = std::min(std::max<std::size_t>(2 * Profile.Values.capacity(), 1024), Limit + 1);
        Profile.Seconds.reserve(Room);
        Profile.Values.reserve(Room);
    }
    Profile.Seconds.push_back(static_cast<float>(GroupSeconds));
    Profile.Values.push_back(static_cast<float>(Value));
    GroupCount = 0;
    GroupSeconds = GroupValueSeconds = 0;
    if (Profile.Values.size() > Limit)
        Halve();
}

void TProfileBuilder::Halve()
{
    std::vector<float>& S = Profile.Seconds;
    std::vector<float>& V = Profile.Values;
    std::size_t Out = 0;
    for (std::size_t I = 0; I < V.size(); I += 2) {
        if (I + 1 == V.size()) {
            S[Out] = S[I];
            V[Out] = V[I];
        } else {
            const double Seconds = double(S[I]) + double(S[I + 1]);
            const double Sum = double(S[I]) * V[I] + double(S[I + 1]) * V[I + 1];
            S[Out] = static_cast<float>(Seconds);
            V[Out] = static_cast<float>(Seconds > 0 ? Sum / Seconds : V[I]);
        }
        ++Out;
    }
    S.resize(Out);
    V.resize(Out);
    ++Profile.Halvings;
}

TProfile TProfileBuilder::Finish()
{
    if (GroupCount > 0)
        Store();
    TProfile Done = std::move(Profile);
    Profile = TProfile{};
    Profile.Unit = Done.Unit;
    return Done;
}

void TurnProfile(TProfile& Profile, double Offset)
{
    if (!(Offset > 0) || !(Offset < Profile.PeriodSeconds) || Profile.Empty())
        return;
    std::vector<float>& S = Profile.Seconds;
    std::vector<float>& V = Profile.Values;
    double Start = 0;
    std::size_t I = 0;
    while (I < S.size() && Start + S[I] <= Offset)
        Start += S[I++];
    if (I == S.size())
        return;
    const double Into = Offset - Start;
    if (Into > 0) {
        const float Rest = static_cast<float>(double(S[I]) - Into);
        S[I] = static_cast<float>(Into);
        S.insert(S.begin() + static_cast<std::ptrdiff_t>(I) + 1, Rest);
        V.insert(V.begin() + static_cast<std::ptrdiff_t>(I) + 1, V[I]);
        ++I;
    }
    std::rotate(S.begin(), S.begin() + static_cast<std::ptrdiff_t>(I), S.end());
    std::rotate(V.begin(), V.begin() + static_cast<std::ptrdiff_t>(I), V.end());
}

TProfile ProfileSpan(const TProfile& Profile, double From, double To)
{
    TProfile Span;
    Span.Unit = Profile.Unit;
    double Start = 0;
    for (std::size_t I = 0; I < Profile.Steps() && Start < To; ++I) {
        const double End = Start + Profile.Seconds[I];
        const double Part = std::min(End, To) - std::max(Start, From);
        if (Part > 0) {
            const double Value = Profile.Values[I];
            Span.Seconds.push_back(static_cast<float>(Part));
            Span.Values.push_back(static_cast<float>(Value));
            Span.PeriodSeconds += Part;
            Span.ValueSeconds += Value * Part;
            Span.Peak = std::max(Span.Peak, Value);
        }
        Start = End;
    }
    Span.Samples = Span.Steps();
    return Span;
}

std::string TimeOfDayText(double Seconds)
{
    long long Whole = std::llround(Seconds) % 86400;
    if (Whole < 0)
        Whole += 86400;
    const auto Two = [](long long N) { return (N < 10 ? "0" : "") + std::to_string(N); };
    std::string Text = Two(Whole / 3600) + ":" + Two(Whole / 60 % 60);
    if (Whole % 60 != 0)
        Text += ":" + Two(Whole % 60);
    return Text;
}

std::string ReadDayStart(std::string_view Name, std::string_view Text, std::optional<double>& Seconds)
{
    Seconds.reset();
    const std::string_view Trim = Trimmed(Text, CellSpaces);
    if (Trim.empty())
        return {};
    TTimeText Time;
    if (!ReadTimeText(Trim, '.', 3600, false, Time) || !(Time.Form == TTimeForm::Number || Time.Form == TTimeForm::Clock))
        return std::string(Name) + " " + QuotedText(Trim) + " is not a time of day (hh:mm, or hours)";
    if (!(Time.Seconds >= 0 && Time.Seconds < 86400))
        return std::string(Name) + " " + QuotedText(Trim) + " is out of range: a day starts from 00:00 to 23:59";
    Seconds = Time.Seconds;
    return {};
}

TDayStart PlanDayStart(std::string_view Name, bool Logged, std::optional<double> FirstClock, double Period,
                       std::optional<double> Start)
{
    constexpr std::string_view Full = " with the battery full";
    TDayStart Day;
    if (!Logged) {
        Day.Offset = Start ? *Start : 0;
        Day.Line = "The day starts at " + TimeOfDayText(Day.Offset) + std::string(Full);
        if (Day.Offset > 0)
            Day.Line += ", as given: the loads before " + TimeOfDayText(Day.Offset) + " come at the end of the day";
        Day.Line += ".";
        return Day;
    }
    if (!Start) {
        Day.Line = "The day starts at the log's first sample"
                 + (FirstClock ? ", " + TimeOfDayText(*FirstClock) + "," : std::string()) + std::string(Full) + ".";
        return Day;
    }
    if (FirstClock) {
        Day.Offset = std::fmod(*Start - *FirstClock + 86400, 86400.0);
        if (Day.Offset >= 86400 - 0.5)
            Day.Offset = 0;
    } else {
        Day.Offset = *Start;
    }
    // Within a second of the log's end is its end.
    if (Day.Offset > 0 && Day.Offset >= Period - 0.5) {
        Day.Problem = std::string(Name) + " " + TimeOfDayText(*Start) + ": the log runs " + DurationText(Period)
                    + (FirstClock ? " from " + TimeOfDayText(*FirstClock) + " and never reaches " + TimeOfDayText(*Start)
                                  : ", not " + DurationText(*Start) + " (its times are not clock times: the start "
                                    "counts from its first sample)");
        Day.Offset = 0;
        return Day;
    }
    if (Day.Offset < 0.5) {
        Day.Offset = 0;
        Day.Line = "The day starts at the log's first sample"
                 + (FirstClock ? ", " + TimeOfDayText(*FirstClock) + "," : std::string()) + std::string(Full)
                 + ", as given.";
        return Day;
    }
    const std::string Into = DurationText(Day.Offset);
    Day.Line = FirstClock ? "The day starts at " + TimeOfDayText(*Start) + std::string(Full) + ", as given, " + Into
                                + " into the log"
                          : "The day starts " + Into + " into the log" + std::string(Full)
                                + ", as given (its times are not clock times)";
    Day.Line += ": what the log holds before it (" + Into + ") is replayed after the rest.";
    return Day;
}

std::vector<std::string> ProfileNotes(const TProfile& Profile)
{
    std::vector<std::string> Notes;
    const char* Unit = Profile.Unit == TProfileUnit::Watts ? " Wh" : " Ah";
    if (Profile.ChargingSteps > 0)
        Notes.push_back("the log holds the battery's net " + std::string(Profile.Unit == TProfileUnit::Watts ? "power" : "current")
                        + ", which charges it for " + DurationText(Profile.ChargingSeconds) + " ("
                        + QuantityText(Profile.ChargingValueSeconds / 3600, 2) + Unit
                        + "); charging counts as no load, and the loads that ran while it charged are netted "
                          "away: the runtimes are the net current's, not the loads' alone (a log with the loads' "
                          "current, or the charger's beside the battery's, gives the loads')");
    if (Profile.Halvings > 0)
        Notes.push_back("the profile's " + std::to_string(Profile.Samples) + " samples were merged "
                        + std::to_string(std::uint64_t(1) << Profile.Halvings)
                        + " at a time (their mean) to keep memory bounded; the per-sample runtime may read a "
                          "little long where the load changed within a merged step");
    return Notes;
}

} // namespace Voltmere
