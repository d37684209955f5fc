/*
 * Temperature is turned into the share of a battery's capacity that is left, either by
 * interpolating in a table of points or by a monitor's straight line below a reference
 * temperature, and the line's coefficient can be fitted to a table. Typed text passes through the
 * readers first, which hand back a problem as text and leave the caller to look at it before using
 * the values. TableAt relies on the ascending order the table reader establishes, and both the
 * factor and the fitting go through it. Fitting tries each monitor setting, measures its worst
 * miss over a band of temperatures and keeps the smallest.
 */
#include "Common/Profiles/Temperature.h"

#include "Common/Profiles/BankValues.h"
#include "Common/Text/Figures.h"
#include "Common/Text/Quantity.h"
#include "Common/Text/Sentences.h"
#include "Platform/Characters.h"
#include "Platform/Failure.h"

#include <algorithm>
#include <cmath>

namespace Voltmere {

namespace {

// A computed error this close to another is the same error: the line and
// the table are sums of a few decimals.
constexpr long double SameError = 1e-9L;

// The table's value at Celsius, in %: linear between its points, the
// nearest end's value beyond them.
long double TableAt(const std::vector<TTemperaturePoint>& Table, long double Celsius)
{
    // The table must hold a point and be in ascending order. These two returns also guard the
    // search below: past them Celsius lies strictly between the first and last points, so the
    // iterator found is neither begin nor end and the point before it exists.
    if (Celsius <= Table.front().Celsius)
        return Table.front().Percent;
    if (Celsius >= Table.back().Celsius)
        return Table.back().Percent;
    const auto Above = std::upper_bound(Table.begin(), Table.end(), Celsius,
                                        [](long double C, const TTemperaturePoint& P) { return C < P.Celsius; });
    const TTemperaturePoint& High = *Above;
    const TTemperaturePoint& Low = *(Above - 1);
    // High is strictly warmer than Celsius and Low is not, so the divisor is above zero. With 0:80
    // and 25:100 at 10 °C the share is 0.4, giving 80 + 0.4 * 20 = 88 %.
    const long double Share = (Celsius - Low.Celsius) / (High.Celsius - Low.Celsius);
    return Low.Percent + Share * (High.Percent - Low.Percent);
}

// The monitor's line at Celsius, in %: 100 - k * (reference - T) below the
// reference, 100 at or above it.
long double LineAt(long double PercentPerDegree, long double ReferenceCelsius, long double Celsius)
{
    if (!(Celsius < ReferenceCelsius))
        return 100;
    // With 0.5 %/°C and a reference of 20 °C, 0 °C gives 90 %. The result is not held at zero: far
    // enough below the reference it turns negative, which TemperatureProblem reports.
    return 100 - PercentPerDegree * (ReferenceCelsius - Celsius);
}

// As a fraction of 1, not in percent. A table, when there is one, takes precedence and the line's
// coefficient and reference are then ignored.
long double FactorAt(const TTemperature& T)
{
    if (!T.Table.empty())
        return TableAt(T.Table, T.Celsius) / 100;
    return LineAt(T.PercentPerDegree, T.ReferenceCelsius, T.Celsius) / 100;
}

} // namespace

// Empty when the factor is above zero. It lets a caller get the message as text, where
// TemperatureFactor throws the same message.
std::string TemperatureProblem(const TTemperature& T)
{
    if (FactorAt(T) > 0)
        return {};
    return "at " + QuantityText(T.Celsius, 2) + " °C, " + QuantityText(T.PercentPerDegree, 3) + " %/°C below "
         + QuantityText(T.ReferenceCelsius, 2) + " °C leaves the battery no capacity";
}

// Throws TFailure instead of returning zero or less, so a caller that scales or divides by the
// result gets a positive number.
long double TemperatureFactor(const TTemperature& T)
{
    if (const std::string Problem = TemperatureProblem(T); !Problem.empty())
        throw TFailure(Problem);
    return FactorAt(T);
}

// Tells that the end value was held, which is no failure. The ends themselves count as inside: a
// table from 0 to 25 °C gives no note at 0 °C, but one at -10 °C.
std::string TemperatureNote(const TTemperature& T)
{
    if (T.Table.empty())
        return {};
    const bool Below = T.Celsius < T.Table.front().Celsius;
    if (!Below && !(T.Celsius > T.Table.back().Celsius))
        return {};
    const TTemperaturePoint& End = Below ? T.Table.front() : T.Table.back();
    return GivenText(T.Celsius) + " °C lies beyond the temperature table (" + GivenText(T.Table.front().Celsius)
         + " to " + GivenText(T.Table.back().Celsius) + " °C): its value at " + GivenText(End.Celsius) + " °C, "
         + GivenText(End.Percent) + " %, is taken";
}

// Points may be typed in any order and come back sorted. Whenever Problem is set, Points is empty;
// text without any point leaves both empty, so that case is not reported as a problem.
TTemperatureTableReading ReadTemperatureTable(std::string_view Name, std::string_view Text)
{
    TTemperatureTableReading R;
    // Spaces and commas part the points, so neither can stand inside one: "25 : 100" falls into
    // three pieces, and the first is refused for want of a colon. A run of separators counts as
    // one.
    const auto Separator = [](char C) { return C == ',' || C == ';' || C == ' ' || C == '\t'; };
    std::size_t At = 0;
    std::size_t Count = 0;
    while (At < Text.size()) {
        while (At < Text.size() && Separator(Text[At]))
            ++At;
        if (At == Text.size())
            break;
        std::size_t End = At;
        while (End < Text.size() && !Separator(Text[End]))
            ++End;
        const std::string_view Pair = Text.substr(At, End - At);
        At = End;
        // Counted in the order typed, before sorting, so a message points at the place in the
        // user's own text.
        const std::string Point = std::string(Name) + ", point " + std::to_string(++Count);
        const std::size_t Colon = Pair.find(':');
        if (Colon == std::string_view::npos) {
            R.Problem = Point + " " + QuotedText(Pair) + " is not °C:% (as 25:100)";
            R.Points.clear();
            return R;
        }
        std::string_view Percent = Pair.substr(Colon + 1);
        if (Percent.ends_with('%'))
            Percent.remove_suffix(1);
        TTemperaturePoint P;
        if (std::string Problem = ReadInRange(Point + ", its temperature", Pair.substr(0, Colon), TemperatureRange,
                                              P.Celsius);
            !Problem.empty()) {
            R.Problem = std::move(Problem);
            R.Points.clear();
            return R;
        }
        if (std::string Problem = ReadInRange(Point + ", its capacity", Percent, TablePercentRange, P.Percent);
            !Problem.empty()) {
            R.Problem = std::move(Problem);
            R.Points.clear();
            return R;
        }
        R.Points.push_back(P);
    }
    if (R.Points.empty())
        return R;
    // TableAt's search and its end values need this order, and it brings equal temperatures side
    // by side, so comparing neighbours below finds every repeat: 0:80, 25:100, 0:90 becomes 0, 0,
    // 25.
    std::stable_sort(R.Points.begin(), R.Points.end(),
                     [](const TTemperaturePoint& A, const TTemperaturePoint& B) { return A.Celsius < B.Celsius; });
    for (std::size_t I = 1; I < R.Points.size(); ++I)
        if (R.Points[I].Celsius == R.Points[I - 1].Celsius) {
            R.Problem = std::string(Name) + " gives " + GivenText(R.Points[I].Celsius) + " °C twice";
            R.Points.clear();
            return R;
        }
    // A single point would make TableAt answer the same percentage at every temperature.
    if (R.Points.size() < 2) {
        R.Problem = std::string(Name) + " holds one point; a table needs two at least";
        R.Points.clear();
    }
    return R;
}

// Gives the pair form ReadTemperatureTable splits, as "0:80, 25:100"; the comma and space between
// points are both separators there.
std::string TemperatureTableText(const std::vector<TTemperaturePoint>& Points)
{
    std::string Text;
    for (const TTemperaturePoint& P : Points)
        Text += (Text.empty() ? "" : ", ") + GivenText(P.Celsius) + ":" + GivenText(P.Percent);
    return Text;
}

// Takes the largest gap between table and line, in percentage points, looking only at the band's
// ends and the bends inside it. For 0:80, 25:100 over 0 to 25 °C with reference 20 and 0.5 %/°C,
// the gaps at 0, 20 and 25 °C are 10, 4 and 0, so the worst is 10 at 0 °C.
TCoefficientFit CoefficientError(const std::vector<TTemperaturePoint>& Table, long double Low, long double High,
                                 long double ReferenceCelsius, long double PercentPerDegree)
{
    // Both are straight between these temperatures: the worst lies at one.
    std::vector<long double> Where{Low, High};
    for (const TTemperaturePoint& P : Table)
        if (P.Celsius > Low && P.Celsius < High)
            Where.push_back(P.Celsius);
    if (ReferenceCelsius > Low && ReferenceCelsius < High)
        Where.push_back(ReferenceCelsius);
    // The reference was added last, out of order; the tie rule in the loop picks the coldest only
    // if the temperatures ascend.
    std::sort(Where.begin(), Where.end());
    TCoefficientFit Fit;
    Fit.PercentPerDegree = PercentPerDegree;
    Fit.WorstCelsius = Where.front();
    for (const long double Celsius : Where) {
        const long double Error = std::fabs(TableAt(Table, Celsius) - LineAt(PercentPerDegree, ReferenceCelsius, Celsius));
        // The coldest of equal errors: where sizing for the cold meets it first.
        if (Error > Fit.WorstPoints + SameError) {
            Fit.WorstPoints = Error;
            Fit.WorstCelsius = Celsius;
        }
    }
    return Fit;
}

TCoefficientFit BestCoefficient(const std::vector<TTemperaturePoint>& Table, long double Low, long double High,
                                long double ReferenceCelsius)
{
    // The monitor's settings, 0.05 to 0.95 in steps of 0.05, as hundredths so
    // each is the decimal the monitor shows.
    const int First = static_cast<int>(std::lround(MonitorCoefficientLowest * 100));
    // Rounded, not cut off: a product a hair under a whole number would otherwise lose a
    // hundredth, and the loop would stop short of the highest setting.
    const int Last = static_cast<int>(std::lround(MonitorCoefficientHighest * 100));
    const int Step = static_cast<int>(std::lround(MonitorCoefficientStep * 100));
    TCoefficientFit Best;
    // Makes the first setting win outright, so the starting contents of Best never enter a
    // comparison.
    bool Any = false;
    for (int Hundredths = First; Hundredths <= Last; Hundredths += Step) {
        const TCoefficientFit Fit
            = CoefficientError(Table, Low, High, ReferenceCelsius, static_cast<long double>(Hundredths) / 100);
        // Ascending, so the larger of two alike wins: the battery counted smaller.
        if (!Any || Fit.WorstPoints <= Best.WorstPoints + SameError) {
            Best = Fit;
            Any = true;
        }
    }
    // One step past the highest would miss less: the table is steeper than
    // any setting.
    const TCoefficientFit Beyond = CoefficientError(Table, Low, High, ReferenceCelsius,
                                                    static_cast<long double>(Last + Step) / 100);
    // The equality is exact because both sides divide the same whole number by 100. For 0:70,
    // 25:100 over 0 to 25 °C with reference 25, the setting 0.95 misses by 6.25 points and 1.00 by
    // 5, so Steeper is set.
    Best.Steeper = Best.PercentPerDegree == static_cast<long double>(Last) / 100
                && Beyond.WorstPoints < Best.WorstPoints - SameError;
    return Best;
}

// Splits at the first "..", so "0..25" gives 0 and 25. Unlike the table reader it does not clear
// its values on failure, so Low and High mean something only when Problem is empty.
TBandReading ReadTemperatureBand(std::string_view Name, std::string_view Text)
{
    TBandReading R;
    const std::size_t Dots = Text.find("..");
    if (Dots == std::string_view::npos) {
        R.Problem = std::string(Name) + " " + QuotedText(Text) + " is not LOW..HIGH in °C (as 0..25)";
        return R;
    }
    if (std::string Problem = ReadInRange(std::string(Name) + ", its lower end", Text.substr(0, Dots),
                                          TemperatureRange, R.Low);
        !Problem.empty()) {
        R.Problem = std::move(Problem);
        return R;
    }
    if (std::string Problem = ReadInRange(std::string(Name) + ", its upper end", Text.substr(Dots + 2),
                                          TemperatureRange, R.High);
        !Problem.empty()) {
        R.Problem = std::move(Problem);
        return R;
    }
    // Equal ends are refused too, so a band that is read has some width.
    if (!(R.Low < R.High))
        R.Problem = std::string(Name) + " " + QuotedText(Text) + " must go from a lower to a higher temperature";
    return R;
}

std::string CoefficientLines(const std::vector<TTemperaturePoint>& Table, long double Low, long double High,
                             long double ReferenceCelsius, bool Explain)
{
    const TCoefficientFit Fit = BestCoefficient(Table, Low, High, ReferenceCelsius);
    const std::string Band = GivenText(Low) + " to " + GivenText(High) + " °C";
    std::string Lines = "Monitor temperature coefficient over " + Band + " = " + QuantityText(Fit.PercentPerDegree, 2)
                      + " %/°C, worst error " + QuantityText(Fit.WorstPoints, 1) + " points at "
                      + GivenText(Fit.WorstCelsius) + " °C\n";
    if (Explain) {
        Lines += "  (the setting on the 0.05 step from 0.05 to 0.95 %/°C whose line, 100 % at or above "
               + GivenText(ReferenceCelsius) + " °C, misses the table least at its worst)\n";
        // Worked over the same table, band and reference as the best fit, so the two worst errors
        // can be compared directly.
        const TCoefficientFit Usual = CoefficientError(Table, Low, High, ReferenceCelsius, 0.5L);
        Lines += "  At 0.5 %/°C the worst error would be " + QuantityText(Usual.WorstPoints, 1) + " points at "
               + GivenText(Usual.WorstCelsius) + " °C\n";
    }
    // Written whether or not Explain is set, since the fit is then limited by the monitor's range.
    if (Fit.Steeper)
        Lines += "Note: The table falls faster than " + QuantityText(MonitorCoefficientHighest, 2)
               + " %/°C, the most a monitor takes.\n";
    return Lines;
}

// Takes the three fields as typed. A blank table or band leaves both Lines and Problem empty,
// meaning nothing was asked; otherwise the first problem met, in the order table, band, reference,
// ends the work.
TBandCoefficient BandCoefficient(std::string_view Table, std::string_view Band, std::string_view Reference)
{
    TBandCoefficient Out;
    if (IsBlank(Table, CellSpaces) || IsBlank(Band, CellSpaces))
        return Out;
    const TTemperatureTableReading Points = ReadTemperatureTable("the temperature table", Table);
    if (!Points.Problem.empty()) {
        Out.Problem = Points.Problem;
        return Out;
    }
    const TBandReading Read = ReadTemperatureBand("the coefficient's band", Band);
    if (!Read.Problem.empty()) {
        Out.Problem = Read.Problem;
        return Out;
    }
    // Stands when the reference field is blank; a filled field replaces it or stops with a
    // problem.
    long double ReferenceCelsius = 20;
    if (!IsBlank(Reference, CellSpaces))
        if (std::string Problem = ReadInRange("the reference temperature", Reference, ReferenceRange, ReferenceCelsius);
            !Problem.empty()) {
            Out.Problem = std::move(Problem);
            return Out;
        }
    Out.Lines = CoefficientLines(Points.Points, Read.Low, Read.High, ReferenceCelsius, false);
    return Out;
}

} // namespace Voltmere
