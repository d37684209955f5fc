/*
 * Works out a load profile's answers and puts them into words. AnswerProfile gathers the runtimes,
 * the bank size when days are asked, and the batteries in series into one TProfileAnswers; one
 * ProfileReport calls it and passes the result to the other, which formats without replaying the
 * profile. That report appends to a single string from top to bottom, so the order of its
 * statements is the order of the printed lines. The smaller text functions word one figure or note
 * each, and those declared in the header give a caller the same wording outside the report.
 */
#include "Common/Profiles/ProfileReport.h"

#include "Common/Profiles/BankValues.h"
#include "Common/Text/Quantity.h"

#include "Platform/Failure.h"

#include <cmath>

namespace Voltmere {

namespace {

// A runtime equal to the period does not run past it. Forever is tested first because RunOut sets
// only that flag for a profile that draws nothing, leaving Hours without a meaning.
bool RunsPastPeriod(const TProfileRuntimes& R)
{
    return !R.PerSample.Forever && R.PerSample.Hours > R.PeriodHours;
}

// A count in the bank line's brackets: "4", or "2 × 4 = 8" in series.
std::string BatteriesText(const TProfileAnswers& Answers, std::uint64_t Parallel)
{
    // Without a battery voltage of its own, AnswerProfile leaves Series at 1, so a product would
    // add nothing to the parallel count.
    if (!Answers.UnitVoltsGiven)
        return std::to_string(Parallel);
    return std::to_string(Answers.Series) + " × " + std::to_string(Parallel) + " = "
         + std::to_string(Answers.Series * Parallel);
}

// A share of the ampere-hours as a percent, never "0 %" for a share there is.
std::string AhShareText(long double Share)
{
    // The limit is one step of the single decimal shown: 0.0004 reads "less than 0.1 %" and 0.25
    // becomes 25 %. A share of zero would also read "less than 0.1 %", so callers ask only for
    // shares above zero.
    return Share < 0.001L ? std::string("less than 0.1 %") : PercentText(100 * Share, 1);
}

// How many times one current lies beyond another: "22.5 times".
std::string TimesText(long double Ratio)
{
    // Callers divide the larger figure by the smaller, whichever side of the range it lies on, so
    // the ratio is above 1.
    return QuantityText(Ratio, 2) + " times";
}

// A current beyond the range by more than a float's rounding (the
// profile's values are floats).
bool Below(long double Amperes, const TCurrentRange& Range)
{
    // The margin equals FloatRounding in Replay.cpp, and the two must stay alike, or the mean
    // current and the shares would disagree at the range's ends. With a lowest current of 5 A the
    // limit is 4.999995 A: 4.999996 A still lies within, 4.99999 A is below.
    return Amperes < Range.Lowest * (1 - 1e-6L);
}
bool Above(long double Amperes, const TCurrentRange& Range)
{
    return Amperes > Range.Highest * (1 + 1e-6L);
}

// "37.89 Ah at 5 h (15.16 A)": a capacity with the rate it holds at.
std::string CapacityAtRate(long double AmpereHours, long double Hours, long double Amperes)
{
    return FigureText(AmpereHours, "Ah") + " at " + GivenText(Hours) + " h (" + FigureText(Amperes, "A") + ")";
}

// The steps --explain shows before the runtimes: the profile read, its
// currents, the temperature, the capacity to use and what a period counts.
std::string ProfileSteps(const TProfileSource& Source, const TProfile& Profile, const TBank& Bank,
                         const TProfileRuntimes& R)
{
    const TLaw& Law = Bank.Law;
    const long double Depth = Bank.DepthPercent / 100;
    std::string Lines;
    // Samples counts what was read, not the steps kept, so merging steps does not change it.
    // PeriodHours goes back to seconds for DurationText.
    Lines += "Profile: " + Source.Name + ", " + std::to_string(Profile.Samples)
           + (Profile.Samples == 1 ? " sample" : " samples") + " over " + DurationText(R.PeriodHours * 3600)
           + ", repeated\n";
    for (const std::string& Line : Source.Described)
        Lines += "  " + Line + "\n";
    if (Profile.Unit == TProfileUnit::Watts)
        Lines += "Currents = P / U at " + GivenText(Bank.Volts) + " V\n";
    Lines += "Mean current = " + FigureText(R.MeanAmperes, "A") + ", peak " + FigureText(R.PeakAmperes, "A") + ", "
           + FigureText(R.DrawnAh, "Ah") + " a period\n";
    // The wording follows the way the factor is found: a table goes before the percentage per
    // degree. At 5 °C, with 1 % per degree and a reference of 25 °C, the line reads 1 - 1 % * (25
    // - 5), which is 0.8. The figure after it is R.Factor, the one the runtimes used, not a second
    // calculation.
    if (Bank.Temperature) {
        const TTemperature& T = *Bank.Temperature;
        Lines += "Temperature factor = ";
        if (!T.Table.empty())
            Lines += "the temperature table at " + GivenText(T.Celsius) + " °C = ";
        else if (T.Celsius < T.ReferenceCelsius)
            Lines += "1 - " + GivenText(T.PercentPerDegree) + " % * (" + GivenText(T.ReferenceCelsius) + " - "
                   + GivenText(T.Celsius) + ") = ";
        else
            Lines += "1 at or above the reference " + GivenText(T.ReferenceCelsius) + " °C = ";
        Lines += ShareText(R.Factor) + "\n";
    }
    // A capacity belongs to a rate: the law's rating's, and beside it the
    // 20-hour rate's and the profile's mean current's, so that none is
    // taken for another.
    Lines += "Capacity to use";
    if (Bank.DepthPercent != 100)
        Lines += " at " + GivenText(Bank.DepthPercent) + " % depth";
    // A battery of 100 Ah at 20 h, used to 50 % depth with a factor of 0.8, gives 40 Ah here. The
    // current beside it stays the rating's 100 / 20 = 5 A, since depth and temperature shorten the
    // discharge without changing the rate it is measured at.
    Lines += " = C * depth * temperature = " + FigureText(Law.Capacity) + " * " + ShareText(Depth) + " * "
           + ShareText(R.Factor) + " = " + CapacityAtRate(R.UsableAh, Law.Hours, R.RatingAmperes);
    // For a 20-hour rating this would repeat the figure just given.
    if (Law.Hours != 20)
        Lines += "; " + FigureText(R.C20 * Depth * R.Factor, "Ah") + " at 20 h";
    // Runtime gives the hours for the whole rated capacity, so depth and temperature are applied
    // afterwards: 10 A for 8 h is 80 Ah, and 32 Ah at 50 % depth and a factor of 0.8. A very small
    // mean current can give hours beyond a double's range; the figure is then left out.
    if (R.MeanAmperes > 0) {
        const long double Hours = Runtime(Law, R.MeanAmperes);
        if (std::isfinite(static_cast<double>(Hours)))
            Lines += "; " + FigureText(R.MeanAmperes * Hours * Depth * R.Factor, "Ah")
                   + " at the profile's mean current of " + FigureText(R.MeanAmperes, "A");
    }
    Lines += "\n";
    Lines += "Rating current I_H = C / H = " + FigureText(Law.Capacity) + " / " + GivenText(Law.Hours) + " = "
           + FigureText(R.RatingAmperes, "A") + "\n";
    // The factor weighs each current against the rating's. With I_H = 5 A and n = 2, 10 A counts
    // as 20 A and 2.5 A as 1.25 A, so the counted Ah can lie above or below those drawn. They are
    // set against the usable Ah at the rating, not at 20 h.
    Lines += "Per sample: each sample's I counts as I * (I / I_H)^(n - 1): " + FigureText(R.CountedAh, "Ah")
           + " a period, counted until " + FigureText(R.UsableAh, "Ah") + " at " + GivenText(Law.Hours) + " h\n";
    return Lines;
}

} // namespace

// One of two notes comes back, already opened with "Note: ". Per sample 22 h against linear 20 h
// reaches the 1.1 limit and gives the first; 21 h gives the second, as does a runtime that is for
// ever. The test for linear hours above zero also guards the division in the text.
std::string LawAssumptionNote(const TProfileRuntimes& R)
{
    const TRuntime &PerSample = R.PerSample, &Linear = R.Linear;
    // Peukert's law gives a capacity that grows without end as the current
    // falls; a battery's does not. A tenth is beyond the few percent the two
    // methods part by at currents near the rating's.
    if (!PerSample.Forever && !Linear.Forever && Linear.Hours > 0 && PerSample.Hours >= 1.1L * Linear.Hours)
        return "Note: Peukert's law is made for a constant current at one temperature, and its capacity grows "
               "without end as the current falls: at this load's small currents it gives "
               + TimesText(PerSample.Hours / Linear.Hours) + " the linear runtime (" + FigureText(PerSample.Hours, "h")
               + " against " + FigureText(Linear.Hours, "h")
               + "), so here the per-sample runtime is not the cautious one: the linear runtime is.";
    return "Note: Peukert's law is made for a constant current at one temperature; where the load varies the "
           "three methods part, and a battery rested between loads gives back part of what a heavy load left "
           "behind, so it may last longer than the per-sample runtime.";
}

// Gives at most two notes, without the "Note: " the report puts before them. They are decided
// apart: over a range of 5 to 20 A, a load switching between 1 A and 30 A draws outside it at both
// ends while its mean may lie well inside.
std::vector<std::string> ExtrapolationNotes(const TProfileRuntimes& R)
{
    std::vector<std::string> Notes;
    if (!R.Covers)
        return Notes;
    const TCurrentRange& Range = *R.Covers;
    std::string Drawn;
    // Idle steps lie below the range too but draw nothing, so they add nothing to the share. A
    // share above zero therefore means that some step drew a positive current, and LeastAmperes,
    // found in the same pass, can be divided by.
    if (R.ShareBelow > 0)
        Drawn = AhShareText(R.ShareBelow) + " of the Ah is drawn below " + FigureText(Range.Lowest, "A")
              + ", the lowest current measured (down to " + FigureText(R.LeastAmperes, "A") + ", "
              + TimesText(Range.Lowest / R.LeastAmperes) + " below)";
    // When something was drawn below as well, this half joins the same sentence after a semicolon
    // and does not repeat "of the Ah is drawn".
    if (R.ShareAbove > 0)
        Drawn += (Drawn.empty() ? AhShareText(R.ShareAbove) + " of the Ah is drawn" : "; " + AhShareText(R.ShareAbove))
               + " above " + FigureText(Range.Highest, "A") + ", the highest current measured (up to "
               + FigureText(R.PeakAmperes, "A") + ", " + TimesText(R.PeakAmperes / Range.Highest) + " above)";
    if (!Drawn.empty())
        Notes.push_back(Drawn + ": the per-sample runtime is extrapolated.");
    // A mean of zero would count as below the range and then be the divisor of the ratio, so it is
    // kept out first.
    if (R.MeanAmperes > 0 && Below(R.MeanAmperes, Range))
        Notes.push_back("The mean current of " + FigureText(R.MeanAmperes, "A") + " is "
                        + TimesText(Range.Lowest / R.MeanAmperes) + " below " + FigureText(Range.Lowest, "A")
                        + ", the lowest current measured: the runtime through the mean current is extrapolated.");
    else if (Above(R.MeanAmperes, Range))
        Notes.push_back("The mean current of " + FigureText(R.MeanAmperes, "A") + " is "
                        + TimesText(R.MeanAmperes / Range.Highest) + " above " + FigureText(Range.Highest, "A")
                        + ", the highest current measured: the runtime through the mean current is extrapolated.");
    return Notes;
}

std::string KineticMethodText(const TKinetic& Model)
{
    return "qmax = " + FigureText(Model.MaxAh, "Ah") + ", c = " + QuantityText(Model.C, 4)
         + ", k = " + QuantityText(Model.K, 4) + " /h";
}

std::string RuntimeCaption(const TBank& Bank)
{
    if (Bank.DepthPercent == 100)
        return "Runtime";
    return "Runtime to " + GivenText(Bank.DepthPercent) + " % depth";
}

// Parallel is one method's count of strings; the series count is the same for all methods. The
// long form spells out both even when they are 1, as "1 in series × 1 in parallel = 1 battery of".
// A voltage or capacity that is not known is left out.
std::string BankCountText(const TProfileAnswers& Answers, std::uint64_t Parallel, bool Long)
{
    const std::uint64_t Series = Answers.Series;
    const std::string Total = std::to_string(Series * Parallel);
    const std::string Volts = Answers.UnitVolts ? GivenText(*Answers.UnitVolts) + " V " : std::string();
    const std::string Ah = Answers.Size && Answers.Size->UnitC20 ? GivenText(*Answers.Size->UnitC20) + " Ah"
                                                                 : std::string("Ah");
    if (Long)
        return std::to_string(Series) + " in series × " + std::to_string(Parallel) + " in parallel = " + Total
             + (Series * Parallel == 1 ? " battery of " : " batteries of ") + Volts + Ah;
    // The voltage here could only be the bank's own, so the short form leaves it out.
    if (!Answers.UnitVoltsGiven)
        return std::to_string(Parallel) + " of " + Ah;
    return std::to_string(Series) + " × " + std::to_string(Parallel) + " = " + Total + " of " + Volts + Ah;
}

// Days adds a second figure to the hours: 36 h becomes 36 h = 1.5 days. It has no effect on a
// runtime that is for ever.
std::string RuntimeText(const TRuntime& Runtime, bool Days)
{
    if (Runtime.Forever)
        return "for ever";
    std::string Text = FigureText(Runtime.Hours, "h");
    if (Days)
        Text += " = " + FigureText(Runtime.Hours / 24) + " days";
    return Text;
}

std::string DistanceText(long double Value, long double PerSample)
{
    // Written as a negated test so that a NaN is turned away along with zero and negative values,
    // before the division.
    if (!(PerSample > 0) || !std::isfinite(static_cast<double>(Value)))
        return {};
    // 6 h against 5 h is 20 % more; 4 h is 20 % less.
    return SignedPercentText((Value / PerSample - 1) * 100, 1);
}

std::string WorstDaysText(const TWorstDays& W, long double Days)
{
    std::string Text = Days == 1 ? std::string("Worst day") : "Worst " + GivenText(Days) + " days";
    Text += " of " + FigureText(W.LogDays) + ": day " + std::to_string(W.FirstDay);
    // LastDay is rounded up to a whole day. A run of 1.5 days starting on day 4 ends within day 5
    // and reads "day 4 to day 5"; a single day names only itself.
    if (W.LastDay > static_cast<long double>(W.FirstDay))
        Text += " to day " + FigureText(W.LastDay);
    return Text + " (mean current " + FigureText(W.MeanAmperes) + " A, against " + FigureText(W.LogMeanAmperes)
         + " A over the whole log)";
}

// The runtimes are worked out even when no days are asked. UnitC20 counts only together with Days,
// as the batteries are counted inside SizeBank.
TProfileAnswers AnswerProfile(const TProfile& Profile, const TBank& Bank, const TProfileAsk& Ask)
{
    TProfileAnswers Answers;
    Answers.Runtimes = ProfileRuntimes(Profile, Bank);
    if (Ask.Days)
        Answers.Size = SizeBank(Profile, Bank, *Ask.Days, Ask.UnitC20);
    Answers.UnitVoltsGiven = Ask.UnitVolts.has_value();
    // A voltage asked for goes before the bank's. With neither, the field stays empty rather than
    // zero, and BankCountText then names no voltage.
    Answers.UnitVolts = Ask.UnitVolts ? Ask.UnitVolts : Bank.Volts > 0 ? std::optional(Bank.Volts) : std::nullopt;
    // Series stays 1 unless a battery voltage was asked for. A 24 V bank of 12 V batteries gives
    // 2, and the parallel counts in Size are then multiplied by it only when they are put into
    // words.
    if (Ask.UnitVolts) {
        if (!(Bank.Volts > 0))
            throw TFailure(std::string("a battery's voltage needs the bank's nominal voltage, which the batteries "
                                       "make in series"));
        const TSeries Series = SeriesOf(Bank.Volts, *Ask.UnitVolts);
        if (!Series.Problem.empty())
            throw TFailure(Series.Problem);
        Answers.Series = Series.Count;
    }
    return Answers;
}

std::string ProfileReport(const TProfileSource& Source, const TProfile& Profile, const TBank& Bank,
                          const TProfileAsk& Ask, bool Explain)
{
    return ProfileReport(Source, Profile, Bank, AnswerProfile(Profile, Bank, Ask), Explain);
}

// The answers must come from this same profile and bank: the text mixes figures of both, and a
// kinetic runtime in the answers makes the explained report read Bank.Kinetic without testing it.
std::string ProfileReport(const TProfileSource& Source, const TProfile& Profile, const TBank& Bank,
                          const TProfileAnswers& Answers, bool Explain)
{
    const TProfileRuntimes& R = Answers.Runtimes;
    const TLaw& Law = Bank.Law;
    const long double Depth = Bank.DepthPercent / 100;
    std::string Lines;

    if (Explain)
        Lines += ProfileSteps(Source, Profile, Bank, R);
    // Only the per-sample runtime is given in days as well; the lines after it keep to hours.
    const bool Days = RunsPastPeriod(R);
    Lines += RuntimeCaption(Bank) + " = " + RuntimeText(R.PerSample, Days);
    Lines += R.PerSample.Forever ? " (the profile draws no current)\n" : "\n";
    // A runtime that is for ever has no hours to compare, on either side, so its line ends without
    // a distance.
    const auto Distance = [&](const TRuntime& Method) {
        if (Method.Forever || R.PerSample.Forever)
            return std::string();
        return ", " + DistanceText(Method.Hours, R.PerSample.Hours);
    };
    Lines += "Runtime through the mean current";
    // The formula has the mean current as a divisor, so a profile that draws nothing gets the
    // plain wording. With C = 100 Ah, H = 20 h, I = 10 A, n = 2 and half the depth, it gives 0.5 *
    // 20 * (100 / 200)^2 = 2.5 h.
    if (Explain && !R.MeanCurrent.Forever)
        Lines += " = depth * temperature * H * (C / (I * H))^n = " + ShareText(Depth) + " * " + ShareText(R.Factor)
               + " * " + GivenText(Law.Hours) + " * (" + FigureText(Law.Capacity) + " / (" + FigureText(R.MeanAmperes) + " * "
               + GivenText(Law.Hours) + "))^" + WorkingExponentText(Law.N);
    else
        Lines += " of " + FigureText(R.MeanAmperes, "A");
    Lines += " = " + RuntimeText(R.MeanCurrent) + Distance(R.MeanCurrent) + "\n";
    Lines += "Runtime linear, without the law";
    if (Explain)
        Lines += ", until C20 * depth * temperature = " + FigureText(R.C20) + " * " + ShareText(Depth) + " * "
               + ShareText(R.Factor) + " = " + FigureText(R.C20 * Depth * R.Factor, "Ah") + " are drawn";
    Lines += " = " + RuntimeText(R.Linear) + Distance(R.Linear) + "\n";
    if (R.Kinetic) {
        Lines += "Runtime by the kinetic model";
        if (Explain)
            Lines += " (" + KineticMethodText(*Bank.Kinetic) + "), replayed step by step until the "
                     "available tank is empty or depth * temperature * qmax = " + ShareText(Depth) + " * "
                   + ShareText(R.Factor) + " * " + FigureText(Bank.Kinetic->MaxAh) + " = "
                   + FigureText(Depth * R.Factor * Bank.Kinetic->MaxAh, "Ah") + " is drawn";
        Lines += " = " + RuntimeText(*R.Kinetic) + Distance(*R.Kinetic) + "\n";
    }

    if (Answers.Size) {
        const TBankSize& S = *Answers.Size;
        const std::string For = " for " + GivenText(S.Days) + (S.Days == 1 ? " day" : " days") + " to "
                              + GivenText(Bank.DepthPercent) + " %";
        // Present only when SizeBank sized the bank on a run of days picked from a longer log; the
        // needs below are then that run's, while the runtimes above are the whole profile's.
        if (S.Worst)
            Lines += WorstDaysText(*S.Worst, S.Days) + "\n";
        if (Explain)
            Lines += "C20 needed: per sample, C20 = 20 * (sum of I^n * dt over the days / (depth * temperature "
                     "* 20 h))^(1/n)\n";
        Lines += "C20 needed" + For + " = " + FigureText(S.PerSample, "Ah") + "\n";
        Lines += "C20 needed through the mean current = " + FigureText(S.MeanCurrent, "Ah");
        // A profile that draws nothing needs no capacity, and no distance can be taken from zero.
        // Here a plus means a larger bank, where for the runtimes it means a longer life.
        if (S.PerSample > 0)
            Lines += ", " + DistanceText(S.MeanCurrent, S.PerSample);
        Lines += "\nC20 needed linear, without the law = " + FigureText(S.Linear, "Ah");
        if (S.PerSample > 0)
            Lines += ", " + DistanceText(S.Linear, S.PerSample);
        Lines += "\n";
        if (S.Kinetic) {
            if (Explain)
                Lines += "C20 needed by the kinetic model: qmax scaled until the replay lasts the days; C20 is the "
                         "scaled model's capacity at 20 h\n";
            Lines += "C20 needed by the kinetic model = " + FigureText(*S.Kinetic, "Ah");
            if (S.PerSample > 0)
                Lines += ", " + DistanceText(*S.Kinetic, S.PerSample);
            Lines += "\n";
        }
        if (S.UnitC20) {
            // Batteries holds parallel strings, rounded up: 210 Ah needed from batteries of 100 Ah
            // makes 3 strings, and with 2 in series the line says 6. The brackets give the other
            // methods' counts in the same way.
            Lines += "Bank: " + BankCountText(Answers, S.Batteries, true);
            Lines += " (" + BatteriesText(Answers, S.BatteriesMean) + " through the mean current, "
                   + BatteriesText(Answers, S.BatteriesLinear) + " linear";
            if (S.Kinetic)
                Lines += ", " + BatteriesText(Answers, S.BatteriesKinetic) + " by the kinetic model";
            Lines += ")\n";
        }
    }
    for (const std::string& Line : Source.Said)
        if (!Line.empty())
            Lines += Line + "\n";
    // With Explain the factor has already been shown among the steps.
    if (Bank.Temperature && !Explain)
        Lines += "Capacity at " + GivenText(Bank.Temperature->Celsius) + " °C = " + ShareText(R.Factor) + " of the rated\n";
    if (Bank.Temperature)
        if (const std::string Note = TemperatureNote(*Bank.Temperature); !Note.empty())
            Lines += "Note: " + CapitalSentence(Note) + "\n";
    for (const std::string& Note : Source.Notes)
        Lines += "Note: " + CapitalSentence(Note) + "\n";
    // This note brings its own "Note: ", so unlike those around it, it gets no prefix here.
    Lines += LawAssumptionNote(R) + "\n";
    for (const std::string& Note : ExtrapolationNotes(R))
        Lines += "Note: " + CapitalSentence(Note) + "\n";
    return Lines;
}

} // namespace Voltmere
