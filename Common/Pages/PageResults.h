#pragma once
// What the window's workbench pages show, from the texts of their fields.
// A page reads each field (ReadField: a quantity, nothing yet, or a problem
// to show beside it), and once every field holds a quantity asks for its
// results: the texts to write back, the notes, the plot's numbers, the
// plot's description for screen readers and the summary "Copy" puts on the
// clipboard. Reading never fails; solving fails as the workbench does
// (equal currents, an overflow), and the page shows that message in place.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Common/Law/Law.h"
#include "Common/Law/Fit.h"
#include "Common/Pages/PlotSeries.h"
#include "Common/Text/Ranges.h"

namespace Voltmere {

// One field as read: a quantity, or empty (nothing typed yet: no problem,
// but no results either), or a problem naming the field. A field is read
// as its kind of quantity (Text/Quantity.h), units and range included.
struct TFieldReading {
    std::optional<long double> Value;
    std::string Problem;
};
TFieldReading ReadField(std::string_view Name, std::string_view Text, TQuantityKind Kind);

// The same for a field of the pages by the name it is shown with: I1 and I2
// currents, t1, t2 and H hours, C ampere-hours, n the exponent, "the
// voltage" volts, and "the load" a bare number in the pages' unit, amperes
// or watts, which SolveLoad holds to that unit's range. A name the pages do
// not use is a problem, never a value let through unchecked.
TFieldReading ReadField(std::string_view Name, std::string_view Text);

// ---- With discharge tests ----------------------------------------------------

// Fails when a test's capacity I * t lies outside the range of capacities.
struct TTestsResults {
    TLaw Law;
    std::string N;                  // two decimals
    std::vector<std::string> Notes; // n below 1, outside 1.00-1.50
    std::string Summary;
};
TTestsResults SolveTests(const TDischargeTest& First, const TDischargeTest& Second);

// ---- From a datasheet ---------------------------------------------------------

struct TRatingTexts {
    std::string Hours, Capacity;
};

// The table as read: a row left wholly empty is no rating and no problem; a
// row with one cell filled lacks the other; a row whose current C / H lies
// outside the range of currents is a problem on its Ah cell.
struct TDatasheetReading {
    std::vector<TFieldReading> Hours, Capacity; // one per table row
    std::vector<TRating> Ratings;               // the rows that read, in table order
    std::vector<std::size_t> RowOfRating;       // the table row of each rating
    bool Complete = false;                      // no problem, and two ratings at least
    std::string Status;                         // what is missing, when nothing is wrong
};
TDatasheetReading ReadDatasheet(std::span<const TRatingTexts> Rows);

struct TDatasheetResults {
    TFit Fit;
    std::string N, RSquared;
    std::vector<std::string> Residuals; // "+1.25 %", one per rating
    std::vector<std::string> Pairs;     // "5 h to 10 h: n = 1.21", adjacent in order of hours; the
                                        // first MaxListed, then "and 2,508 more pairs"
    std::vector<std::string> Warnings;  // the fit's, then the exponent's notes
    TDatasheetPlot Plot;
    std::string PlotDescription;
    std::string Summary;
};
TDatasheetResults SolveDatasheet(std::span<const TRating> Ratings);
inline constexpr std::size_t MaxListed = 20;

// ---- At a load --------------------------------------------------------------------

struct TLoadResults {
    TLaw Law;
    long double Amperes = 0, Runtime = 0;
    std::string Current;    // the load as a current, "8.33 A"
    std::string RuntimeText; // "17.35 h"
    std::string Delivered;  // the capacity delivered at the load, "144.6 Ah"
    std::string C20;        // the capacity at the 20-hour rate
    std::string MonitorN;   // n on the monitor's 0.01 step within 1.00-1.50
    std::string MonitorC20;
    std::vector<std::string> Notes; // the clamp, then the exponent's notes
    TLoadPlot Plot;
    std::string PlotDescription;
    std::string Summary;
};
// Watts false: Load is in amperes and Volts is not read. Fails when the
// load lies outside its unit's range, or the rating's current C / H or the
// load's current P / U outside the range of currents.
TLoadResults SolveLoad(long double N, const TRating& Rating, long double Load, bool Watts, long double Volts);

} // namespace Voltmere
