#include "Common/Logs/LogTests.h"

#include "Common/Text/Quantity.h"
#include "Platform/Failure.h"

#include <algorithm>
#include <cmath>

namespace Voltmere {

namespace {

// A first voltage under load this far below what the others' give at its
// current, or a rest this far below the full rest voltage: not from full.
constexpr double NotFullShare = 0.015;
constexpr double TemperatureSpread = 5;
constexpr double CounterTolerance = 2;   // %
constexpr double RippleTolerance = 1;    // %
// A log whose own end lies this far above the next highest sets the cut.
constexpr double HighEndShare = 0.03;

std::string V(double Value)
{
    return QuantityText(Value, 3) + " V";
}

std::string A(double Value)
{
    return QuantityText(Value, 3) + " A";
}

std::string Percent(double Value)
{
    return QuantityText(Value, 1) + " %";
}

// The first voltage under load the other logs give at Amperes: the
// least-squares line of voltage on current through theirs (one log: its
// own, which holds only when it drew no more current).
std::optional<double> ExpectedFirstVolts(std::span<const TLogRead> Logs, const std::vector<std::size_t>& Usable,
                                         std::size_t Except, double Amperes)
{
    double Sx = 0, Sy = 0, Sxx = 0, Sxy = 0;
    std::size_t N = 0;
    for (const std::size_t I : Usable) {
        if (I == Except)
            continue;
        const TDischarge& D = Logs[I].Discharge;
        Sx += D.FirstAmperes;
        Sy += D.FirstVolts;
        Sxx += D.FirstAmperes * D.FirstAmperes;
        Sxy += D.FirstAmperes * D.FirstVolts;
        ++N;
    }
    if (N == 0)
        return std::nullopt;
    if (N == 1) {
        // A higher current sags more: only a log at a lower current than the
        // other's must start higher.
        return Sx > Amperes ? std::optional<double>(Sy) : std::nullopt;
    }
    const double Denominator = N * Sxx - Sx * Sx;
    if (!(std::fabs(Denominator) > 1e-12 * std::max(1.0, Sxx)))
        return std::nullopt;
    const double Slope = (N * Sxy - Sx * Sy) / Denominator;
    const double Intercept = (Sy - Slope * Sx) / N;
    // Extrapolating far beyond the others' currents says little.
    return Intercept + Slope * Amperes;
}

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
        W.push_back("a constant-power test (the current rose " + Percent(Cut.CurrentRise)
                    + " as the voltage fell): its mean current, " + A(Cut.Amperes)
                    + ", stands for it, but the law is for constant currents");
        break;
    case TTestKind::Varying:
        W.push_back("the current varies by " + Percent(Cut.CurrentSpread) + " about its mean: its mean current, "
                    + A(Cut.Amperes) + ", stands for it, but the law is for constant currents");
        break;
    default:
        if (Cut.Ripple > RippleTolerance)
            W.push_back("the current ripples by " + Percent(Cut.Ripple) + " from sample to sample");
        break;
    }
    if (Has(Cut.CounterDifference) && std::fabs(Cut.CounterDifference) > CounterTolerance)
        W.push_back("the device's own counter gives " + SignedPercentText(Cut.CounterDifference, 1)
                    + " against the integrated charge");
    if (Settings.RestVolts) {
        if (!Has(D.RestVolts))
            W.push_back("no rest before the load to check against the full " + V(*Settings.RestVolts));
        else if (D.RestVolts < *Settings.RestVolts * (1 - NotFullShare))
            W.push_back("it rested at " + V(D.RestVolts) + " before the load, below the full " + V(*Settings.RestVolts)
                        + ": it may not have started from full");
    }
    for (const std::string& Note : D.Notes)
        W.push_back(Note);
}

} // namespace

std::optional<double> DefaultEndVolts(std::span<const TLogRead> Logs)
{
    std::optional<double> Highest;
    for (const TLogRead& Log : Logs)
        if (Log.Refusal.empty() && (!Highest || Log.Discharge.EndVolts > *Highest))
            Highest = Log.Discharge.EndVolts;
    return Highest;
}

TLogTests CompareLogs(std::span<const TLogRead> Logs, const TLogsSettings& Settings)
{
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
    else if (const std::optional<double> Highest = DefaultEndVolts(Logs))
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

    // The cut set by one log that stopped far above the rest.
    if (!Result.EndGiven && Readable.size() > 1) {
        std::vector<double> Ends;
        for (const std::size_t I : Readable)
            Ends.push_back(Logs[I].Discharge.EndVolts);
        std::sort(Ends.begin(), Ends.end());
        const double Next = Ends[Ends.size() - 2];
        if (Ends.back() > Next * (1 + HighEndShare))
            for (const std::size_t I : Readable)
                if (Logs[I].Discharge.EndVolts == Ends.back())
                    Result.Logs[I].Warnings.push_back("it stopped at " + V(Ends.back()) + ", well above the others ("
                                                      + V(Next) + " next): every log is cut there; give a lower "
                                                      + "end voltage and leave it out to compare more of them");
    }

    // Not from full: the first voltage under load against the others'.
    for (const std::size_t I : Compared) {
        const TDischarge& D = Logs[I].Discharge;
        const std::optional<double> Expected = ExpectedFirstVolts(Logs, Compared, I, D.FirstAmperes);
        if (Expected && D.FirstVolts < *Expected * (1 - NotFullShare))
            Result.Logs[I].Warnings.push_back("its first voltage under load, " + V(D.FirstVolts) + " at "
                                              + A(D.FirstAmperes) + ", lies below the others' at that current ("
                                              + V(*Expected) + "): it may not have started from full");
    }

    // Temperatures.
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

    for (const std::size_t I : Compared)
        Result.Tests.push_back(TDischargeTest{Result.Logs[I].Cut.Amperes, Result.Logs[I].Cut.Hours});
    if (Result.Tests.size() < 2) {
        Result.Failure = "n needs two logs at least that reach the end voltage; "
                       + std::to_string(Result.Tests.size()) + (Result.Tests.size() == 1 ? " does" : " do");
        return Result;
    }
    try {
        if (Result.Tests.size() == 2) {
            Result.Law = LawFromTests(Result.Tests[0], Result.Tests[1]);
        } else {
            std::vector<TRating> Ratings;
            for (const TDischargeTest& T : Result.Tests)
                Ratings.push_back(TRating{T.Hours, T.Amperes * T.Hours});
            Result.Fit = FitRatings(Ratings);
            Result.Law = Result.Fit->Law;
        }
    } catch (const TFailure& Failure) {
        Result.Failure = Failure.what();
        Result.Law.reset();
        Result.Fit.reset();
    }
    return Result;
}

} // namespace Voltmere
