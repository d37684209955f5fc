#include "Common/Law/Report.h"

#include "Common/Calculator/NumberText.h"
#include "Platform/Failure.h"
#include "Platform/FloatMath.h"

#include <cmath>
#include <utility>

namespace Voltmere {

namespace {

// The exponent inside a formula, so it reads as the one computed with: a
// working value, which the law's line says.
std::string Unrounded(long double N)
{
    return WorkingExponentText(N);
}

std::string NotesLines(const std::vector<std::string>& Notes)
{
    std::string Lines;
    for (const std::string& Note : Notes)
        Lines += "Note: " + CapitalSentence(Note) + "\n";
    return Lines;
}

std::string NotesLines(long double N)
{
    return NotesLines(ExponentNotes(N));
}

std::string NotesLines(const TLaw& Law)
{
    return NotesLines(ExponentNotes(Law));
}

std::string LawLine(const TLaw& Law)
{
    return "Law: t = H * (C / (I * H))^n = " + GivenText(Law.Hours) + " * (" + FigureText(Law.Capacity) + " / (I * "
         + GivenText(Law.Hours) + "))^" + Unrounded(Law.N) + " (n to four decimals, as worked with)\n";
}

std::string RatingLine(long double Hours, long double Capacity)
{
    return GivenText(Hours) + " h, " + GivenText(Capacity) + " Ah, I = " + GivenText(Capacity) + " / " + GivenText(Hours) + " = "
         + FigureText(Capacity / Hours, "A") + "\n";
}

// The two-rating formula with the numbers of one pair, shorter hours first:
// "(log 20 - log 5) / (log 20 - log 6)".
std::string PairFormula(long double ShorterHours, long double ShorterCurrent, long double LongerHours,
                        long double LongerCurrent)
{
    return "(log " + GivenText(LongerHours) + " - log " + GivenText(ShorterHours) + ") / (log " + FigureText(ShorterCurrent)
         + " - log " + FigureText(LongerCurrent) + ")";
}

std::string PairFormula(const TFittedRating& Shorter, const TFittedRating& Longer)
{
    return PairFormula(Shorter.Hours, Shorter.Current, Longer.Hours, Longer.Current);
}

// "5 h to 20 h", with "(2 ratings at 20 h)" where ratings share an end's hours.
std::string PairHours(const TPairExponent& Pair)
{
    std::string Text = GivenText(Pair.FromHours) + " h to " + GivenText(Pair.ToHours) + " h";
    std::string Shared;
    for (const auto& [Count, Hours] :
         {std::pair{Pair.FromCount, Pair.FromHours}, std::pair{Pair.ToCount, Pair.ToHours}})
        if (Count > 1)
            Shared += (Shared.empty() ? "" : ", ") + CountText(Count) + " ratings at " + GivenText(Hours) + " h";
    return Shared.empty() ? Text : Text + " (" + Shared + ")";
}

} // namespace

std::string TestsReport(const TDischargeTest& First, const TDischargeTest& Second, bool Explain)
{
    const TLaw Law = LawFromTests(First, Second);
    const std::string N = ExponentTwoDecimals(Law.N);
    if (!Explain)
        return N + '\n' + NotesLines(Law.N);

    std::string Lines;
    Lines += "Test 1: I1 = " + GivenText(First.Amperes) + " A for t1 = " + GivenText(First.Hours) + " h\n";
    Lines += "Test 2: I2 = " + GivenText(Second.Amperes) + " A for t2 = " + GivenText(Second.Hours) + " h\n";
    Lines += "n = log(t2 / t1) / log(I1 / I2) = log(" + GivenText(Second.Hours) + " / " + GivenText(First.Hours) + ") / log("
           + GivenText(First.Amperes) + " / " + GivenText(Second.Amperes) + ") = " + N + '\n';
    Lines += "Rating of the second test: C = I2 * t2 = " + GivenText(Second.Amperes) + " * " + GivenText(Second.Hours) + " = "
           + FigureText(Law.Capacity, "Ah") + "\n";
    Lines += LawLine(Law);
    Lines += NotesLines(Law.N);
    return Lines;
}

std::string FitReport(std::span<const TRating> Ratings, bool Explain)
{
    return FitReport(FitRatings(Ratings), Explain);
}

std::string FitReport(const TFit& Fit, bool Explain, std::span<const std::string> Names)
{
    const std::string N = ExponentTwoDecimals(Fit.Law.N);
    const bool MoreThanTwo = Fit.Ratings.size() > 2;
    const TFittedRating& Worst = Fit.Ratings[Fit.Worst];
    const std::string WorstLine = "Worst rating: "
                                + (Fit.Worst < Names.size() ? Names[Fit.Worst] + ", " : std::string()) + GivenText(Worst.Hours) + " h, " + GivenText(Worst.Capacity) + " Ah, "
                                + SignedPercentText(Worst.ResidualPercent, 1) + " from the fitted " + FigureText(Worst.Fitted, "Ah") + "\n";
    std::string Warnings;
    for (const std::string& Warning : Fit.Warnings)
        Warnings += "Warning: " + CapitalSentence(Warning) + "\n";

    const std::string Interval = IntervalText(Fit, Names.empty() ? "ratings" : "tests") + '\n';

    std::string Lines;
    if (!Explain) {
        Lines += N + '\n';
        Lines += Interval;
        if (MoreThanTwo) {
            Lines += "R^2 = " + RSquaredText(Fit.RSquared) + '\n';
            Lines += WorstLine;
        }
        return Lines + Warnings + NotesLines(Fit.Law.N);
    }

    Lines += "Ratings (H h, C Ah, I = C / H):\n";
    for (const TFittedRating& R : Fit.Ratings)
        Lines += "  " + RatingLine(R.Hours, R.Capacity);
    if (!MoreThanTwo) {
        const TFittedRating& Shorter = Fit.Ratings[0].Hours > Fit.Ratings[1].Hours ? Fit.Ratings[1] : Fit.Ratings[0];
        const TFittedRating& Longer = &Shorter == &Fit.Ratings[0] ? Fit.Ratings[1] : Fit.Ratings[0];
        Lines += "n = (log H2 - log H1) / (log I1 - log I2) = " + PairFormula(Shorter, Longer) + " = " + N + '\n';
        Lines += Interval;
        Lines += LawLine(Fit.Law);
        return Lines + NotesLines(Fit.Law.N);
    }

    Lines += "n = -slope of the least-squares line of log H on log I = " + N + '\n';
    Lines += "SE of the slope = sqrt(SSE / (N - 2) / Sxx) = " + PlainSignificantText(Fit.Interval->StandardError, 4)
           + ", t(97.5 %, " + CountText(Fit.Ratings.size() - 2) + ") = " + QuantityText(Fit.Interval->T, 3) + '\n';
    Lines += Interval;
    Lines += "R^2 = " + RSquaredText(Fit.RSquared) + '\n';
    Lines += LawLine(Fit.Law);
    Lines += "Residuals (C / fitted - 1):\n";
    for (const TFittedRating& R : Fit.Ratings)
        Lines += "  " + GivenText(R.Hours) + " h: " + GivenText(R.Capacity) + " Ah, fitted " + FigureText(R.Fitted, "Ah") + ", "
               + SignedPercentText(R.ResidualPercent, 1) + '\n';
    Lines += WorstLine;
    Lines += "Pairs in order of hours, n = (log H2 - log H1) / (log I1 - log I2):\n";
    for (const TPairExponent& Pair : Fit.Pairs) {
        Lines += "  " + PairHours(Pair) + ": ";
        if (!Pair.N) {
            Lines += "no exponent (equal currents)\n";
            continue;
        }
        Lines += "n = " + PairFormula(Pair.FromHours, Pair.FromCurrent, Pair.ToHours, Pair.ToCurrent) + " = "
               + ExponentTwoDecimals(*Pair.N);
        Lines += Pair.FarFromFit ? ", more than 0.1 from the fit\n" : "\n";
    }
    return Lines + Warnings + NotesLines(Fit.Law.N);
}

std::string ReserveReport(const TReserve& Reserve, bool Explain)
{
    const TLaw Law = LawFromReserve(Reserve);
    const std::string N = ExponentTwoDecimals(Law.N);
    if (!Explain)
        return N + '\n' + NotesLines(Law.N);
    const TDischargeTest Reserved = ReserveTest(Reserve), Rated = C20Test(Reserve);
    std::string Lines;
    Lines += "Reserve capacity: RC = " + GivenText(Reserve.Minutes) + " min at 25 A, a test of 25 A for RC / 60 = "
           + FigureText(Reserved.Hours, "h") + "\n";
    Lines += "20-hour capacity: C20 = " + GivenText(Reserve.C20) + " Ah, a test of C20 / 20 = "
           + FigureText(Rated.Amperes, "A") + " for 20 h\n";
    Lines += "n = log(20 / (RC / 60)) / log(25 / (C20 / 20)) = log(20 / " + FigureText(Reserved.Hours) + ") / log(25 / "
           + FigureText(Rated.Amperes) + ") = " + N + '\n';
    Lines += LawLine(Law);
    Lines += NotesLines(Law.N);
    return Lines;
}

std::string CoveredText(const TLaw& Law)
{
    if (!Law.Covers)
        return {};
    return "measured from " + FigureText(Law.Covers->Lowest, "A") + " to " + FigureText(Law.Covers->Highest, "A");
}

std::string IntervalText(const TLaw& Law, std::string_view Points)
{
    // Two points make a line with nothing left over to measure its scatter.
    const std::string Covered = CoveredText(Law);
    return "From two " + std::string(Points) + " no interval of n can be given"
         + (Covered.empty() ? std::string() : "; " + Covered);
}

std::string IntervalText(const TFit& Fit, std::string_view Points)
{
    if (!Fit.Interval)
        return IntervalText(Fit.Law, Points);
    const std::string Covered = CoveredText(Fit.Law);
    const std::string Tail = Covered.empty() ? std::string() : "; " + Covered;
    const TExponentInterval& I = *Fit.Interval;
    // Two decimals as n is shown; a third for an interval narrower than
    // +-0.05, which two would round onto n itself or across 1.00.
    // Trailing zeros kept, as n's own two decimals are.
    const int Decimals = I.HalfWidth < 0.05L ? 3 : 2;
    const long double Scale = Decimals == 3 ? 1000 : 100;
    const auto Fixed = [&](long double Value) {
        return std::fabs(Value) < 1e6L ? ScaledToStr(Decimals, RoundAway(Value * Scale)) : FigureText(Value);
    };
    std::string Text = "95 % interval of n: " + Fixed(I.Low) + " to " + Fixed(I.High) + " (± " + Fixed(I.HalfWidth)
                     + ", " + CountText(I.Count) + " " + std::string(Points) + ")";
    if (I.HoldsOne())
        Text += ", indistinguishable from 1.00";
    return Text + Tail;
}

std::string ExtrapolationText(const TLaw& Law, long double Amperes, std::string_view What, std::string_view Current)
{
    const std::optional<TExtrapolation> Beyond = ExtrapolationOf(Law, Amperes);
    if (!Beyond)
        return {};
    // Far beyond the range as a ratio, "10 times below"; near it as a
    // share of the end, "4.5 % above", which a ratio of 1.0 would hide.
    const std::string Side = Beyond->Below ? " below" : " above";
    std::string HowFar;
    if (Beyond->Times >= 2)
        HowFar = QuantityText(Beyond->Times, Beyond->Times < 10 ? 1 : 0) + " times" + Side;
    else
        HowFar = PercentText((Beyond->Below ? 1 - 1 / Beyond->Times : Beyond->Times - 1) * 100) + Side;
    // A current named before its value stands between commas.
    return std::string(What) + " is extrapolated: " + std::string(Current) + FigureText(Amperes, "A")
         + (Current.empty() ? " is " : ", is ") + HowFar
         + (Beyond->Below ? " the lowest" : " the highest") + " current measured, " + FigureText(Beyond->Edge, "A");
}

std::string ExponentReport(long double N, const TRating& Rating, bool Explain)
{
    const TLaw Law = LawFromExponent(N, Rating);
    const std::string Rounded = ExponentTwoDecimals(Law);
    if (!Explain)
        return Rounded + '\n' + NotesLines(Law);
    std::string Lines;
    Lines += "n = " + GivenText(N) + ", as published\n";
    Lines += "Rating: " + RatingLine(Rating.Hours, Rating.Capacity);
    Lines += LawLine(Law);
    Lines += "n = " + Rounded + '\n';
    return Lines + NotesLines(Law);
}

std::string WattsLines(long double Watts, long double Volts, bool Explain)
{
    const long double Amperes = CurrentFromWatts(Watts, Volts);
    if (!Explain)
        return {};
    return "I = P / U = " + GivenText(Watts) + " W / " + GivenText(Volts) + " V = " + FigureText(Amperes, "A") + "\n";
}

std::string LoadLines(const TLaw& Law, long double Amperes, bool Explain)
{
    const long double Hours = Runtime(Law, Amperes);
    const long double Delivered = Amperes * Hours;
    if (std::isinf(Delivered))
        throw TFailure(MsgDeliveredTooLarge);
    const std::string Beyond = ExtrapolationText(Law, Amperes, "the runtime");
    const std::string Note = Beyond.empty() ? std::string() : "Note: " + CapitalSentence(Beyond) + '\n';
    if (!Explain)
        return "Runtime = " + FigureText(Hours, "h") + "\nCapacity delivered = " + FigureText(Delivered, "Ah") + "\n" + Note;
    const std::string I = FigureText(Amperes);
    std::string Lines;
    Lines += "Runtime = H * (C / (I * H))^n = " + GivenText(Law.Hours) + " * (" + FigureText(Law.Capacity) + " / (" + I + " * "
           + GivenText(Law.Hours) + "))^" + Unrounded(Law.N) + " = " + FigureText(Hours, "h") + "\n";
    // The runtime unrounded here, so the product reads as the one computed.
    Lines += "Capacity delivered = I * t = " + I + " * " + PlainSignificantText(Hours, 6) + " = " + FigureText(Delivered, "Ah") + "\n";
    return Lines + Note;
}

std::string RateLines(const TLaw& Law, long double Hours, bool Explain)
{
    const long double Capacity = CapacityAt(Law, Hours);
    const std::string Head = "Capacity at " + GivenText(Hours) + " h = ";
    // The rate's current is the capacity it gives over its hours.
    const std::string Beyond = ExtrapolationText(Law, CheckedDivide(Capacity, Hours),
                                                 "the capacity at " + GivenText(Hours) + " h", "its current, ");
    const std::string Note = Beyond.empty() ? std::string() : "Note: " + CapitalSentence(Beyond) + '\n';
    if (!Explain || Hours == Law.Hours)
        return Head + FigureText(Capacity, "Ah") + "\n" + Note;
    return Head + "C * (H' / H)^(1 - 1/n) = " + FigureText(Law.Capacity) + " * (" + GivenText(Hours) + " / "
         + GivenText(Law.Hours) + ")^(1 - 1/" + Unrounded(Law.N) + ") = " + FigureText(Capacity, "Ah") + "\n" + Note;
}

namespace {

std::string MonitorText(const TLaw& Law, const TMonitorSettings& Settings, bool Explain)
{
    const std::string N = ScaledToStr(2, Settings.NHundredths);
    std::string Lines = "Monitor exponent = ";
    if (Explain)
        Lines += "n on the 0.01 step = " + Unrounded(Law.N) + " -> ";
    Lines += N + '\n';
    // Ratings that state the C20 alike are one figure; ratings that differ
    // are averaged, and the user is told which they were.
    const std::vector<long double>& Stated = Settings.C20Ratings;
    const bool Differ = Stated.size() > 1 && Stated.front() != Stated.back();
    Lines += "Monitor capacity (C20) = ";
    if (Explain && Differ)
        Lines += "the mean of the datasheet's " + CountText(Stated.size()) + " ratings at 20 h = ";
    else if (Explain && Settings.C20Stated)
        Lines += "the datasheet's 20 h rating = ";
    else if (Explain && Law.Hours != 20)
        Lines += "C * (20 / H)^(1 - 1/n) = " + FigureText(Law.Capacity) + " * (20 / " + GivenText(Law.Hours) + ")^(1 - 1/"
               + Unrounded(Law.N) + ") = ";
    Lines += FigureText(Settings.C20, "Ah");
    // The stated figure is what the monitor's manual asks for; the fitted
    // law's differs by the rating's residual, and the user may wonder why.
    if (Explain && Settings.C20Stated && FigureText(CapacityAt(Law, 20)) != FigureText(Settings.C20))
        Lines += " (the fitted law gives " + FigureText(CapacityAt(Law, 20), "Ah") + ")";
    Lines += '\n';
    if (Settings.Clamped)
        Lines += "Note: Monitors take n from 1.00 to 1.50; " + ExponentTwoDecimals(Law) + " is set to " + N + ".\n";
    if (Differ) {
        constexpr std::size_t Listed = 5;
        std::string Capacities;
        for (std::size_t I = 0; I < Stated.size() && I < Listed; ++I) {
            const bool Last = I + 1 == Stated.size();
            Capacities += (I == 0 ? "" : Last ? " and " : ", ") + GivenText(Stated[I]) + " Ah";
        }
        if (Stated.size() > Listed)
            Capacities += " and " + CountText(Stated.size() - Listed) + " more";
        Lines += "Note: " + CountText(Stated.size()) + " ratings state the 20 h capacity, " + Capacities
               + "; the monitor's C20 is their mean.\n";
    }
    return Lines;
}

std::string UsesText(std::string ModeReport, const TLaw& Law, const TLawUses& Uses, bool Explain,
                     const TMonitorSettings& Monitor, const TFit* Fit = nullptr)
{
    if (!Uses.Any())
        return ModeReport;
    std::string Lines = Explain ? std::move(ModeReport) : "n = " + std::move(ModeReport);
    if (Uses.Amperes) {
        Lines += LoadLines(Law, *Uses.Amperes, Explain);
    } else if (Uses.Watts) {
        if (!Uses.Volts)
            RaiseInvalidOp(); // the front end asks for --volts before it gets here
        Lines += WattsLines(*Uses.Watts, *Uses.Volts, Explain);
        Lines += LoadLines(Law, CurrentFromWatts(*Uses.Watts, *Uses.Volts), Explain);
    }
    if (Uses.RateHours)
        Lines += RateLines(Law, *Uses.RateHours, Explain);
    if (Uses.Monitor) {
        Lines += MonitorText(Law, Monitor, Explain);
        if (Uses.MonitorCoefficient)
            Lines += "Monitor temperature coefficient = " + GivenText(*Uses.MonitorCoefficient) + " %/°C\n";
    }
    if (Uses.Coefficient)
        Lines += Uses.Coefficient(Explain);
    if (Uses.Profile)
        Lines = Explain ? Lines + Uses.Profile(Law, Fit, true) : Uses.Profile(Law, Fit, false) + Lines;
    return Lines;
}

} // namespace

std::string MonitorLines(const TLaw& Law, bool Explain)
{
    return MonitorText(Law, MonitorSettings(Law), Explain);
}

std::string MonitorLines(const TFit& Fit, bool Explain)
{
    return MonitorText(Fit.Law, MonitorSettings(Fit), Explain);
}

std::string ReportWithUses(std::string ModeReport, const TLaw& Law, const TLawUses& Uses, bool Explain)
{
    // The monitor's settings only when asked for: they may fail where the rest does not.
    return UsesText(std::move(ModeReport), Law, Uses, Explain, Uses.Monitor ? MonitorSettings(Law) : TMonitorSettings{});
}

std::string ReportWithUses(std::string ModeReport, const TFit& Fit, const TLawUses& Uses, bool Explain)
{
    return UsesText(std::move(ModeReport), Fit.Law, Uses, Explain,
                    Uses.Monitor ? MonitorSettings(Fit) : TMonitorSettings{}, &Fit);
}

} // namespace Voltmere
