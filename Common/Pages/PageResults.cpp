#include "Common/Pages/PageResults.h"

#include "Platform/Characters.h"

#include "Common/Calculator/NumberText.h"
#include "Common/Law/Report.h"
#include "Platform/Failure.h"

#include <cmath>
#include <utility>

namespace Voltmere {

namespace {

// Hours, amperes and ampere-hours to four significant digits, so a runtime
// of minutes or of years keeps its digits.
std::string Amount(long double Value, std::string_view Unit)
{
    return SignificantText(Value, 4) + " " + std::string(Unit);
}

// A residual to two decimals, "+1.25 %", "-0.4 %".
std::string SignedPercent(long double Percent)
{
    return SignedPercentText(Percent, 2);
}

} // namespace

TFieldReading ReadField(std::string_view Name, std::string_view Text, TQuantityKind Kind)
{
    TFieldReading Reading;
    if (IsBlank(Text, CellSpaces))
        return Reading;
    TQuantityReading Read = ReadQuantity(Name, Text, Kind);
    Reading.Value = Read.Value;
    Reading.Problem = std::move(Read.Problem);
    return Reading;
}

namespace {

// The load's field, in the unit the page's choice names: a bare number
// within the wider of the two ranges here, its own unit's in SolveLoad.
TFieldReading ReadLoadField(std::string_view Name, std::string_view Text)
{
    TFieldReading Reading = ReadField(Name, Text, TQuantityKind::Watts);
    if (Reading.Value && HasUnitOf(Text, TQuantityKind::Watts)) {
        Reading.Value.reset();
        Reading.Problem = std::string(Name) + " '" + EchoText(Text) + "' is not a number above zero";
    }
    return Reading;
}

} // namespace

TFieldReading ReadField(std::string_view Name, std::string_view Text)
{
    struct TNamed {
        std::string_view Name;
        TQuantityKind Kind;
    };
    static constexpr TNamed Fields[] = {
        {"I1", TQuantityKind::Amperes}, {"I2", TQuantityKind::Amperes}, {"t1", TQuantityKind::Hours},
        {"t2", TQuantityKind::Hours},   {"H", TQuantityKind::Hours},    {"C", TQuantityKind::AmpereHours},
        {"n", TQuantityKind::Exponent}, {"the voltage", TQuantityKind::Volts},
    };
    if (Name == "the load")
        return ReadLoadField(Name, Text);
    for (const TNamed& Field : Fields)
        if (Field.Name == Name)
            return ReadField(Name, Text, Field.Kind);
    TFieldReading Reading;
    Reading.Problem = std::string(Name) + " is no field the pages know the range of";
    return Reading;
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
    R.Notes = ExponentNotes(R.Law.N);
    R.Summary = TestsReport(First, Second, true);
    return R;
}

// ---- From a datasheet ---------------------------------------------------------

TDatasheetReading ReadDatasheet(std::span<const TRatingTexts> Rows)
{
    TDatasheetReading D;
    std::string FirstProblem;
    for (std::size_t Row = 0; Row < Rows.size(); ++Row) {
        const std::string Place = " in row " + std::to_string(Row + 1);
        TFieldReading Hours = ReadField("hours" + Place, Rows[Row].Hours, TQuantityKind::Hours);
        TFieldReading Capacity = ReadField("Ah" + Place, Rows[Row].Capacity, TQuantityKind::AmpereHours);
        const bool HoursBlank = IsBlank(Rows[Row].Hours, CellSpaces), CapacityBlank = IsBlank(Rows[Row].Capacity, CellSpaces);
        if (HoursBlank && !CapacityBlank)
            Hours.Problem = "the hours" + Place + " are missing";
        if (CapacityBlank && !HoursBlank)
            Capacity.Problem = "the Ah" + Place + " are missing";
        if (Hours.Value && Capacity.Value) {
            const TRating Rating{*Hours.Value, *Capacity.Value};
            Capacity.Problem = RatingCurrentProblem(Rating, "the current" + Place + " (Ah / hours)");
            if (Capacity.Problem.empty()) {
                D.Ratings.push_back(Rating);
                D.RowOfRating.push_back(Row);
            } else {
                Capacity.Value.reset();
            }
        }
        for (const TFieldReading* Cell : {&Hours, &Capacity})
            if (FirstProblem.empty())
                FirstProblem = Cell->Problem;
        D.Hours.push_back(std::move(Hours));
        D.Capacity.push_back(std::move(Capacity));
    }
    if (!FirstProblem.empty())
        D.Status = FirstProblem;
    else if (D.Ratings.size() < 2)
        D.Status = "Type two ratings at least: the hours and the Ah of each.";
    else
        D.Complete = true;
    return D;
}

TDatasheetResults SolveDatasheet(std::span<const TRating> Ratings)
{
    TDatasheetResults R;
    R.Fit = FitRatings(Ratings);
    R.N = ExponentTwoDecimals(R.Fit.Law.N);
    R.RSquared = QuantityText(R.Fit.RSquared, 4);
    for (const TFittedRating& Rating : R.Fit.Ratings)
        R.Residuals.push_back(SignedPercent(Rating.ResidualPercent));
    for (const TPairExponent& Pair : R.Fit.Pairs) {
        if (R.Pairs.size() == MaxListed) {
            R.Pairs.push_back("and " + CountText(R.Fit.Pairs.size() - MaxListed) + " more pairs");
            break;
        }
        std::string Line = SignificantText(Pair.FromHours) + " h to " + SignificantText(Pair.ToHours) + " h";
        for (const auto& [Count, Hours] :
             {std::pair{Pair.FromCount, Pair.FromHours}, std::pair{Pair.ToCount, Pair.ToHours}})
            if (Count > 1)
                Line += " (" + CountText(Count) + " ratings at " + SignificantText(Hours) + " h)";
        Line += Pair.N ? ": n = " + ExponentTwoDecimals(*Pair.N) : std::string(": no exponent");
        if (Pair.FarFromFit)
            Line += ", far from the fit";
        R.Pairs.push_back(std::move(Line));
    }
    R.Warnings = R.Fit.Warnings;
    for (std::string& Note : ExponentNotes(R.Fit.Law.N))
        R.Warnings.push_back(std::move(Note));
    R.Plot = DatasheetPlot(R.Fit);

    const TFittedRating& Worst = R.Fit.Ratings[R.Fit.Worst];
    R.PlotDescription = "Runtime against current, both on log scales: " + std::to_string(R.Fit.Ratings.size())
                      + " ratings and the fitted law, n = " + R.N + ", R² = " + R.RSquared
                      + "; the worst fit is the " + QuantityText(Worst.Hours) + " h rating, "
                      + SignedPercent(Worst.ResidualPercent) + ".";

    R.Summary = FitReport(R.Fit, true);
    return R;
}

// ---- At a load --------------------------------------------------------------------

TLoadResults SolveLoad(long double N, const TRating& Rating, long double Load, bool Watts, long double Volts)
{
    TLoadResults R;
    if (!InRange(Watts ? TQuantityKind::Watts : TQuantityKind::Amperes, Load))
        throw TFailure(DerivedOutOfRange("the load", Load, Watts ? TQuantityKind::Watts : TQuantityKind::Amperes));
    if (std::string Problem = RatingCurrentProblem(Rating, "the current of the rating (C / H)"); !Problem.empty())
        throw TFailure(Problem);
    R.Law = LawFromExponent(N, Rating);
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
    R.Plot = LoadPlot(R.Law, R.Amperes, R.Runtime);

    const std::string LoadText = Watts ? Amount(Load, "W") + " at " + Amount(Volts, "V") + ", " + R.Current
                                       : R.Current;
    R.PlotDescription = "Runtime against load, both on log scales: at " + LoadText + " the runtime is "
                      + R.RuntimeText + " (n = " + ExponentTwoDecimals(R.Law) + ", " + Amount(Rating.Capacity, "Ah")
                      + " in " + Amount(Rating.Hours, "h") + ").";
    R.Summary = ExponentReport(N, Rating, true) + (Watts ? WattsLines(Load, Volts, true) : std::string())
              + LoadLines(R.Law, R.Amperes, true) + RateLines(R.Law, 20, true) + MonitorLines(R.Law, true);
    return R;
}

} // namespace Voltmere
