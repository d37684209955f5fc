#pragma once
// The workbench: Peukert's law found from other material than two C-ratings
// (two discharge tests, a datasheet of any number of ratings, a published
// exponent with one rating) and put to use (the runtime at a load, the
// capacity at another hour rate, the settings a battery monitor takes).
//
// A law is an exponent n and one rating it passes through, H hours giving
// C ampere-hours; at a constant current I it gives the runtime
//   t = H * (C / (I * H))^n
// and at another hour rate H' the capacity C * (H' / H)^(1 - 1/n).
//
// Values here are exact decimals as typed ("127.7", "2,25"), not the first
// page's fields rounded to one decimal. Arithmetic is 80-bit extended; a
// step that cannot be done raises TFailure with the floating-point message
// the two-rating calculation gives for the same fault.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Voltmere {

// ---- Reading values -------------------------------------------------------

// A quantity as a user writes it: a decimal number with "." or "," as its
// mark whatever the locale, spaces around it allowed. Nothing if it is not a
// number, or not strictly above zero and finite.
std::optional<long double> ReadQuantity(std::string_view Text);

// A text to quote back in a message: the first 40 characters and "…" when
// longer, so a pasted megabyte does not come back whole. Characters are
// counted in UTF-8, so a cut never splits one. The one place that cuts: the
// command-line tool's messages call it too.
std::string EchoText(std::string_view Text);

// Why Text is not a quantity, naming it: "C2 '12x' is not a number above zero".
std::string QuantityProblem(std::string_view Name, std::string_view Text);

// A load as the command line takes it: a current ("20", "20A", "2,5 a")
// or a power ("600W", "600 w"), which needs a nominal voltage to be a
// current. Nothing unless the number is a quantity as ReadQuantity takes it.
struct TLoadText {
    long double Value = 0;
    bool Watts = false;
};
std::optional<TLoadText> ReadLoad(std::string_view Text);

// ---- The law --------------------------------------------------------------

struct TLaw {
    long double N = 0;        // the exponent, unrounded
    long double Hours = 0;    // H of the rating the law passes through
    long double Capacity = 0; // C of that rating, in Ah
};

// The runtime in hours at a constant current; fails with an overflow when it
// lies beyond range.
long double Runtime(const TLaw& Law, long double Amperes);

// The capacity in Ah the law gives when the battery is emptied in Hours.
long double CapacityAt(const TLaw& Law, long double Hours);

// A load in watts at a nominal voltage, as a current.
long double CurrentFromWatts(long double Watts, long double Volts);

// ---- Ways to the exponent ------------------------------------------------

// Two constant-current discharge tests: I1 amperes lasted T1 hours, I2
// lasted T2. n = log(T2 / T1) / log(I1 / I2); the law passes through the
// second test (T2 hours, I2 * T2 Ah). Equal currents fail as equal currents
// do for two ratings.
struct TDischargeTest {
    long double Amperes = 0;
    long double Hours = 0;
};
TLaw LawFromTests(const TDischargeTest& First, const TDischargeTest& Second);

// A rating from a datasheet: Hours hours give Capacity Ah.
struct TRating {
    long double Hours = 0;
    long double Capacity = 0;
};

// Two ratings, as the first page takes them but exact: the law passes
// through the second rating.
TLaw LawFromRatings(const TRating& First, const TRating& Second);

struct TFittedRating {
    long double Hours = 0, Capacity = 0; // as given
    long double Current = 0;             // Capacity / Hours
    long double Fitted = 0;              // the capacity the fitted law gives at Hours
    long double ResidualPercent = 0;     // (Capacity / Fitted - 1) * 100
};

// The exponent of two ratings next to each other in order of hours. Nothing
// when that pair has none (equal hours or equal currents).
struct TPairExponent {
    long double FromHours = 0, ToHours = 0;
    std::size_t From = 0, To = 0; // the two ratings, as indices into TFit::Ratings
    std::optional<long double> N;
    bool FarFromFit = false; // more than 0.1 from the fitted n
};

struct TFit {
    TLaw Law;                          // n = -slope; passes through the fitted line at the longest rating's hours
    long double RSquared = 1;          // of log H on log I; 1 for two ratings
    std::vector<TFittedRating> Ratings; // in the order given
    std::vector<TPairExponent> Pairs;   // adjacent ratings in order of hours
    std::size_t Worst = 0;             // index into Ratings of the largest |residual|
    std::vector<std::string> Warnings; // R² below 0.99, pairs far from the fit (far pairs next to
                                       // each other make one warning over the hours they span)
};

// The least-squares line of log H on log I over at least two ratings. With
// exactly two it is the two-rating exponent. Fails when all currents are
// equal (no line), as two equal currents do; with fewer than two ratings
// (invalid operation); when more than two give a flat line, n = 0, which
// gives no capacity to compare the ratings with (division by zero); and
// with an overflow where a fitted capacity or residual lies beyond range.
TFit FitRatings(std::span<const TRating> Ratings);

// A published exponent with one rating (n = 1.25 with C20 = 100 Ah).
TLaw LawFromExponent(long double N, const TRating& Rating);

// ---- What a monitor takes -------------------------------------------------

inline constexpr std::int64_t MonitorLowest = 100;  // n = 1.00, in hundredths
inline constexpr std::int64_t MonitorHighest = 150; // n = 1.50

struct TMonitorSettings {
    std::int64_t NHundredths = 0; // n on the 0.01 step, clamped to 1.00-1.50
    bool Clamped = false;
    long double C20 = 0;          // the capacity at the 20-hour rate, in Ah
    bool C20Stated = false;       // C20 is a rating's own capacity, not the law's
};
TMonitorSettings MonitorSettings(const TLaw& Law);

// After a datasheet fit: when the table holds a rating at exactly 20 h, the
// C20 to enter is that rating's stated capacity, the figure the battery is
// sold by and the monitor's manual asks for, not the fitted line's value
// there (234.68 Ah on a datasheet that states 226); otherwise the fitted
// law's capacity at 20 h. The first such rating in the order given counts.
TMonitorSettings MonitorSettings(const TFit& Fit);

// Notes on an exponent a user should read: below 1 (the ratings may be
// swapped, or the capacity grows with the current), outside 1.00-1.50.
std::vector<std::string> ExponentNotes(long double N);

// ---- Texts ------------------------------------------------------------------

// n with two decimals, rounded half away from zero ("1.15").
std::string ExponentTwoDecimals(long double N);

// A quantity with at most Decimals decimals, rounded half away from zero,
// trailing zeros dropped ("127.7", "20", "0.05"); one too large for its
// digits to fit 64 bits as SignificantText writes it ("1e+30").
std::string QuantityText(long double Value, int Decimals = 2);

// A residual or other change in percent as QuantityText writes it, with its
// sign and a " %": "+4.6 %", "-3.7 %"; one that rounds to zero has no sign,
// "0 %".
std::string SignedPercentText(long double Percent, int Decimals);

// A value with up to Digits significant digits and "." whatever the locale
// ("127.7", "0.000125", "1.5e+30"): how a given value is quoted back.
std::string SignificantText(long double Value, int Digits = 10);

} // namespace Voltmere
