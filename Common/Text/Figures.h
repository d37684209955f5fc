#pragma once
// How the workbench writes a figure, one rule a kind of figure, for every
// page, summary, report and file: "." whatever the locale, rounded half away
// from zero. A figure shown to a person is never in exponent notation: one
// beyond any battery is said as such ("more than 100,000 h"), a tiny one
// takes its unit's prefix ("0.83 µA").
//
//   kind of figure                  function            decimals             example
//   n, as a person reads it         ExponentTwoDecimals two, zeros kept      "1.21", "1.20"
//   n as a working value            WorkingExponentText four, zeros kept,    "1.2076"
//                                                       said to be so where shown
//   R^2                             RSquaredText        four, zeros kept     "0.9989", "1.0000"
//   a residual, a change            SignedPercentText   one, zeros kept      "+4.6 %", "0.0 %"
//   a percent                       PercentText         one, zeros kept      "12.5 %", "50.0 %"
//   a share in a working line       ShareText           two, zeros dropped   "87.25 %"
//   h, Ah, Wh, A, W computed        FigureText          two, zeros dropped;  "204.62 Ah", "0.004 A"
//                                                       three digits below 0.1
//   V computed or logged            VoltsText           three, zeros dropped "10.5 V"
//   a duration                      DurationText        by its unit          "18 min", "3.5 h"
//   a value the user gave           GivenText           as given (ten digits) "127.7", "0.000001"
//   a figure kept in a file         StoredText          the shortest text of the value to twelve
//                                                       digits: "1.45", not "1.4499999999999993"

#include <string>
#include <string_view>

namespace Voltmere {

// A quantity with at most Decimals decimals, rounded half away from zero,
// trailing zeros dropped ("127.7", "20", "0.05"); one too large for its
// digits to fit 64 bits as SignificantText writes it ("1e+30"), which no
// figure for a person reaches: FigureText says it is beyond any battery.
std::string QuantityText(long double Value, int Decimals = 2);

// The same with all its decimals, trailing zeros kept: (1, 4) "1.0000".
std::string FixedText(long double Value, int Decimals);

// A residual or other change in percent with Decimals decimals (one is the
// rule), its sign and a " %": "+4.6 %", "-3.0 %"; one that rounds to zero
// has no sign, "0.0 %"; beyond 1,000 % it is "more than 1,000 %".
std::string SignedPercentText(long double Percent, int Decimals = 1);

// A value with up to Digits significant digits and "." whatever the locale,
// as C's "%g" writes it ("127.7", "0.000125", "1.5e+30"): for a text read
// back, never for a person.
std::string SignificantText(long double Value, int Digits = 10);

// The same in plain digits from 1e-9 to below 1e15 ("0.00000125",
// "1500000"), in exponent form only beyond, where no battery's figure is:
// how a value is quoted to a person.
std::string PlainSignificantText(long double Value, int Digits = 10);

// The fewest significant digits that read back as exactly Value: a value
// typed with up to 18 significant digits comes back as the decimal typed,
// without trailing zeros ("127.7", "0.000125", "100000"), in exponent form
// below 1e-5 and from 1e15 up ("1e-07").
// How a value read from a table is written into a battery file.
std::string ShortestText(long double Value);

// A computed figure kept in a battery file: the value to twelve significant
// digits, far below any instrument's resolution and far finer than shown,
// written in the fewest digits that read back as that double: the noise of
// the arithmetic ("9.999999999999998", "1193.8137500000005") is not kept.
std::string StoredText(double Value);

// A computed current, capacity or runtime in a working line, without its
// unit: two decimals, or three significant digits where two decimals would
// show nothing (0.004, not "0"), never in exponent notation.
std::string FigureText(long double Value);

// The same with its unit, as a person reads it: "204.62 Ah", "0.004 A";
// below 0.001 with the unit's prefix ("0.83 µA", for A, Ah, W, Wh and V);
// beyond any battery said as such: "more than 100,000 h" (h, A 100,000;
// Ah 1,000,000; W 10,000,000; Wh 10,000,000,000; V 2,000; % 1,000).
std::string FigureText(long double Value, std::string_view Unit);

// A value the user gave, quoted back as given: ten significant digits.
std::string GivenText(long double Value);

// The exponent n as a working value: four decimals, zeros kept ("1.2076").
// Only where a line says that it is a working value; a person reads n with
// two decimals.
std::string WorkingExponentText(long double N);

// R^2 of a fit: four decimals, zeros kept, so "1.0000" stands beside
// "0.9989".
std::string RSquaredText(long double RSquared);

// A percent with Decimals decimals (one is the rule), zeros kept, and " %":
// "12.5 %", "0.0 %"; beyond 1,000 % "more than 1,000 %".
std::string PercentText(long double Percent, int Decimals = 1);

// A share of a whole (0.5 is half) as a percent with two decimals in a
// working line: "50 %", "87.25 %".
std::string ShareText(long double Share);

// A duration in the unit that reads best: seconds below a minute (three
// decimals below one second), minutes below an hour, hours below two days,
// then days: "0.25 s", "36 s", "18 min", "3.5 h", "2.5 days"; beyond
// 100,000 h "more than 100,000 h".
std::string DurationText(double Seconds);

// A voltage to the millivolt ("10.5 V"), a current as FigureText writes
// one ("8.33 A").
std::string VoltsText(double Volts);
std::string AmperesText(double Amperes);

} // namespace Voltmere
