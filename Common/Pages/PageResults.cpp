#include "Common/Pages/PageResults.h"

#include "Platform/Characters.h"

#include "Common/Calculator/NumberText.h"
#include "Common/Law/Report.h"
#include "Common/Text/Sentences.h"
#include "Platform/Failure.h"

#include <cmath>
#include <utility>

namespace Voltmere {

namespace {

// Hours, amperes and ampere-hours as every computed figure is written: two
// decimals, three digits below 0.1 so a runtime of minutes keeps its
// digits, and one beyond any battery said as such.
std::string Amount(long double Value, std::string_view Unit)
{
    return FigureText(Value, Unit);
}

// A residual as the summary writes it, "+1.3 %", "-0.4 %".
std::string SignedPercent(long double Percent)
{
    return SignedPercentText(Percent, ResidualDecimals);
}

std::string NoteLine(const std::string& Note)
{
    return "Note: " + CapitalSentence(Note) + "\n";
}

} // namespace

std::vector<std::string> ShownLines(const std::vector<std::string>& Lines, std::size_t Max)
{
    if (Lines.size() <= Max)
        return Lines;
    // The "and N more" line takes the place of one, so the count shown is Max.
    const std::size_t Kept = Max > 0 ? Max - 1 : 0;
    std::vector<std::string> Shown(Lines.begin(), Lines.begin() + static_cast<std::ptrdiff_t>(Kept));
    Shown.push_back("and " + std::to_string(Lines.size() - Kept) + " more");
    return Shown;
}

// ---- With discharge tests ----------------------------------------------------

TTestsResults SolveTests(const TDischargeTest& First, const TDischargeTest& Second)
{
    TTestsResults R;
    for (const auto& [Test, What] : {std::pair{&First, "the capacity of test 1 (I1 * t1)"},
                                     std::pair{&Second, "the capacity of test 2 (I2 * t2)"}})
        if (std::string Problem = TestCapacityProblem(*Test, What); !Problem.empty())
            throw TFailure(Problem);
    R.Law = LawFromTests(First, Second);
    R.N = ExponentTwoDecimals(R.Law.N);
    R.Interval = IntervalText(R.Law, "tests");
    R.Notes = ExponentNotes(R.Law.N);
    R.Plot = TestsPlot(First, Second, R.Law, "n = " + R.N);
    R.PlotDescription = R.Plot.Refused.empty()
                          ? "Runtime against current, both on log scales: the two tests and the law through them, n = "
                                + R.N + "."
                          : R.Plot.Refused;
    // The summary says what the page shows, the currents measured too.
    R.Summary = TestsReport(First, Second, true) + R.Interval + "\n";
    return R;
}

TFieldReading ReadReserveField(std::string_view Name, std::string_view Text)
{
    return ReadFieldInRange(Name, Text, ReserveMinutesRange);
}

TTestsResults SolveReserve(const TReserve& Reserve)
{
    TTestsResults R;
    R.Law = LawFromReserve(Reserve);
    R.N = ExponentTwoDecimals(R.Law.N);
    R.Notes = ExponentNotes(R.Law.N);
    R.Plot = TestsPlot(ReserveTest(Reserve), C20Test(Reserve), R.Law, "n = " + R.N);
    R.PlotDescription = R.Plot.Refused.empty()
                          ? "Runtime against current, both on log scales: 25 A for the reserve minutes, the 20-hour "
                            "rating and the law through them, n = "
                                + R.N + "."
                          : R.Plot.Refused;
    R.Summary = ReserveReport(Reserve, true);
    return R;
}

// ---- From a datasheet ---------------------------------------------------------


std::string DatasheetSummary(const TFit& Fit, const TModelFits& Models)
{
    return FitReport(Fit, true) + "\n" + ModelsReport(Models, std::nullopt, true);
}

TDatasheetResults SolveDatasheet(std::span<const TRating> Ratings, TDatasheetView View, bool WithSummary)
{
    TDatasheetResults R;
    R.Fit = FitRatings(Ratings);
    R.N = ExponentTwoDecimals(R.Fit.Law.N);
    R.RSquared = RSquaredText(R.Fit.RSquared);
    R.Interval = IntervalText(R.Fit);
    for (const TFittedRating& Rating : R.Fit.Ratings)
        R.Residuals.push_back(SignedPercent(Rating.ResidualPercent));
    for (const TPairExponent& Pair : R.Fit.Pairs) {
        // As ShownLines would cut the whole list, without writing the
        // thousands of lines a large table has.
        if (R.Fit.Pairs.size() > ShownLineCount && R.Pairs.size() == ShownLineCount - 1) {
            R.Pairs.push_back("and " + std::to_string(R.Fit.Pairs.size() - R.Pairs.size()) + " more");
            break;
        }
        std::string Line = GivenText(Pair.FromHours) + " h to " + GivenText(Pair.ToHours) + " h";
        for (const auto& [Count, Hours] :
             {std::pair{Pair.FromCount, Pair.FromHours}, std::pair{Pair.ToCount, Pair.ToHours}})
            if (Count > 1)
                Line += " (" + CountText(Count) + " ratings at " + GivenText(Hours) + " h)";
        Line += Pair.N ? ": n = " + ExponentTwoDecimals(*Pair.N) : std::string(": no exponent");
        if (Pair.FarFromFit)
            Line += ", far from the fit";
        R.Pairs.push_back(std::move(Line));
    }
    R.Warnings = R.Fit.Warnings;
    for (std::string& Note : ExponentNotes(R.Fit.Law.N))
        R.Warnings.push_back(std::move(Note));
    const bool MoreThanTwo = R.Fit.Ratings.size() > 2;
    R.Plot = DatasheetPlot(R.Fit, View, "n = " + R.N + (MoreThanTwo ? ", R² = " + R.RSquared : std::string()));
    R.Models = FitModels(Ratings);
    R.ModelRows = ModelRows(R.Models);
    for (const std::string& Note : PartingNotes(R.Models))
        R.ModelNotes.push_back(CapitalSentence(Note));
    AddModelCurves(R.Plot, R.Models, View);

    const TFittedRating& Worst = R.Fit.Ratings[R.Fit.Worst];
    const std::string Axes = View == TDatasheetView::RuntimeAgainstCurrent ? "Runtime against current"
                                                                          : "Capacity against hour rate";
    R.PlotDescription = R.Plot.Refused.empty()
                          ? Axes + ", both on log scales: " + std::to_string(R.Fit.Ratings.size())
                                + " ratings and the fitted law, n = " + R.N + ", R² = " + R.RSquared
                                + "; the worst fit is the " + QuantityText(Worst.Hours) + " h rating, "
                                + SignedPercent(Worst.ResidualPercent) + "."
                          : R.Plot.Refused;

    if (WithSummary)
        R.Summary = DatasheetSummary(R.Fit, R.Models);
    return R;
}

// ---- At a load --------------------------------------------------------------------

std::string ExponentSourceText(TExponentSource Source)
{
    switch (Source) {
    case TExponentSource::Tests:
        return "from the discharge tests";
    case TExponentSource::Datasheet:
        return "fitted to the datasheet";
    case TExponentSource::Logs:
        return "from the discharge logs";
    case TExponentSource::Typed:
        break;
    }
    return "typed";
}

TLoadResults SolveLoad(long double N, const TRating& Rating, long double Load, bool Watts, long double Volts,
                       TExponentSource Source, std::optional<TCurrentRange> Covers)
{
    TLoadResults R;
    if (!InRange(Watts ? TQuantityKind::Watts : TQuantityKind::Amperes, Load))
        throw TFailure(DerivedOutOfRange("the load", Load, Watts ? TQuantityKind::Watts : TQuantityKind::Amperes));
    if (std::string Problem = RatingCurrentProblem(Rating, "the current of the rating (C / H)"); !Problem.empty())
        throw TFailure(Problem);
    R.Law = LawFromExponent(N, Rating);
    R.Law.Covers = Covers;
    R.Amperes = Watts ? CurrentFromWatts(Load, Volts) : Load;
    if (Watts && !InRangeWithinRounding(TQuantityKind::Amperes, R.Amperes))
        throw TFailure(DerivedOutOfRange("the current of the load (P / U)", R.Amperes, TQuantityKind::Amperes));
    R.Runtime = Runtime(R.Law, R.Amperes);
    R.Current = Amount(R.Amperes, "A");
    R.RuntimeText = Amount(R.Runtime, "h");
    R.Delivered = Amount(R.Amperes * R.Runtime, "Ah");
    R.C20 = Amount(CapacityAt(R.Law, 20), "Ah");
    const TMonitorSettings Monitor = MonitorSettings(R.Law);
    R.MonitorN = ScaledToStr(2, Monitor.NHundredths);
    R.MonitorC20 = Amount(Monitor.C20, "Ah");
    if (Monitor.Clamped)
        R.Notes.push_back("A monitor takes n from 1.00 to 1.50: set " + R.MonitorN + " (n is "
                          + ExponentTwoDecimals(R.Law) + ").");
    for (std::string& Note : ExponentNotes(R.Law))
        R.Notes.push_back(std::move(Note));
    R.Extrapolated = ExtrapolationText(R.Law, R.Amperes, "the runtime");
    if (!R.Extrapolated.empty())
        R.Notes.push_back(R.Extrapolated);
    if (std::string C20 = ExtrapolationText(R.Law, CapacityAt(R.Law, 20) / 20, "the capacity at 20 h", "its current, ");
        !C20.empty())
        R.Notes.push_back(std::move(C20));
    R.Plot = LoadPlot(R.Law, R.Amperes, R.Runtime, R.Current + ": runtime " + R.RuntimeText);

    const std::string LoadText = Watts ? Amount(Load, "W") + " at " + Amount(Volts, "V") + ", " + R.Current
                                       : R.Current;
    R.PlotDescription = R.Plot.Refused.empty()
                          ? "Runtime against load, both on log scales: at " + LoadText + " the runtime is "
                                + R.RuntimeText + " (n = " + ExponentTwoDecimals(R.Law) + ", "
                                + Amount(Rating.Capacity, "Ah") + " in " + Amount(Rating.Hours, "h") + ")."
                          : R.Plot.Refused;
    // The summary says each thing once, in the texts the fields show.
    std::string& S = R.Summary;
    S += "n = " + GivenText(N) + ", " + ExponentSourceText(Source) + "\n";
    if (Covers)
        S += "The law was " + CoveredText(R.Law) + "\n";
    S += "Rating: " + GivenText(Rating.Capacity) + " Ah in " + GivenText(Rating.Hours) + " h\n";
    S += "Load: " + (Watts ? GivenText(Load) + " W at " + GivenText(Volts) + " V = " + R.Current : R.Current) + "\n";
    S += "Runtime = H * (C / (I * H))^n = " + R.RuntimeText + "\n";
    S += "Capacity delivered = " + R.Delivered + "\n";
    S += "Capacity at 20 h (C20) = " + R.C20 + "\n";
    S += "Battery monitor: Peukert exponent " + R.MonitorN + ", battery capacity " + R.MonitorC20 + "\n";
    for (const std::string& Note : R.Notes)
        S += NoteLine(Note);
    return R;
}

} // namespace Voltmere
