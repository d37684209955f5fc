#include "Common/Logs/Discharge.h"

#include "Common/Text/Quantity.h"

#include <algorithm>
#include <cmath>

namespace Voltmere {

namespace {

// A load is off once its current stays this low for OffSamples samples and
// LongestPause seconds; a shorter drop (a logger's glitch, a relay) is a
// pause the discharge is read through.
constexpr double OffFraction = 0.1;
constexpr int OffSamples = 3;
constexpr double LongestPause = 60;
// A current back within this share of the one before is the same load.
constexpr double SameCurrentShare = 0.25;
// A reading under load this share of the last good one away from it is out
// of line when the next comes back to within AgreeShare of that distance.
constexpr double FarFraction = 0.05;
constexpr double AgreeShare = 0.25;
constexpr std::size_t NamedBadReadings = 3;
// The dip as the load comes on: never the end.
constexpr double DipSeconds = 30;
// The run over which the voltage under load must stay at or below a level
// to have reached it: both so many samples and so many seconds, the samples
// held for it bounded.
constexpr std::uint64_t HoldSamples = 3;
constexpr double HoldSeconds = 10;
constexpr std::size_t MostLowsHeld = 1024;
// Below this share of the first voltage under load, the battery has been
// cut off: "about 0 V".
constexpr double CollapseFraction = 0.1;
// How far the voltage must fall below the last kept low for a new one to be
// kept, as a share of the first voltage under load.
constexpr double CrossingResolution = 1e-4;
constexpr std::size_t UsualStepSamples = 63;
constexpr double GapFactor = 10;
// A constant-voltage tail: the voltage holds within this share while the
// current falls by more than TailCurrentFall.
constexpr double TailBand = 0.003;
constexpr double TailCurrentFall = 0.1;

std::string LineText(std::uint64_t Line)
{
    return "line " + std::to_string(Line);
}

double Lerp(double A, double B, double F)
{
    return A + (B - A) * F;
}

} // namespace

std::string TestKindText(TTestKind Kind)
{
    switch (Kind) {
    case TTestKind::ConstantCurrent: return "constant current";
    case TTestKind::ConstantPower: return "constant power";
    default: return "varying current";
    }
}

std::size_t TDischargeFinder::Feed(std::span<const TSample> Samples)
{
    for (std::size_t At = 0; At < Samples.size(); ++At) {
        const TSample& S = Samples[At];
        double I = S.Amperes;
        if (!Has(I) && Has(S.Watts) && Has(S.Volts) && S.Volts > 0)
            I = S.Watts / S.Volts;
        if (State == TState::After) {
            if (HandOver || (Has(I) && Has(S.Volts) && I > StartAmperes && !IsCollapsed(S.Volts))) {
                // A charge up to the load is taken to stop half way to it.
                if (AfterAny && !HandOver)
                    ChargedAmpSeconds += AfterAmperes / 2 * (S.Seconds - AfterSeconds);
                HandOver = true;
                return At;
            }
            Follow(S, I);
            continue;
        }
        ++D.Samples;
        if (!Has(I) || !Has(S.Volts)) {
            if (Unusable++ == 0)
                FirstUnusable = S.Line;
            continue;
        }
        switch (State) {
        case TState::Before:
            if (I > StartAmperes) {
                Begin(S, I);
            } else {
                if (!Rested)
                    RestStart = S.Seconds;
                Rested = true;
                LastRest = S;
            }
            break;
        case TState::Loaded:
            Step(S, I);
            // The sample the end was decided on begins the next discharge.
            if (HandOver)
                return At;
            break;
        case TState::After:
            break;
        }
    }
    return Samples.size();
}

// Between this discharge and the next: the rest before it, and the charge
// put back, by the trapezoid over the charging samples.
void TDischargeFinder::Follow(const TSample& S, double I)
{
    if (!Has(I) || !Has(S.Volts))
        return;
    const double Charging = I < -StartAmperes ? -I : 0;
    if (AfterAny)
        ChargedAmpSeconds += (AfterAmperes + Charging) / 2 * (S.Seconds - AfterSeconds);
    AfterAny = true;
    AfterSeconds = S.Seconds;
    AfterAmperes = Charging;
    if (Charging > 0) {
        Rested = false;
    } else {
        if (!Rested)
            RestStart = S.Seconds;
        Rested = true;
        LastRest = S;
    }
}

TDischargeFinder TDischargeFinder::Next() const
{
    TDischargeFinder Finder;
    Finder.D.Number = D.Number + 1;
    Finder.Rested = Rested;
    Finder.RestStart = RestStart;
    Finder.LastRest = LastRest;
    Finder.FollowsAnother = true;
    Finder.ChargedBefore = ChargedAmpSeconds / 3600;
    Finder.TakenBefore = D.AtEnd.AmpSeconds / 3600;
    Finder.MaxCrossings = MaxCrossings;
    return Finder;
}

void TDischargeFinder::Begin(const TSample& S, double I)
{
    State = TState::Loaded;
    // Switched on half way since the last sample at rest.
    Origin = Rested ? (LastRest.Seconds + S.Seconds) / 2 : S.Seconds;
    const double Lead = S.Seconds - Origin;
    D.FirstVolts = S.Volts;
    D.FirstAmperes = I;
    D.StartLine = S.Line;
    if (Rested) {
        D.RestVolts = LastRest.Volts;
        D.RestSeconds = LastRest.Seconds - RestStart;
    }
    D.CounterAtStart = Rested && Has(LastRest.AmpHours) ? LastRest.AmpHours : S.AmpHours;
    D.StepNumber = S.StepNumber;
    LoadStep = S.StepNumber;
    if (FollowsAnother) {
        // A charge puts back a little more than a discharge took out; 95 %
        // allows for a counter's and an integration's errors.
        if (!(ChargedBefore > 0))
            D.NotFromFull = "it follows discharge " + std::to_string(D.Number - 1)
                          + " with no charge in between: it did not start from full";
        else if (ChargedBefore < 0.95 * TakenBefore)
            D.NotFromFull = "the charge before it put back " + FigureText(ChargedBefore, "Ah") + " of the "
                          + FigureText(TakenBefore, "Ah") + " discharge " + std::to_string(D.Number - 1)
                          + " took out: it did not start from full";
    }

    Now = TRunning{};
    Now.Seconds = Lead;
    Now.Volts = S.Volts;
    Now.Amperes = I;
    Now.AmpSeconds = I * Lead;
    Now.WattSeconds = S.Volts * I * Lead;
    Now.AmpSquares = I * I * Lead;
    Now.WattSquares = (S.Volts * I) * (S.Volts * I) * Lead;
    Now.Counter = S.AmpHours;
    Now.PeakCelsius = S.Celsius;
    Now.Line = S.Line;
    D.Crossings.push_back({Now, Now, S.Volts});
    LowestSeen = D.Crossings.back();
    Good = S;
    GoodAmperes = I;
    if (Lead < DipSeconds) {
        DipVolts = S.Volts;
        DipLine = S.Line;
    }
    Lowest = S.Volts;
    Resolution = std::max(std::fabs(S.Volts) * CrossingResolution, 1e-9);
    D.ByAmpHours.Add(Now.AmpSeconds / 3600, S.Volts);
    D.ByHours.Add(Now.Seconds / 3600, S.Volts);
    TailStart = Now;
    TailVolts = S.Volts;
    Prev = Now;
    PrevSeconds = S.Seconds;
    PrevCelsius = S.Celsius;
    LastLoadedAmperes = I;
}

void TDischargeFinder::End(const TRunning& At, TEndKind Kind, std::string Reason)
{
    State = TState::After;
    Rested = false;
    D.AtEnd = At;
    D.EndKind = Kind;
    D.EndReason = std::move(Reason);
    // The lows still in their runs: the discharge's end cuts the runs short.
    for (; FirstLow < Lows.size(); ++FirstLow)
        Settle(Lows[FirstLow].Crossing);
    Lows.clear();
    FirstLow = 0;
}

// A sample the discharge's end was decided on belongs to what follows it:
// the rest or charge after it, or the next discharge (HandOver).
void TDischargeFinder::Replay(const TSample& S)
{
    --D.Samples;
    Feed(std::span<const TSample>(&S, 1));
}

bool TDischargeFinder::IsOff(double I) const
{
    const double Mean = Prev.Seconds > 0 ? Prev.AmpSeconds / Prev.Seconds : LastLoadedAmperes;
    return I <= std::max(StartAmperes, OffFraction * Mean);
}

bool TDischargeFinder::IsCollapsed(double Volts) const
{
    return D.FirstVolts > 0 && Volts < CollapseFraction * D.FirstVolts;
}

void TDischargeFinder::CheckStep(double Step, std::uint64_t Line)
{
    if (UsualStep == 0) {
        FirstSteps.push_back({Step, Line});
        if (FirstSteps.size() >= UsualStepSamples)
            FinishSteps();
        return;
    }
    if (Step > GapFactor * UsualStep) {
        if (Gaps++ == 0) {
            FirstGap = Step;
            FirstGapLine = Line;
        }
    }
}

// A discharge shorter than the steps the usual one is judged by: judged by
// those it has.
void TDischargeFinder::FinishSteps()
{
    if (UsualStep != 0 || FirstSteps.empty())
        return;
    std::vector<double> Sorted;
    for (const auto& Each : FirstSteps)
        Sorted.push_back(Each.first);
    std::nth_element(Sorted.begin(), Sorted.begin() + Sorted.size() / 2, Sorted.end());
    UsualStep = std::max(Sorted[Sorted.size() / 2], 1e-9);
    const auto Kept = std::move(FirstSteps);
    FirstSteps.clear();
    for (const auto& Each : Kept)
        CheckStep(Each.first, Each.second);
}

// Now: Prev carried over Dt by the trapezoid, to S drawing I.
void TDischargeFinder::Integrate(const TSample& S, double I, double Dt, bool Ripple)
{
    Now.Seconds = Prev.Seconds + Dt;
    const double P0 = Prev.Volts * Prev.Amperes, P1 = S.Volts * I;
    Now.AmpSeconds = Prev.AmpSeconds + (Prev.Amperes + I) / 2 * Dt;
    Now.WattSeconds = Prev.WattSeconds + (P0 + P1) / 2 * Dt;
    Now.AmpSquares = Prev.AmpSquares + (Prev.Amperes * Prev.Amperes + I * I) / 2 * Dt;
    Now.WattSquares = Prev.WattSquares + (P0 * P0 + P1 * P1) / 2 * Dt;
    if (Has(S.Celsius) && Has(PrevCelsius)) {
        Now.CelsiusSeconds = Prev.CelsiusSeconds + (PrevCelsius + S.Celsius) / 2 * Dt;
        Now.SecondsWithCelsius = Prev.SecondsWithCelsius + Dt;
    }
    Now.PeakCelsius = Has(S.Celsius) && !(S.Celsius <= Prev.PeakCelsius) ? S.Celsius : Prev.PeakCelsius;
    Now.Counter = S.AmpHours;
    if (Ripple) {
        Now.StepSquares = Prev.StepSquares + (I - Prev.Amperes) * (I - Prev.Amperes);
        Now.Steps = Prev.Steps + 1;
    }
}

void TDischargeFinder::Step(const TSample& S, double I)
{
    if (Holding) {
        Holding = false;
        Judge(Held, HeldAmperes, &S, I);
        if (State != TState::Loaded) {
            // The protection is decided on S itself; any other end comes before it.
            if (D.EndKind != TEndKind::Protection)
                Replay(S);
            return;
        }
    }
    Take(S, I, TReading::Fresh);
}

// A reading held for being out of line with the last good one, judged by
// the one after it (none at the file's end).
void TDischargeFinder::Judge(const TSample& S, double I, const TSample* Next, double NextI)
{
    const bool Off = IsOff(I);
    const bool NextLoaded = Next && !IsOff(NextI);
    if (IsCollapsed(S.Volts)) {
        // The protection cuts the battery off and keeps it off.
        if (Next ? IsCollapsed(Next->Volts) : Off) {
            End(OffPending ? OffAt : Prev, TEndKind::Protection,
                "the voltage collapsed to " + VoltsText(S.Volts) + " on " + LineText(S.Line)
                    + " (the battery's protection cut it off)");
            return;
        }
        // Without a load its voltage is no voltage under load.
        if (Off) {
            Take(S, I, TReading::Good);
            return;
        }
    } else {
        const double Away = std::fabs(S.Volts - Good.Volts);
        const bool Bad = NextLoaded && std::fabs(Next->Volts - Good.Volts) <= AgreeShare * Away
                      && std::fabs(Next->Volts - S.Volts) > FarFraction * std::fabs(Good.Volts)
                      && std::fabs(I - GoodAmperes) <= SameCurrentShare * GoodAmperes;
        if (!Bad) {
            Take(S, I, TReading::Good);
            return;
        }
    }
    if (BadReadings++ < NamedBadReadings)
        NamedBad.push_back(VoltsText(S.Volts) + " on " + LineText(S.Line));
    TSample Between = S;
    Between.Volts = Good.Volts;
    if (NextLoaded && Next->Seconds > Good.Seconds)
        Between.Volts = Lerp(Good.Volts, Next->Volts, (S.Seconds - Good.Seconds) / (Next->Seconds - Good.Seconds));
    Take(Between, I, TReading::Bad);
}

void TDischargeFinder::Take(const TSample& S, double I, TReading Reading)
{
    const double Dt = S.Seconds - PrevSeconds;
    const bool Off = IsOff(I);
    // A cycler's next step with the load still on (a lower current, a
    // constant voltage) is another discharge, which begins with this sample.
    if (Reading == TReading::Fresh && LoadStep >= 0 && S.StepNumber >= 0 && S.StepNumber != LoadStep && !OffPending
        && !Off) {
        End(Prev, TEndKind::StepChanged,
            "step " + std::to_string(LoadStep) + " ended on " + LineText(Prev.Line) + ", the load still on");
        --D.Samples;
        HandOver = true;
        return;
    }
    if (Reading == TReading::Fresh
        && (IsCollapsed(S.Volts)
            || (!Off && S.Seconds - Origin >= DipSeconds
                && std::fabs(S.Volts - Good.Volts) > FarFraction * std::fabs(Good.Volts)))) {
        Holding = true;
        Held = S;
        HeldAmperes = I;
        return;
    }
    // The load back on after samples without it: the voltage before it was
    // no voltage under load.
    const bool Resumed = !Off && OffPending;
    if (Off) {
        if (!OffPending) {
            // Switched off half way since the last sample under load.
            OffPending = true;
            OffCount = 0;
            OffLine = S.Line;
            OffAt = Prev;
            const double Half = Dt / 2, P = Prev.Volts * Prev.Amperes;
            OffAt.Seconds += Half;
            OffAt.AmpSeconds += Prev.Amperes * Half;
            OffAt.WattSeconds += P * Half;
            OffAt.AmpSquares += Prev.Amperes * Prev.Amperes * Half;
            OffAt.WattSquares += P * P * Half;
        }
        OffLastLine = S.Line;
        // A charge ends the discharge at once: what it puts back is no part
        // of the test, and a discharge resumed after it is another one.
        if (I < -StartAmperes) {
            End(OffAt, TEndKind::Charge, "a charge began on " + LineText(S.Line));
            Follow(S, I);
            return;
        }
        if (++OffCount >= OffSamples && S.Seconds - Origin - OffAt.Seconds > LongestPause) {
            End(OffAt, TEndKind::LoadStopped, "the load stopped on " + LineText(OffLine));
            Follow(S, I);
            return;
        }
    } else if (OffPending) {
        OffPending = false;
        // Off for samples enough to be the end, back at another current: another load.
        if (OffCount >= OffSamples && std::fabs(I - LastLoadedAmperes) > SameCurrentShare * LastLoadedAmperes) {
            End(OffAt, TEndKind::LoadStopped, "the load stopped on " + LineText(OffLine));
            Replay(S);
            return;
        }
        // Switched on again half way since the last sample without it.
        const double Pause = (PrevSeconds + S.Seconds) / 2 - Origin - OffAt.Seconds;
        Now.PausedSeconds += Pause;
        if (Pauses++ == 0) {
            FirstPause = Pause;
            FirstPauseLine = OffLine;
            FirstPauseLastLine = OffLastLine;
        }
    }

    Integrate(S, I, Dt, !Off && !Resumed);
    Now.Volts = S.Volts;
    Now.Amperes = I;
    Now.Line = S.Line;
    // Only the steps under load: the log's pace at rest after the load is its own affair.
    if (!Off) {
        CheckStep(Dt, S.Line);
        LastLoadedAmperes = I;
        if (Reading != TReading::Bad)
            UnderLoad(S, I, Resumed);
    }
    Prev = Now;
    PrevSeconds = S.Seconds;
    PrevCelsius = S.Celsius;
}

// A good reading under load, Now its sums.
void TDischargeFinder::UnderLoad(const TSample& S, double I, bool Resumed)
{
    Good = S;
    GoodAmperes = I;
    if (Now.Seconds < DipSeconds) {
        if (!Has(DipVolts) || S.Volts < DipVolts) {
            DipVolts = S.Volts;
            DipLine = S.Line;
        }
        // Nothing is kept but the start yet: it is held at the highest.
        if (S.Volts > D.FirstVolts) {
            D.FirstVolts = S.Volts;
            D.Crossings.front().Held = S.Volts;
            LowestSeen = D.Crossings.front();
            Lowest = S.Volts;
        }
    } else {
        // A new lowest would be reached between this sample and the one
        // before, or here, when the one before had no load.
        Offer(Resumed, S.Volts, S.Seconds);
    }
    if (std::fabs(S.Volts - TailVolts) > TailBand * std::fabs(TailVolts)) {
        TailStart = Now;
        TailVolts = S.Volts;
    }
    D.ByAmpHours.Add(Now.AmpSeconds / 3600, S.Volts);
    D.ByHours.Add(Now.Seconds / 3600, S.Volts);
}

// Each good reading under load raises the lows before it to its voltage,
// and starts a run of its own unless one of them, raised, is as low and
// earlier: its run ends no later, so it holds no higher.
void TDischargeFinder::Offer(bool Resumed, double Volts, double Seconds)
{
    ++GoodReadings;
    std::size_t K = Lows.size();
    while (K > FirstLow && Lows[K - 1].Crossing.Held <= Volts)
        --K;
    if (K < Lows.size()) {
        Lows[K].Crossing.Held = Volts;
        Lows.erase(Lows.begin() + static_cast<std::ptrdiff_t>(K) + 1, Lows.end());
    } else {
        Lows.push_back({{Resumed ? Now : Prev, Now, Volts}, GoodReadings, Seconds});
    }
    while (FirstLow < Lows.size()
           && ((GoodReadings - Lows[FirstLow].Index + 1 >= HoldSamples && Seconds - Lows[FirstLow].Seconds >= HoldSeconds)
               || Lows.size() - FirstLow > MostLowsHeld))
        Settle(Lows[FirstLow++].Crossing);
    // Those settled leave room at the front, given back now and then.
    if (FirstLow == Lows.size()) {
        Lows.clear();
        FirstLow = 0;
    } else if (FirstLow >= MostLowsHeld) {
        Lows.erase(Lows.begin(), Lows.begin() + static_cast<std::ptrdiff_t>(FirstLow));
        FirstLow = 0;
    }
}

// A low whose run is over: the level it held is known.
void TDischargeFinder::Settle(const TCrossing& C)
{
    if (C.Held < LowestSeen.Held) {
        LowestSeen = C;
        if (C.Held <= Lowest - Resolution)
            Record();
    }
}

void TDischargeFinder::Record()
{
    if (D.Crossings.size() >= MaxCrossings) {
        // Thinned to every other low, at twice the resolution: a voltage
        // falling by more than its own first value in small steps.
        std::vector<TCrossing> Kept;
        for (std::size_t I = 0; I < D.Crossings.size(); I += 2)
            Kept.push_back(D.Crossings[I]);
        D.Crossings = std::move(Kept);
        Resolution *= 2;
    }
    D.Crossings.push_back(LowestSeen);
    Lowest = LowestSeen.Held;
}

TDischarge TDischargeFinder::Finish()
{
    if (State == TState::Before) {
        if (D.Samples == 0)
            D.Refusal = "the file holds no samples";
        else if (D.Samples == Unusable)
            D.Refusal = "no row holds both a voltage and a current (or a power)";
        else if (D.Samples == 1)
            D.Refusal = "the file holds one sample; a discharge needs two at least";
        else
            D.Refusal = "the current never rises above " + QuantityText(StartAmperes, 2)
                      + " A: the file holds no discharge";
        return std::move(D);
    }
    if (State == TState::Loaded && Holding) {
        Holding = false;
        Judge(Held, HeldAmperes, nullptr, 0);
    }
    if (State == TState::Loaded) {
        if (OffPending)
            End(OffAt, TEndKind::LoadStopped, "the load stopped on " + LineText(OffLine));
        else
            End(Prev, TEndKind::FileEnded, "the file ends on " + LineText(Prev.Line) + " under load");
    }
    // The lowest voltage itself, when it lay within the resolution of the last kept.
    if (LowestSeen.Held < D.Crossings.back().Held)
        D.Crossings.push_back(LowestSeen);
    D.EndVolts = D.Crossings.back().Held;
    FinishSteps();

    const TRunning& E = D.AtEnd;
    if (D.Samples - Unusable < 2) {
        D.Refusal = "the file holds one sample; a discharge needs two at least";
        return std::move(D);
    }
    if (!(E.Seconds > 0)) {
        D.Refusal = "the discharge on " + LineText(D.StartLine) + " lasts no time";
        return std::move(D);
    }
    // Under a discharge the voltage falls; under a charge it rises.
    if (D.Crossings.size() == 1 && E.Volts > D.FirstVolts * 1.01) {
        D.Refusal = "the voltage rises while the current flows, from " + VoltsText(D.FirstVolts) + " on "
                  + LineText(D.StartLine) + " to " + VoltsText(E.Volts) + " on " + LineText(E.Line)
                  + ": this is a charge, not a discharge";
        return std::move(D);
    }

    if (Unusable > 0)
        D.Notes.push_back(std::to_string(Unusable) + (Unusable == 1 ? " row has" : " rows have")
                          + " no voltage or no current, the first on " + LineText(FirstUnusable)
                          + "; the discharge is read over them");
    if (Gaps > 0)
        D.Notes.push_back("the time jumps by " + DurationText(FirstGap) + " before " + LineText(FirstGapLine)
                          + " (the usual step is " + DurationText(UsualStep) + ")"
                          + (Gaps > 1 ? "; " + std::to_string(Gaps) + " such gaps in all" : std::string())
                          + "; the trapezoid bridges them");
    if (BadReadings > 0) {
        std::string Named;
        for (std::size_t K = 0; K < NamedBad.size(); ++K)
            Named += (K == 0 ? "" : K + 1 == NamedBad.size() && BadReadings == NamedBad.size() ? " and " : ", ") + NamedBad[K];
        if (BadReadings > NamedBad.size())
            Named += " and " + std::to_string(BadReadings - NamedBad.size()) + " more";
        D.Notes.push_back(BadReadings == 1 ? "1 reading far from its neighbours was skipped: " + Named
                                           : std::to_string(BadReadings) + " readings far from their neighbours were skipped: "
                                                 + Named);
    }
    if (Pauses > 0)
        D.Notes.push_back("the load paused " + std::to_string(Pauses) + (Pauses == 1 ? " time, for " : " times, the first for ")
                          + DurationText(FirstPause) + " on "
                          + (FirstPauseLine == FirstPauseLastLine
                                 ? LineText(FirstPauseLine)
                                 : "lines " + std::to_string(FirstPauseLine) + " to " + std::to_string(FirstPauseLastLine))
                          + ": read as part of the test, not as its end");
    if (Has(DipVolts) && DipVolts < D.EndVolts)
        D.Notes.push_back("the voltage dipped to " + VoltsText(DipVolts) + " on " + LineText(DipLine)
                          + " as the load came on, below the " + VoltsText(D.EndVolts) + " it ends at; the first "
                          + DurationText(DipSeconds) + " under load are not taken for its end");
    if (E.Seconds - TailStart.Seconds >= 0.02 * E.Seconds && TailStart.Amperes > 0
        && LastLoadedAmperes < (1 - TailCurrentFall) * TailStart.Amperes && D.Crossings.size() > 1)
        D.Notes.push_back("the last " + DurationText(E.Seconds - TailStart.Seconds) + " hold the voltage at about "
                          + VoltsText(TailVolts) + " while the current falls from " + AmperesText(TailStart.Amperes) + " to "
                          + AmperesText(LastLoadedAmperes) + ": a constant-voltage tail, left out where the voltage "
                          + "first reaches the end voltage");
    return std::move(D);
}

TCutDischarge CutDischarge(const TDischarge& D, double Volts)
{
    TCutDischarge Cut;
    Cut.Volts = Volts;
    if (D.Crossings.empty() || !D.Refusal.empty()) {
        Cut.Problem = D.Refusal.empty() ? "no discharge" : D.Refusal;
        return Cut;
    }
    if (Volts >= D.Crossings.front().Held) {
        Cut.Problem = "its voltage under load starts at " + VoltsText(D.FirstVolts) + ", at or below "
                    + VoltsText(Volts);
        return Cut;
    }
    const auto Reached = std::find_if(D.Crossings.begin(), D.Crossings.end(),
                                      [&](const TCrossing& C) { return C.Held <= Volts; });
    if (Reached == D.Crossings.end()) {
        Cut.Problem = "it never reaches " + VoltsText(Volts) + ": its lowest voltage under load is "
                    + VoltsText(D.EndVolts);
        return Cut;
    }
    const TRunning& B = Reached->Before;
    const TRunning& A = Reached->At;
    const double F = B.Volts > Volts && B.Volts > A.Volts ? (B.Volts - Volts) / (B.Volts - A.Volts) : 0;
    const double Dt = (A.Seconds - B.Seconds) * F;
    const double I = Lerp(B.Amperes, A.Amperes, F);
    const double Pb = B.Volts * B.Amperes, P = Volts * I;
    TRunning C;
    C.Seconds = B.Seconds + Dt;
    C.AmpSeconds = B.AmpSeconds + (B.Amperes + I) / 2 * Dt;
    C.WattSeconds = B.WattSeconds + (Pb + P) / 2 * Dt;
    C.AmpSquares = B.AmpSquares + (B.Amperes * B.Amperes + I * I) / 2 * Dt;
    C.WattSquares = B.WattSquares + (Pb * Pb + P * P) / 2 * Dt;
    C.CelsiusSeconds = Lerp(B.CelsiusSeconds, A.CelsiusSeconds, F);
    C.SecondsWithCelsius = Lerp(B.SecondsWithCelsius, A.SecondsWithCelsius, F);
    C.Counter = Lerp(B.Counter, A.Counter, F);
    C.StepSquares = A.StepSquares;
    C.Steps = A.Steps;
    C.PausedSeconds = B.PausedSeconds;
    if (!(C.Seconds > 0)) {
        Cut.Problem = "it reaches " + VoltsText(Volts) + " as the load comes on";
        return Cut;
    }
    if (!(C.AmpSeconds > 0)) {
        Cut.Problem = "it reaches " + VoltsText(Volts) + " before any charge is drawn";
        return Cut;
    }

    Cut.Line = A.Line;
    Cut.Hours = C.Seconds / 3600;
    Cut.AmpHours = C.AmpSeconds / 3600;
    Cut.WattHours = C.WattSeconds / 3600;
    Cut.Amperes = C.AmpSeconds / C.Seconds;
    // Over the time under load: a pause is no change in the load. The
    // trapezoid's ramps into and out of a pause, half way between samples,
    // hold the load's charge and squares for as long as it was on.
    const double Loaded = C.Seconds - C.PausedSeconds;
    const auto Spread = [&](double Squares, double Sum) {
        const double Mean = Loaded > 0 ? Sum / Loaded : 0;
        return Mean > 0 ? std::sqrt(std::max(0.0, Squares / Loaded - Mean * Mean)) / Mean * 100 : 0;
    };
    Cut.CurrentSpread = Spread(C.AmpSquares, C.AmpSeconds);
    Cut.PowerSpread = Spread(C.WattSquares, C.WattSeconds);
    Cut.Ripple = C.Steps > 0 && Cut.Amperes > 0 ? std::sqrt(C.StepSquares / C.Steps / 2) / Cut.Amperes * 100 : 0;
    Cut.CurrentRise = D.FirstAmperes > 0 ? (I / D.FirstAmperes - 1) * 100 : 0;
    Cut.Kind = Cut.CurrentSpread < 2 ? TTestKind::ConstantCurrent
             : Cut.PowerSpread < 2   ? TTestKind::ConstantPower
                                     : TTestKind::Varying;
    if (C.SecondsWithCelsius > 0)
        Cut.Celsius = C.CelsiusSeconds / C.SecondsWithCelsius;
    Cut.PeakCelsius = A.PeakCelsius;
    if (Has(C.Counter) && Has(D.CounterAtStart) && Cut.AmpHours > 0) {
        const double Counted = std::fabs(C.Counter - D.CounterAtStart);
        Cut.CounterDifference = (Counted / Cut.AmpHours - 1) * 100;
    }
    return Cut;
}

} // namespace Voltmere
