#include "Common/Profiles/LoggedProfile.h"

#include "Common/Logs/SampleReader.h"
#include "Common/Text/Quantity.h"
#include "Common/Text/Sentences.h"
#include "Platform/Characters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Voltmere {

namespace {

// A gap this long, and this many times the mean interval, is worth a word:
// the current before it is taken to hold through it.
constexpr double NotableGapSeconds = 60;
constexpr double NotableGapTimes = 10;

std::string LineText(std::uint64_t Line)
{
    return "line " + std::to_string(Line);
}

} // namespace

std::string ReadDischargeSign(std::string_view Name, std::string_view Text, TDischargeSign& Sign)
{
    const std::string Word = AsciiLowered(Trimmed(Text, CellSpaces));
    if (Word.empty() || Word == "file")
        Sign = TDischargeSign::FromFile;
    else if (Word == "positive")
        Sign = TDischargeSign::Positive;
    else if (Word == "negative")
        Sign = TDischargeSign::Negative;
    else
        return std::string(Name) + " " + QuotedText(Trimmed(Text, CellSpaces))
             + " is not a direction: discharge is 'positive' or 'negative' current";
    return {};
}

TProfileSampler::TProfileSampler(std::size_t Limit, TDischargeSign Sign) : Given(Sign), StepLimit(Limit)
{
    for (TProfileBuilder& Builder : Builders)
        Builder = TProfileBuilder(TProfileUnit::Amperes, Limit);
}

bool TProfileSampler::Choose(const TLogLayout& Layout)
{
    const auto NameOf = [&](TQuantity Q) { return Layout.Columns[static_cast<std::size_t>(Layout.ColumnOf(Q))].Name; };
    if (Layout.HasColumn(TQuantity::Load)) {
        Source = TSource::Loads;
        ColumnName = NameOf(TQuantity::Load);
    } else if (Layout.HasColumn(TQuantity::Current)) {
        Source = Layout.HasColumn(TQuantity::Charger) ? TSource::WithCharger : TSource::Current;
        ColumnName = NameOf(TQuantity::Current);
        NamedDrawn = Layout.Columns[static_cast<std::size_t>(Layout.ColumnOf(TQuantity::Current))].DrawnPositive;
    } else if (Layout.HasColumn(TQuantity::Power)) {
        Source = Layout.HasColumn(TQuantity::Voltage) ? TSource::PowerAtVolts : TSource::Power;
        ColumnName = NameOf(TQuantity::Power);
    } else {
        Source = TSource::None;
    }
    if (Layout.HasColumn(TQuantity::Step))
        StateColumn = NameOf(TQuantity::Step);
    if (Source == TSource::Power)
        for (TProfileBuilder& Builder : Builders)
            Builder = TProfileBuilder(TProfileUnit::Watts, StepLimit);
    // One way only where it is known before the first row.
    if (Given != TDischargeSign::FromFile) {
        BothWays = false;
        FixedWay = Given == TDischargeSign::Positive ? 0 : 1;
    } else if (Source == TSource::Loads || NamedDrawn) {
        BothWays = false;
        FixedWay = 0;
    }
    return Source != TSource::None;
}

void TProfileSampler::Problem(std::string Text)
{
    ++ProblemCount;
    if (Problems.size() < TSampleReader::MaxProblems)
        Problems.push_back(std::move(Text));
}

double TProfileSampler::LoadOf(int Way) const
{
    if (Source == TSource::Loads)
        return PendingValue;
    const double Battery = PendingStated || Way == 0 ? PendingValue : -PendingValue;
    return Source == TSource::WithCharger ? Battery + PendingCharger : Battery;
}

void TProfileSampler::Hold(double Seconds)
{
    if (!PendingStated && Source != TSource::Loads) {
        if (PendingValue > 0)
            PositiveSum += PendingValue * Seconds;
        else
            NegativeSum -= PendingValue * Seconds;
    }
    for (int Way = 0; Way < 2; ++Way) {
        if (!BothWays && Way != FixedWay)
            continue;
        double Load = LoadOf(Way);
        // The loads draw; a sum of currents below zero is a measuring
        // error, taken as no load and said.
        if (Load < 0 && (Source == TSource::Loads || Source == TSource::WithCharger)) {
            ++BelowZero[Way];
            Lowest[Way] = std::min(Lowest[Way], Load);
            Load = 0;
        }
        Builders[Way].Add(Seconds, Load);
    }
}

void TProfileSampler::Feed(std::span<const TSample> Samples, const TLogLayout* Layout)
{
    if (Samples.empty() || Layout == nullptr)
        return;
    if (Source == TSource::Unknown)
        Choose(*Layout);
    if (Source == TSource::None)
        return;
    for (const TSample& S : Samples) {
        double Value = NoValue;
        switch (Source) {
        case TSource::Current:
        case TSource::WithCharger:
            Value = S.Amperes;
            break;
        case TSource::Loads:
            Value = S.LoadAmperes;
            break;
        case TSource::PowerAtVolts:
            if (Has(S.Watts) && !(S.Volts > 0)) {
                Problem(LineText(S.Line) + ": the voltage " + (Has(S.Volts) ? "'" + VoltsText(S.Volts) + "'" : "is empty and")
                        + " cannot turn the power into a current");
                continue;
            }
            Value = S.Watts / S.Volts;
            break;
        default:
            Value = S.Watts;
        }
        const bool Amperes = Source != TSource::Power && Source != TSource::PowerAtVolts;
        const std::string What = Source == TSource::Loads ? "loads' current" : Amperes ? "current" : "power";
        if (!Has(Value)) {
            Problem(LineText(S.Line) + ": the " + What + " is empty; the one before holds on");
            continue;
        }
        if (Source == TSource::WithCharger && !Has(S.ChargerAmperes)) {
            Problem(LineText(S.Line) + ": the charger's current is empty; the load before holds on");
            continue;
        }
        const bool Watts = Source == TSource::Power;
        const double Most = Watts ? MostWatts : MostAmperes;
        const double Charger = Source == TSource::WithCharger ? S.ChargerAmperes : 0;
        if (!(std::fabs(Value) <= Most) || !(std::fabs(Charger) <= Most)) {
            const bool Own = !(std::fabs(Value) <= Most);
            Problem(LineText(S.Line) + ": the " + (Own ? What : std::string("charger's current")) + " '"
                    + QuantityText(Own ? Value : Charger, 3) + "' is out of range: a load is from -"
                    + QuantityText(Most, 0) + " to " + QuantityText(Most, 0) + (Watts ? " W" : " A"));
            continue;
        }
        for (TProfileBuilder& Builder : Builders)
            Builder.CountSample();
        if (Pending) {
            const double Interval = S.Seconds - PendingSeconds;
            if (Interval > 0) {
                Hold(Interval);
                LastInterval = Interval;
                ++Intervals;
                if (Interval > Longest) {
                    Longest = Interval;
                    LongestLine = PendingLine;
                }
            }
        }
        Pending = true;
        PendingSeconds = S.Seconds;
        PendingValue = Value;
        PendingCharger = Charger;
        PendingStated = S.Step == TStep::Charge || S.Step == TStep::Discharge;
        AnyStated = AnyStated || PendingStated;
        PendingLine = S.Line;
    }
}

namespace {

// Below this share of the other, a sign's charge is a logger's noise: the
// log has one sign.
constexpr double OneSignShare = 0.01;
// Over a day or more, charge and discharge this close leave the direction
// in doubt: a battery's own losses part them by more.
constexpr double BalanceMargin = 0.01;
constexpr double DaySeconds = 86400;

// A small share of a whole, never "0 %" for a share there is.
std::string ShareOf(double Share)
{
    return Share < 0.0001 ? std::string("less than 0.01 %") : PercentText(100 * Share, 2);
}

const char* AskDirection = "; say which sign is discharge with --discharge positive or --discharge negative";

} // namespace

// Which way the profile is read (0: discharge positive), the sentence that
// says why, or a refusal in Read.
std::string TProfileSampler::Decide(TProfileRead& Read, int& Way) const
{
    const bool Watts = Source == TSource::Power;
    const std::string Kind = Source == TSource::Power || Source == TSource::PowerAtVolts ? "power" : "current";
    const std::string Unit = Watts ? " Wh" : " Ah";
    const auto Amount = [&](double Sum) { return FigureText(Sum / 3600) + Unit; };
    const auto Taken = [&](int W, const std::string& Why) {
        Way = W;
        return "Discharge is " + std::string(W == 0 ? "positive " : "negative ") + Kind + " (" + Why + ").";
    };
    if (Source == TSource::Loads) {
        Way = 0;
        return "The load is the loads' own current, the column " + QuotedText(ColumnName) + ".";
    }
    if (Given != TDischargeSign::FromFile)
        return Taken(FixedWay, "as given");
    if (NamedDrawn)
        return Taken(0, "the column " + QuotedText(ColumnName) + " is named for what is drawn");
    const double Big = std::max(PositiveSum, NegativeSum), Small = std::min(PositiveSum, NegativeSum);
    const int BigWay = PositiveSum >= NegativeSum ? 0 : 1;
    if (Big == 0) {
        Way = 0;
        if (AnyStated)
            return "Charge and discharge are as the state column " + QuotedText(StateColumn) + " gives each row.";
        return "The log's " + Kind + " is zero throughout.";
    }
    if (Small <= OneSignShare * Big)
        return Taken(BigWay, Small == 0 ? "the only sign in the log"
                                        : "the log's " + Kind + " is " + (BigWay == 0 ? "positive" : "negative")
                                              + " but for " + ShareOf(Small / Big) + " of its charge");
    const double Period = Read.Profile.PeriodSeconds;
    const std::string Both = "the " + Kind + " runs both ways, " + Amount(PositiveSum) + " positive and "
                           + Amount(NegativeSum) + " negative over " + DurationText(Period);
    if (Period < DaySeconds) {
        Read.Refusal = "the direction of the " + Kind + " cannot be told from the file: " + Both
                     + ", and a log shorter than a day need not balance what charges and what draws" + AskDirection;
        return {};
    }
    if (Big <= Small * (1 + BalanceMargin)) {
        Read.Refusal = "the direction of the " + Kind + " cannot be told from the file: " + Both
                     + ", within 1 % of each other" + AskDirection;
        return {};
    }
    // Over days a battery cannot give more than it is charged with.
    return Taken(1 - BigWay, "the balance over the whole log: " + Amount(Big) + " charged, " + Amount(Small) + " drawn");
}

void TProfileSampler::Finish(TProfileRead& Read)
{
    for (std::string& P : Problems)
        if (Read.Problems.size() < TSampleReader::MaxProblems)
            Read.Problems.push_back(std::move(P));
    Read.ProblemCount += ProblemCount;
    if (Source == TSource::None) {
        Read.Refusal = "the file has no current and no power column: a load profile is a time and a current "
                       "(A, mA) or a power (W)";
        return;
    }
    Read.Quantity = Source == TSource::Current        ? "current"
                  : Source == TSource::Loads        ? "loads' current"
                  : Source == TSource::WithCharger  ? "battery's discharge and the charger's current added, sample by sample"
                  : Source == TSource::PowerAtVolts ? "power at the logged voltage"
                                                    : "power";
    if (!Pending) {
        Read.Refusal = "no row holds a load";
        return;
    }
    if (Intervals == 0) {
        Read.Refusal = "a load profile needs two samples at different times at least";
        return;
    }
    // The last sample holds for the interval before it, or to the end of
    // its day where that would run past it: a day logged each second from
    // 00:00:00 to 23:59:59 and a day written as a few changes of load
    // ending at 23:59:59 are both one day.
    double Held = LastInterval;
    const double Days = std::ceil(PendingSeconds / 86400);
    if (Days * 86400 < PendingSeconds + Held)
        Held = Days * 86400 - PendingSeconds;
    Hold(Held);
    TProfile Ways[2];
    for (int W = 0; W < 2; ++W)
        if (BothWays || W == FixedWay)
            Ways[W] = Builders[W].Finish();
    Read.Profile = std::move(Ways[BothWays ? 0 : FixedWay]);
    const double Period = Read.Profile.PeriodSeconds;
    if (!(Period <= MostProfileSeconds)) {
        Read.Refusal = "the profile spans " + DurationText(Period) + "; a profile spans 366 days at most";
        Read.Profile = TProfile{};
        return;
    }
    int Way = FixedWay;
    Read.Direction = Decide(Read, Way);
    if (!Read.Refusal.empty()) {
        Read.Profile = TProfile{};
        return;
    }
    if (BothWays && Way == 1)
        Read.Profile = std::move(Ways[1]);
    // Against the mean of the other intervals: one gap of an hour in a log
    // of seconds is notable, the hours between a few changes of load are not.
    const double Others = (Period - Longest) / static_cast<double>(Intervals);
    if (Longest >= NotableGapSeconds && Longest >= NotableGapTimes * Others)
        Read.Notes.push_back("the longest gap between samples is " + DurationText(Longest) + ", after line "
                             + std::to_string(LongestLine) + "; the load before it is taken to hold through it");
    if (Source == TSource::WithCharger)
        Read.Notes.push_back("the load is the battery's discharge and the charger's current added, sample by "
                             "sample, so the loads that ran while it charged are counted");
    if (BelowZero[Way] > 0)
        Read.Notes.push_back(std::to_string(BelowZero[Way]) + (BelowZero[Way] == 1 ? " sample's" : " samples'")
                             + " load comes out below zero (down to " + AmperesText(Lowest[Way])
                             + "): taken as no load");
    for (std::string& Note : ProfileNotes(Read.Profile))
        Read.Notes.push_back(std::move(Note));
}

namespace {

void Conclude(TSampleReader& Reader, TProfileSampler& Sampler, TProfileRead& Read)
{
    // The rest first: a short file's layout is found only now.
    const std::span<const TSample> Rest = Reader.Finish();
    Sampler.Feed(Rest, Reader.Layout());
    Read.FirstClock = Reader.FirstClockSeconds();
    Read.Sign = Sampler.Sign();
    Read.Problems = Reader.Problems();
    Read.ProblemCount = Reader.ProblemCount();
    Read.DataRows = Reader.DataRows();
    Read.LastLineCut = Reader.LastLineCut();
    if (const TLogLayout* Layout = Reader.Layout()) {
        Read.Layout = Layout->Summary;
        Read.LayoutDescription = Layout->Description;
    }
    if (!Read.Refusal.empty())
        return;
    if (Reader.Refused()) {
        Read.Refusal = Reader.Refusal();
        return;
    }
    Sampler.Finish(Read);
    // A file most of whose rows do not read is said as such, before what
    // the few that did read lack.
    if (Read.ProblemCount > 0
        && static_cast<double>(Read.ProblemCount) > MostRowsUnread * static_cast<double>(Read.DataRows)) {
        Read.Refusal = "most rows cannot be read (" + std::to_string(Read.ProblemCount) + " of "
                     + std::to_string(Read.DataRows) + "), the first: " + Read.Problems.front();
        Read.Profile = TProfile{};
    }
}

} // namespace

TProfileRead ReadProfile(const TReadBytes& Read, const std::vector<TColumn>& Columns, const TReadProgress& Progress,
                         TDischargeSign Sign)
{
    TProfileRead Profile;
    TSampleReader Reader(Columns, false, true);
    TProfileSampler Sampler(TProfileBuilder::MaxSteps, Sign);
    const TPiecesRead Pieces = ReadInPieces(
        Read,
        [&](std::string_view Piece) {
            // The samples first: the piece that completes the head is the
            // one that makes the layout known.
            const std::span<const TSample> Samples = Reader.Feed(Piece);
            Sampler.Feed(Samples, Reader.Layout());
            return !Reader.Refused();
        },
        Progress);
    Profile.Bytes = Pieces.Bytes;
    Profile.Refusal = Pieces.Refusal();
    Conclude(Reader, Sampler, Profile);
    return Profile;
}

TProfileRead ReadProfileFile(const std::string& Path, const std::vector<TColumn>& Columns,
                             const TReadProgress& Progress, TDischargeSign Sign)
{
    TFileChunks File(Path);
    if (!File.Opened()) {
        TProfileRead Read;
        Read.Refusal = File.Refusal();
        return Read;
    }
    return ReadProfile(File.Bytes(), Columns, Progress, Sign);
}

TProfileRead ReadProfileText(std::string_view Text, const std::vector<TColumn>& Columns, std::size_t StepLimit,
                             TDischargeSign Sign)
{
    TProfileRead Read;
    TSampleReader Reader(Columns, false, true);
    TProfileSampler Sampler(StepLimit, Sign);
    const std::span<const TSample> Samples = Reader.Feed(Text);
    Sampler.Feed(Samples, Reader.Layout());
    Read.Bytes = Text.size();
    Conclude(Reader, Sampler, Read);
    return Read;
}

} // namespace Voltmere
