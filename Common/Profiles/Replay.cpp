#include "Common/Profiles/Replay.h"

#include "Common/Profiles/KineticReplay.h"

#include "Common/Text/Quantity.h"
#include "Platform/Failure.h"
#include "Platform/FloatMath.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Voltmere {

namespace {

constexpr long double SecondsPerHour = 3600;
constexpr long double SecondsPerDay = 86400;

// v^N for each step of a pass; N = 1 is spared the call, so the linear
// method and a law of n = 1 replay at the speed of a plain sum. The choice
// is made once a pass, not once a step.
struct TRaise {
    double N;
    double operator()(double Value) const { return std::pow(Value, N); }
};
struct TKeep {
    double operator()(double Value) const { return Value; }
};
template <class TPass>
auto WithPower(double N, TPass&& Pass)
{
    return N == 1 ? Pass(TKeep{}) : Pass(TRaise{N});
}

// The period, the plain sum and the sum of powers over the stored steps,
// in one pass: the runs out below walk the same floats, so they meet the
// same totals.
struct TSums {
    double Period = 0, Plain = 0, Powers = 0;
};

TSums SumsOf(const TProfile& Profile, double N)
{
    TSums Sums = WithPower(N, [&](auto Raise) {
        TSums Out;
        const std::size_t Count = Profile.Values.size();
        const float* S = Profile.Seconds.data();
        const float* V = Profile.Values.data();
        for (std::size_t I = 0; I < Count; ++I) {
            const double Seconds = S[I], Value = V[I];
            Out.Period += Seconds;
            Out.Plain += Value * Seconds;
            Out.Powers += Raise(Value) * Seconds;
        }
        return Out;
    });
    if (!std::isfinite(Sums.Powers) || !std::isfinite(Sums.Plain))
        RaiseOverflow();
    return Sums;
}

// The sums of v^N * dt and v * dt from the period's start to each phase,
// Phases ascending, in one walk.
void SumsAt(const TProfile& Profile, double N, std::span<const double> Phases, std::span<double> Powers,
            std::span<double> Plain)
{
    WithPower(N, [&](auto Raise) {
    const std::size_t Count = Profile.Values.size();
    std::size_t I = 0;
    double Start = 0, Sum = 0, PlainSum = 0;
    for (std::size_t Q = 0; Q < Phases.size(); ++Q) {
        const double Phase = Phases[Q];
        while (I < Count && Start + Profile.Seconds[I] <= Phase) {
            const double Seconds = Profile.Seconds[I], Value = Profile.Values[I];
            Sum += Raise(Value) * Seconds;
            PlainSum += Value * Seconds;
            Start += Seconds;
            ++I;
        }
        const double Part = std::max(0.0, Phase - Start);
        if (I < Count && Part > 0) {
            Powers[Q] = Sum + Raise(Profile.Values[I]) * Part;
            Plain[Q] = PlainSum + Profile.Values[I] * Part;
        } else {
            Powers[Q] = Sum;
            Plain[Q] = PlainSum;
        }
    }
    return 0;
    });
}

// The sum of v^N * dt over Seconds of the repeating profile.
long double SumOver(const TProfile& Profile, double N, const TSums& Sums, long double Seconds, bool PlainSum)
{
    const long double Periods = std::floor(Seconds / Sums.Period);
    const double Rest = static_cast<double>(Seconds - Periods * Sums.Period);
    const double Phase[1] = {std::clamp(Rest, 0.0, Sums.Period)};
    double Powers[1], Plain[1];
    SumsAt(Profile, N, Phase, Powers, Plain);
    return Periods * (PlainSum ? Sums.Plain : Sums.Powers) + (PlainSum ? Plain[0] : Powers[0]);
}

// Hours until the repeating profile's sum of v^N * dt reaches Target, the
// whole periods counted at once and the last one walked.
TRuntime RunOut(const TProfile& Profile, double N, double PeriodSum, double Period, long double Target)
{
    TRuntime Runtime;
    if (!(PeriodSum > 0)) {
        Runtime.Forever = true;
        return Runtime;
    }
    long double Periods = std::floor(Target / PeriodSum);
    long double Rest = Target - Periods * PeriodSum;
    // The steps' values are floats: a period that should hold an exact share
    // of the target can add up to a hair less, leaving a rest of a millionth
    // of a period or less that is only that rounding. The target is then
    // reached in the last whole period, not at the first load of the next.
    if (Rest <= PeriodSum * 1e-6L && Periods > 0) {
        Periods -= 1;
        Rest += PeriodSum;
    }
    const double Into = TimeToReach(Profile, N, static_cast<double>(std::min<long double>(Rest, PeriodSum)));
    Runtime.Hours = CheckedMultiply(Periods, Period) / SecondsPerHour + Into / SecondsPerHour;
    return Runtime;
}

void CheckLaw(const TLaw& Law)
{
    if (!(Law.N > 0))
        throw TFailure("n is " + ExponentTwoDecimals(Law.N) + "; a load profile needs an n above zero");
    if (!(Law.Hours > 0) || !(Law.Capacity > 0))
        RaiseInvalidOp();
}

long double ScaleOf(const TProfile& Profile, const TBank& Bank)
{
    if (Profile.Unit == TProfileUnit::Amperes)
        return 1;
    if (!(Bank.Volts > 0))
        throw TFailure(std::string("the profile is in watts: it needs the bank's nominal voltage"));
    return CheckedDivide(1, Bank.Volts);
}

long double DepthOf(const TBank& Bank)
{
    return Bank.DepthPercent / 100;
}

long double FactorOf(const TBank& Bank)
{
    return Bank.Temperature ? TemperatureFactor(*Bank.Temperature) : 1;
}

// The bank's kinetic model at its temperature: the factor scales both tanks.
TKineticBank KineticBankOf(const TBank& Bank, long double Scale)
{
    TKineticBank K;
    K.Model = *Bank.Kinetic;
    K.Model.MaxAh = K.Model.MaxAh * FactorOf(Bank);
    K.Scale = Scale;
    K.Depth = DepthOf(Bank);
    return K;
}

// A profile's value is stored as a float: a current within a float's
// rounding of the covered range's end lies on it.
constexpr long double FloatRounding = 1e-6L;

// The shares of a period's ampere-hours drawn below and above the range.
void SharesBeyond(const TProfile& Profile, long double Scale, const TCurrentRange& Range, TProfileRuntimes& R)
{
    double Below = 0, Above = 0, All = 0;
    for (std::size_t I = 0; I < Profile.Values.size(); ++I) {
        const long double Amperes = Scale * Profile.Values[I];
        if (Amperes > 0 && Profile.Seconds[I] > 0 && (R.LeastAmperes == 0 || Amperes < R.LeastAmperes))
            R.LeastAmperes = Amperes;
        const double Drawn = static_cast<double>(Profile.Values[I]) * Profile.Seconds[I];
        All += Drawn;
        if (Amperes < Range.Lowest * (1 - FloatRounding))
            Below += Drawn;
        else if (Amperes > Range.Highest * (1 + FloatRounding))
            Above += Drawn;
    }
    if (All > 0) {
        R.ShareBelow = Below / All;
        R.ShareAbove = Above / All;
    }
}

} // namespace

double PowerSum(const TProfile& Profile, double N)
{
    return WithPower(N, [&](auto Raise) {
        const std::size_t Count = Profile.Values.size();
        const float* S = Profile.Seconds.data();
        const float* V = Profile.Values.data();
        double Sum = 0;
        for (std::size_t I = 0; I < Count; ++I)
            Sum += Raise(V[I]) * S[I];
        return Sum;
    });
}

double TimeToReach(const TProfile& Profile, double N, double Target)
{
    const std::size_t Count = Profile.Values.size();
    std::size_t I = 0;
    double Start = 0, Sum = 0;
    // The step where the running sum reaches the target, and how far into it.
    const double Into = WithPower(N, [&](auto Raise) {
        for (; I < Count; ++I) {
            const double Seconds = Profile.Seconds[I];
            const double Rate = Raise(Profile.Values[I]);
            const double Step = Rate * Seconds;
            if (Step > 0 && Sum + Step >= Target)
                return std::clamp((Target - Sum) / Rate, 0.0, Seconds);
            Sum += Step;
            Start += Seconds;
        }
        return -1.0;
    });
    if (Into >= 0)
        return Start + Into;
    // Only the rounding of the sums can bring the walk here: the end of the
    // last step that draws is where the target lies.
    for (std::size_t J = Count; J-- > 0;) {
        if (Profile.Values[J] > 0)
            return Start;
        Start -= Profile.Seconds[J];
    }
    return Start;
}

TProfileRuntimes ProfileRuntimes(const TProfile& Profile, const TBank& Bank)
{
    const TLaw& Law = Bank.Law;
    CheckLaw(Law);
    if (Profile.Empty())
        throw TFailure(std::string("the profile holds no samples"));
    TProfileRuntimes R;
    R.Scale = ScaleOf(Profile, Bank);
    R.Factor = FactorOf(Bank);
    const long double Depth = DepthOf(Bank);
    const double N = static_cast<double>(Law.N);
    const TSums Sums = SumsOf(Profile, N);
    R.PeriodHours = Sums.Period / SecondsPerHour;
    R.MeanAmperes = R.Scale * Sums.Plain / Sums.Period;
    R.PeakAmperes = R.Scale * Profile.Peak;
    R.RatingAmperes = CheckedDivide(Law.Capacity, Law.Hours);
    R.C20 = CapacityAt(Law, 20);
    R.UsableAh = Law.Capacity * Depth * R.Factor;
    R.DrawnAh = R.Scale * Sums.Plain / SecondsPerHour;

    // Per sample, in the rating's time: the steps add up (v * Scale / I_H)^n * dt.
    const long double ToRating = CheckedPower(CheckedDivide(R.Scale, R.RatingAmperes), Law.N);
    R.CountedAh = CheckedMultiply(Sums.Powers, ToRating) * R.RatingAmperes / SecondsPerHour;
    if (Sums.Powers > 0) {
        const long double Target = CheckedDivide(Depth * R.Factor * Law.Hours * SecondsPerHour, ToRating);
        R.PerSample = RunOut(Profile, N, Sums.Powers, Sums.Period, Target);
    } else {
        R.PerSample.Forever = true;
    }

    // Through the mean current, the law as it stands.
    if (R.MeanAmperes > 0) {
        const long double Relative = R.MeanAmperes / R.RatingAmperes;
        R.MeanCurrent.Hours = CheckedDivide(Depth * R.Factor * Law.Hours, CheckedPower(Relative, Law.N));
    } else {
        R.MeanCurrent.Forever = true;
    }

    // Linear: the C20 drawn as the ampere-hours come.
    R.Linear = RunOut(Profile, 1, Sums.Plain, Sums.Period,
                      CheckedDivide(Depth * R.Factor * R.C20 * SecondsPerHour, R.Scale));

    if (Bank.Kinetic) {
        const TKineticRunout Out = KineticProfileRuntime(Profile, KineticBankOf(Bank, R.Scale));
        R.Kinetic = TRuntime{Out.Forever, Out.Hours};
    }
    if (Law.Covers) {
        R.Covers = Law.Covers;
        SharesBeyond(Profile, R.Scale, *Law.Covers, R);
    }
    return R;
}

namespace {

// Where the run of Days days that counts most per sample starts, in whole
// days into the profile; nothing when the profile holds one run at most.
std::optional<std::size_t> WorstRun(const TProfile& Profile, double N, double Period, long double Days)
{
    const double Span = static_cast<double>(Days * SecondsPerDay);
    // A second's slack: a log of whole days read from whole-second samples.
    if (!(Period > Span + 1))
        return std::nullopt;
    std::vector<double> Phases;
    std::size_t Runs = 0;
    for (double From = 0; From + Span <= Period + 1; From += static_cast<double>(SecondsPerDay), ++Runs) {
        Phases.push_back(From);
        Phases.push_back(std::min(From + Span, Period));
    }
    // One run is the profile's start, as a shorter log's days are.
    if (Runs <= 1)
        return std::nullopt;
    std::vector<double> Sorted = Phases;
    std::sort(Sorted.begin(), Sorted.end());
    std::vector<double> Powers(Sorted.size()), Plain(Sorted.size());
    SumsAt(Profile, N, Sorted, Powers, Plain);
    const auto At = [&](double Phase) {
        return Powers[static_cast<std::size_t>(std::lower_bound(Sorted.begin(), Sorted.end(), Phase) - Sorted.begin())];
    };
    std::size_t Worst = 0;
    double Most = -1;
    for (std::size_t K = 0; K < Runs; ++K) {
        const double Count = At(Phases[2 * K + 1]) - At(Phases[2 * K]);
        // A hair more is rounding: the earlier run stands.
        if (Count > Most * (1 + 1e-9)) {
            Most = Count;
            Worst = K;
        }
    }
    return Worst;
}

} // namespace

TBankSize SizeBank(const TProfile& Profile, const TBank& Bank, long double Days, std::optional<long double> UnitC20)
{
    const TLaw& Law = Bank.Law;
    CheckLaw(Law);
    if (Profile.Empty())
        throw TFailure(std::string("the profile holds no samples"));
    {
        const TSums Whole = SumsOf(Profile, static_cast<double>(Law.N));
        if (const std::optional<std::size_t> Run = WorstRun(Profile, static_cast<double>(Law.N), Whole.Period, Days)) {
            const double From = static_cast<double>(*Run * SecondsPerDay);
            const double To = std::min(Whole.Period, static_cast<double>(From + Days * SecondsPerDay));
            const TProfile Part = ProfileSpan(Profile, From, To);
            TBankSize Size = SizeBank(Part, Bank, Days, UnitC20);
            const long double Scale = ScaleOf(Profile, Bank);
            TWorstDays Worst;
            Worst.FirstDay = *Run + 1;
            Worst.LastDay = std::ceil(static_cast<long double>(*Run) + Days - 1e-9L);
            Worst.LogDays = Whole.Period / SecondsPerDay;
            Worst.MeanAmperes = Part.PeriodSeconds > 0 ? Scale * Part.ValueSeconds / Part.PeriodSeconds : 0;
            Worst.LogMeanAmperes = Scale * Whole.Plain / Whole.Period;
            Size.Worst = Worst;
            return Size;
        }
    }
    TBankSize Size;
    Size.Days = Days;
    Size.UnitC20 = UnitC20;
    const long double Scale = ScaleOf(Profile, Bank);
    const long double Share = DepthOf(Bank) * FactorOf(Bank);
    const double N = static_cast<double>(Law.N);
    const TSums Sums = SumsOf(Profile, N);
    const long double Seconds = CheckedMultiply(Days, SecondsPerDay);
    // A battery of C20 = X has I_20 = X / 20 and lasts while
    // sum (v * Scale / I_20)^n * dt <= Share * 20 h, so
    // X = 20 * Scale * (sum v^n dt / (Share * 72000 s))^(1/n).
    const long double RatingSeconds = Share * 20 * SecondsPerHour;
    const long double Powers = SumOver(Profile, N, Sums, Seconds, false);
    const long double Plain = SumOver(Profile, N, Sums, Seconds, true);
    const long double Mean = Sums.Plain / Sums.Period;
    const long double InverseN = CheckedDivide(1, Law.N);
    if (Powers > 0)
        Size.PerSample = 20 * Scale * CheckedPower(Powers / RatingSeconds, InverseN);
    if (Mean > 0)
        Size.MeanCurrent = 20 * Scale * Mean * CheckedPower(Seconds / RatingSeconds, InverseN);
    Size.Linear = CheckedDivide(Scale * Plain, Share * SecondsPerHour);
    if (UnitC20) {
        // A hair over a whole number of batteries is rounding, not one more battery.
        const auto Count = [&](long double Needed) {
            const long double Ratio = CheckedDivide(Needed, *UnitC20);
            return static_cast<std::uint64_t>(TruncToInt64(std::ceil(Ratio * (1 - 1e-12L))));
        };
        Size.Batteries = Count(Size.PerSample);
        Size.BatteriesMean = Count(Size.MeanCurrent);
        Size.BatteriesLinear = Count(Size.Linear);
    }
    if (Bank.Kinetic) {
        // The bank's model scaled by the factor lasts the days exactly; its
        // capacity at 20 h scales by the same factor, at the rated
        // temperature as the other methods give their C20.
        const long double Factor = KineticBankFactor(Profile, KineticBankOf(Bank, Scale), Days * 24);
        Size.Kinetic = Factor * KineticCapacityAt(*Bank.Kinetic, 20);
        if (UnitC20)
            Size.BatteriesKinetic = static_cast<std::uint64_t>(
                TruncToInt64(std::ceil(CheckedDivide(*Size.Kinetic, *UnitC20) * (1 - 1e-12L))));
    }
    return Size;
}

double SeriesEndHours(const TProfileRuntimes& Runtimes, std::optional<long double> Days)
{
    long double End = 0;
    for (const TRuntime* R : {&Runtimes.PerSample, &Runtimes.MeanCurrent, &Runtimes.Linear})
        if (!R->Forever)
            End = std::max(End, R->Hours);
    if (Runtimes.Kinetic && !Runtimes.Kinetic->Forever)
        End = std::max(End, Runtimes.Kinetic->Hours);
    if (End <= 0)
        End = Days ? *Days * 24 : std::max<long double>(Runtimes.PeriodHours, 24);
    return static_cast<double>(End);
}

TSocSeries SocSeries(const TProfile& Profile, const TBank& Bank, double EndHours, std::size_t Points)
{
    const TProfileRuntimes R = ProfileRuntimes(Profile, Bank);
    const TLaw& Law = Bank.Law;
    TSocSeries Series;
    Series.EndHours = EndHours;
    Series.FloorPercent = static_cast<double>(100 - Bank.DepthPercent);
    Points = std::max<std::size_t>(Points, 2);
    if (!(EndHours > 0))
        return Series;

    const double N = static_cast<double>(Law.N);
    const double Period = static_cast<double>(R.PeriodHours * SecondsPerHour);
    std::vector<double> Times(Points), Phases(Points), Periods(Points);
    for (std::size_t J = 0; J < Points; ++J) {
        Times[J] = EndHours * static_cast<double>(J) / static_cast<double>(Points - 1);
        const double Seconds = Times[J] * 3600;
        Periods[J] = std::floor(Seconds / Period);
        Phases[J] = std::clamp(Seconds - Periods[J] * Period, 0.0, Period);
    }
    // One walk through the profile, the times taken in the order of their
    // place in the period.
    std::vector<std::size_t> Order(Points);
    std::iota(Order.begin(), Order.end(), std::size_t(0));
    std::sort(Order.begin(), Order.end(), [&](std::size_t A, std::size_t B) { return Phases[A] < Phases[B]; });
    std::vector<double> Sorted(Points), Powers(Points), Plain(Points);
    for (std::size_t K = 0; K < Points; ++K)
        Sorted[K] = Phases[Order[K]];
    SumsAt(Profile, N, Sorted, Powers, Plain);
    const TSums Sums = SumsOf(Profile, N);

    // Full at the temperature, in each method's own terms.
    const long double ToRating = CheckedPower(R.Scale / R.RatingAmperes, Law.N);
    const long double FullPowers = R.Factor * Law.Hours * SecondsPerHour / ToRating;
    const long double FullPlain = R.Factor * R.C20 * SecondsPerHour / R.Scale;
    const long double MeanRate = CheckedPower(R.MeanAmperes / R.RatingAmperes, Law.N) / (R.Factor * Law.Hours);
    const auto Percent = [](long double Used) { return static_cast<double>(std::max<long double>(0, 100 * (1 - Used))); };

    Series.PerSample.resize(Points);
    Series.MeanCurrent.resize(Points);
    Series.Linear.resize(Points);
    for (std::size_t K = 0; K < Points; ++K) {
        const std::size_t J = Order[K];
        const long double Whole = Periods[J];
        Series.PerSample[J] = {Times[J], Percent((Whole * Sums.Powers + Powers[K]) / FullPowers)};
        Series.Linear[J] = {Times[J], Percent((Whole * Sums.Plain + Plain[K]) / FullPlain)};
        Series.MeanCurrent[J] = {Times[J], Percent(Times[J] * MeanRate)};
    }
    if (Bank.Kinetic) {
        const std::vector<double> Percents = KineticSocPercents(Profile, KineticBankOf(Bank, R.Scale), Times);
        Series.Kinetic.resize(Points);
        for (std::size_t J = 0; J < Points; ++J)
            Series.Kinetic[J] = {Times[J], Percents[J]};
    }
    return Series;
}

} // namespace Voltmere
