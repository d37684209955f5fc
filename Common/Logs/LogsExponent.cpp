#include "Common/Logs/LogsExponent.h"

#include "Common/Text/Quantity.h"
#include "Platform/Failure.h"

#include <algorithm>
#include <cmath>

namespace Voltmere {

namespace {

// A first voltage under load this far below another's at a higher current,
// or a rest this far below another's or the full rest voltage: not from full.
constexpr double NotFullShare = 0.015;
constexpr double TemperatureSpread = 5;
constexpr double CounterTolerance = 2;   // %
constexpr double RippleTolerance = 1;    // %
// A log whose own end lies this far above the next highest sets the cut.
constexpr double HighEndShare = 0.08;

void LogWarnings(TLogTest& Test, const TLogsSettings& Settings)
{
    const TLogRead& Log = *Test.Log;
    const TDischarge& D = Log.Discharge;
    const TCutDischarge& Cut = Test.Cut;
    auto& W = Test.Warnings;
    if (Log.ProblemCount > 0) {
        std::string Text = std::to_string(Log.ProblemCount) + (Log.ProblemCount == 1 ? " row" : " rows")
                         + " could not be read and " + (Log.ProblemCount == 1 ? "is" : "are") + " left out: ";
        Text += Log.Problems.front();
        if (Log.ProblemCount > 1)
            Text += ", ...";
        W.push_back(Text);
    } else if (Log.LastLineCut) {
        W.push_back("the last line is cut short and left out");
    }
    switch (Cut.Kind) {
    case TTestKind::ConstantPower:
        W.push_back("a constant-power test (the current rose " + PercentText(Cut.CurrentRise, 1)
                    + " as the voltage fell): its mean current, " + AmperesText(Cut.Amperes)
                    + ", stands for it, but the law is for constant currents");
        break;
    case TTestKind::Varying:
        W.push_back("the current varies by " + PercentText(Cut.CurrentSpread, 1) + " about its mean: its mean current, "
                    + AmperesText(Cut.Amperes) + ", stands for it, but the law is for constant currents");
        break;
    default:
        if (Cut.Ripple > RippleTolerance)
            W.push_back("the current ripples by " + PercentText(Cut.Ripple, 1) + " from sample to sample");
        break;
    }
    if (Has(Cut.CounterDifference) && std::fabs(Cut.CounterDifference) > CounterTolerance)
        W.push_back("the device's own counter gives " + SignedPercentText(Cut.CounterDifference, 1)
                    + " against the integrated charge");
    if (Settings.RestVolts) {
        if (!Has(D.RestVolts))
            W.push_back("no rest before the load to check against the full " + VoltsText(*Settings.RestVolts));
        else if (D.RestVolts < *Settings.RestVolts * (1 - NotFullShare))
            W.push_back("it rested at " + VoltsText(D.RestVolts) + " before the load, below the full " + VoltsText(*Settings.RestVolts)
                        + ": it may not have started from full");
    }
    for (const std::string& Note : D.Notes)
        W.push_back(Note);
}

} // namespace

std::optional<double> DefaultEndVolts(const std::vector<const TLogRead*>& Logs)
{
    std::optional<double> Highest;
    for (const TLogRead* Log : Logs)
        if (Log->Refusal.empty() && (!Highest || Log->Discharge.EndVolts > *Highest))
            Highest = Log->Discharge.EndVolts;
    return Highest;
}

TLogTests CompareLogs(std::span<const TLogRead> Logs, const TLogsSettings& Settings)
{
    std::vector<const TLogRead*> Pointers;
    for (const TLogRead& Log : Logs)
        Pointers.push_back(&Log);
    return CompareLogs(Pointers, Settings);
}

namespace {

// The logs by index, as the comparison reads them.
struct TLogList {
    const std::vector<const TLogRead*>& Logs;
    const TLogRead& operator[](std::size_t I) const { return *Logs[I]; }
    std::size_t size() const { return Logs.size(); }
};

} // namespace

namespace {

// The cut set by one log that stopped far above the rest.
void WarnOfAHighEnd(TLogTests& Result, const TLogList& Logs, const std::vector<std::size_t>& Readable)
{
    if (!Result.EndGiven && Readable.size() > 1) {
        std::vector<double> Ends;
        for (const std::size_t I : Readable)
            Ends.push_back(Logs[I].Discharge.EndVolts);
        std::sort(Ends.begin(), Ends.end());
        const double Next = Ends[Ends.size() - 2];
        if (Ends.back() > Next * (1 + HighEndShare))
            for (const std::size_t I : Readable)
                if (Logs[I].Discharge.EndVolts == Ends.back())
                    Result.Logs[I].Warnings.push_back("it stopped at " + VoltsText(Ends.back()) + ", well above the others ("
                                                      + VoltsText(Next) + " next), and every log is cut there: was it "
                                                      + "stopped early?");
    }
}

// Not from full: a battery sags more at a higher current, so a log whose
// first voltage under load lies below another's at a higher current, or
// whose rest lies below another's, did not start where the others did.
void WarnOfAStartNotFull(TLogTests& Result, const TLogList& Logs, const std::vector<std::size_t>& Compared)
{
    for (const std::size_t I : Compared) {
        const TDischarge& D = Logs[I].Discharge;
        std::optional<std::size_t> Higher, Rested;
        for (const std::size_t K : Compared) {
            const TDischarge& Other = Logs[K].Discharge;
            if (K != I && Other.FirstAmperes >= D.FirstAmperes && D.FirstVolts < Other.FirstVolts * (1 - NotFullShare)
                && (!Higher || Other.FirstVolts > Logs[*Higher].Discharge.FirstVolts))
                Higher = K;
            if (K != I && Has(D.RestVolts) && Has(Other.RestVolts) && D.RestVolts < Other.RestVolts * (1 - NotFullShare)
                && (!Rested || Other.RestVolts > Logs[*Rested].Discharge.RestVolts))
                Rested = K;
        }
        if (Higher) {
            const TDischarge& Other = Logs[*Higher].Discharge;
            Result.Logs[I].Warnings.push_back("its first voltage under load, " + VoltsText(D.FirstVolts) + " at "
                                              + AmperesText(D.FirstAmperes) + ", lies below " + Logs[*Higher].Name + "'s "
                                              + VoltsText(Other.FirstVolts) + " at " + AmperesText(Other.FirstAmperes)
                                              + ": it may not have started from full");
        } else if (Rested) {
            Result.Logs[I].Warnings.push_back("it rested at " + VoltsText(D.RestVolts) + " before the load, below "
                                              + Logs[*Rested].Name + "'s " + VoltsText(Logs[*Rested].Discharge.RestVolts)
                                              + ": it may not have started from full");
        }
    }
}

void WarnOfTemperatures(TLogTests& Result, const std::vector<std::size_t>& Compared)
{
    double Coldest = 0, Warmest = 0;
    bool AnyTemperature = false;
    for (const std::size_t I : Compared) {
        const double C = Result.Logs[I].Cut.Celsius;
        if (!Has(C))
            continue;
        Coldest = AnyTemperature ? std::min(Coldest, C) : C;
        Warmest = AnyTemperature ? std::max(Warmest, C) : C;
        AnyTemperature = true;
    }
    if (AnyTemperature && Warmest - Coldest > TemperatureSpread)
        Result.Warnings.push_back("the logs' mean temperatures lie " + QuantityText(Warmest - Coldest, 1)
                                  + " °C apart (" + QuantityText(Coldest, 1) + " °C to " + QuantityText(Warmest, 1)
                                  + " °C); a battery's capacity changes with its temperature");
}

// The tests compared and those kept: two give the law through them, more
// a fit.
void FindLaw(TLogTests& Result, const std::vector<std::size_t>& Compared, const TLogsSettings& Settings)
{
    for (const std::size_t I : Compared)
        Result.Tests.push_back(TDischargeTest{Result.Logs[I].Cut.Amperes, Result.Logs[I].Cut.Hours});
    Result.Tests.insert(Result.Tests.end(), Settings.Kept.begin(), Settings.Kept.end());
    if (Result.Tests.size() < 2) {
        Result.Failure = "n needs two logs at least that reach the end voltage; "
                       + std::to_string(Result.Tests.size()) + (Result.Tests.size() == 1 ? " does" : " do");
        return;
    }
    try {
        if (Result.Tests.size() == 2) {
            Result.Law = LawFromTests(Result.Tests[0], Result.Tests[1]);
        } else {
            std::vector<TRating> Ratings;
            for (const TDischargeTest& T : Result.Tests)
                Ratings.push_back(RatingOfTest(T));
            Result.Fit = FitRatings(Ratings);
            Result.Law = Result.Fit->Law;
        }
    } catch (const TFailure& Failure) {
        Result.Failure = Failure.what();
        Result.Law.reset();
        Result.Fit.reset();
    }
}

} // namespace

TLogTests CompareLogs(const std::vector<const TLogRead*>& LogPointers, const TLogsSettings& Settings)
{
    const TLogList Logs{LogPointers};
    TLogTests Result;
    std::vector<std::size_t> Readable;
    for (std::size_t I = 0; I < Logs.size(); ++I) {
        TLogTest Test;
        Test.Log = &Logs[I];
        Test.Refusal = Logs[I].Refusal;
        if (Test.Refusal.empty())
            Readable.push_back(I);
        Result.Logs.push_back(std::move(Test));
    }
    Result.EndGiven = Settings.EndVolts.has_value();
    if (Settings.EndVolts)
        Result.EndVolts = *Settings.EndVolts;
    else if (const std::optional<double> Highest = DefaultEndVolts(LogPointers))
        Result.EndVolts = *Highest;

    std::vector<std::size_t> Compared;
    for (const std::size_t I : Readable) {
        TLogTest& Test = Result.Logs[I];
        Test.Cut = CutDischarge(Logs[I].Discharge, Result.EndVolts);
        if (!Test.Cut.Problem.empty()) {
            Test.Refusal = Test.Cut.Problem;
            continue;
        }
        LogWarnings(Test, Settings);
        Compared.push_back(I);
    }
    for (const TLogTest& Test : Result.Logs)
        if (!Test.Refusal.empty())
            Result.Refusals.push_back(Test.Log->Name + ": " + Test.Refusal);

    WarnOfAHighEnd(Result, Logs, Readable);
    WarnOfAStartNotFull(Result, Logs, Compared);
    WarnOfTemperatures(Result, Compared);
    FindLaw(Result, Compared, Settings);
    return Result;
}

} // namespace Voltmere
