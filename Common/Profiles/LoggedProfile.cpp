#include "Common/Profiles/LoggedProfile.h"

#include "Common/Logs/SampleReader.h"
#include "Common/Text/Quantity.h"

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

TProfileSampler::TProfileSampler(std::size_t Limit) : Builder(TProfileUnit::Amperes, Limit), StepLimit(Limit) {}

bool TProfileSampler::Choose(const TLogLayout& Layout)
{
    if (Layout.HasColumn(TQuantity::Current))
        Source = TSource::Current;
    else if (Layout.HasColumn(TQuantity::Power))
        Source = Layout.HasColumn(TQuantity::Voltage) ? TSource::PowerAtVolts : TSource::Power;
    else
        Source = TSource::None;
    if (Source == TSource::Power)
        Builder = TProfileBuilder(TProfileUnit::Watts, StepLimit);
    return Source != TSource::None;
}

void TProfileSampler::Problem(std::string Text)
{
    ++ProblemCount;
    if (Problems.size() < TSampleReader::MaxProblems)
        Problems.push_back(std::move(Text));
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
            Value = S.Amperes;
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
        if (!Has(Value)) {
            Problem(LineText(S.Line) + ": the " + (Source == TSource::Current ? "current" : "power")
                    + " is empty; the one before holds on");
            continue;
        }
        const bool Watts = Source == TSource::Power;
        const double Most = Watts ? MostWatts : MostAmperes;
        if (!(std::fabs(Value) <= Most)) {
            Problem(LineText(S.Line) + ": the " + (Source == TSource::Current ? "current" : "power") + " '"
                    + QuantityText(Value, 3) + "' is out of range: a load is from -" + QuantityText(Most, 0)
                    + " to " + QuantityText(Most, 0) + (Watts ? " W" : " A"));
            continue;
        }
        Builder.CountSample();
        if (Pending) {
            const double Interval = S.Seconds - PendingSeconds;
            if (Interval > 0) {
                Builder.Add(Interval, PendingValue);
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
        PendingLine = S.Line;
    }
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
    double Hold = LastInterval;
    const double Days = std::ceil(PendingSeconds / 86400);
    if (Days * 86400 < PendingSeconds + Hold)
        Hold = Days * 86400 - PendingSeconds;
    Builder.Add(Hold, PendingValue);
    Read.Profile = Builder.Finish();
    const double Period = Read.Profile.PeriodSeconds;
    if (!(Period <= MostProfileSeconds)) {
        Read.Refusal = "the profile spans " + DurationText(Period) + "; a profile spans 366 days at most";
        Read.Profile = TProfile{};
        return;
    }
    // Against the mean of the other intervals: one gap of an hour in a log
    // of seconds is notable, the hours between a few changes of load are not.
    const double Others = (Period - Longest) / static_cast<double>(Intervals);
    if (Longest >= NotableGapSeconds && Longest >= NotableGapTimes * Others)
        Read.Notes.push_back("the longest gap between samples is " + DurationText(Longest) + ", after line "
                             + std::to_string(LongestLine) + "; the load before it is taken to hold through it");
    for (std::string& Note : ProfileNotes(Read.Profile))
        Read.Notes.push_back(std::move(Note));
}

namespace {

void Conclude(TSampleReader& Reader, TProfileSampler& Sampler, TProfileRead& Read)
{
    // The rest first: a short file's layout is found only now.
    const std::span<const TSample> Rest = Reader.Finish();
    Sampler.Feed(Rest, Reader.Layout());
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

TProfileRead ReadProfile(const TReadBytes& Read, const std::vector<TColumn>& Columns, const TReadProgress& Progress)
{
    TProfileRead Profile;
    TSampleReader Reader(Columns);
    TProfileSampler Sampler;
    const TPiecesRead Pieces = ReadInPieces(
        Read,
        [&](std::string_view Piece) {
            Sampler.Feed(Reader.Feed(Piece), Reader.Layout());
            return !Reader.Refused();
        },
        Progress);
    Profile.Bytes = Pieces.Bytes;
    Profile.Refusal = Pieces.Refusal();
    Conclude(Reader, Sampler, Profile);
    return Profile;
}

TProfileRead ReadProfileFile(const std::string& Path, const std::vector<TColumn>& Columns,
                             const TReadProgress& Progress)
{
    TFileChunks File(Path);
    if (!File.Opened()) {
        TProfileRead Read;
        Read.Refusal = File.Refusal();
        return Read;
    }
    return ReadProfile(File.Bytes(), Columns, Progress);
}

TProfileRead ReadProfileText(std::string_view Text, const std::vector<TColumn>& Columns, std::size_t StepLimit)
{
    TProfileRead Read;
    TSampleReader Reader(Columns);
    TProfileSampler Sampler(StepLimit);
    const std::span<const TSample> Samples = Reader.Feed(Text);
    Sampler.Feed(Samples, Reader.Layout());
    Read.Bytes = Text.size();
    Conclude(Reader, Sampler, Read);
    return Read;
}

} // namespace Voltmere
