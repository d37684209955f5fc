#pragma once
// How the workbench writes a figure, one rule a kind of figure, for every
// page, summary, report and file: "." whatever the locale, rounded half away
// from zero, trailing zeros dropped.
//
//   a computed current, capacity or runtime   FigureText    "204.62", "0.004"
//   a value the user gave, quoted back        GivenText     "127.7", "0.000125"
//   a change, a residual                      SignedPercentText  "+4.6 %"
//   a percent, a share of a whole             PercentText, ShareText  "12.5 %"
//   a duration                                DurationText  "36 s", "18 min", "3.5 h", "2 days"
//   a logger's volts and amperes              VoltsText, AmperesText  "10.5 V", "8.333 A"

#include <string>

namespace Voltmere {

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

// The fewest significant digits that read back as exactly Value: a value
// typed with up to 18 significant digits comes back as the decimal typed,
// without trailing zeros ("127.7", "0.000125", "100000"), in exponent form
// below 1e-5 and from 1e15 up ("1e-07").
// How a value read from a table is written into a battery file.
std::string ShortestText(long double Value);

// A computed current, capacity or runtime: two decimals, or three
// significant digits where two decimals would show nothing (0.004 A, not
// "0 A"), so a small figure and the summary that repeats it agree.
std::string FigureText(long double Value);

// A value the user gave, quoted back as given: ten significant digits.
std::string GivenText(long double Value);

// A percent with Decimals decimals and " %": "12.5 %", "0 %".
std::string PercentText(long double Percent, int Decimals);

// A share of a whole (0.5 is half) as a percent with two decimals: "50 %",
// "87.25 %".
std::string ShareText(long double Share);

// A duration in the unit that reads best: seconds below a minute (three
// decimals below one second), minutes below an hour, hours below two days,
// then days: "0.25 s", "36 s", "18 min", "3.5 h", "2.5 days".
std::string DurationText(double Seconds);

// A logger's voltage and current, to the millivolt and milliampere: "10.5 V",
// "8.333 A".
std::string VoltsText(double Volts);
std::string AmperesText(double Amperes);

} // namespace Voltmere
