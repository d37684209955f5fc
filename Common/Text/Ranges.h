#pragma once
// The values a battery can have, one range a kind of quantity. Every value
// that enters the workbench (a command-line value, a --fit-csv row, a field
// of a window page) is read against its kind's range and refused outside it
// with the range in the message, so no later step (a power in the law, a
// plot's log axis, a text of two decimals) meets a value it cannot show.
//
//   hours         0.001 h to 100000 h    3.6 s, a crank; 11 years, beyond any
//                                        shelf life a discharge could last
//   amperes       0.000001 A to 100000 A a sensor's 1 µA sleep current; the
//                                        largest bank's short-circuit current
//   ampere-hours  0.000001 Ah to 1000000 Ah  a 1 µAh cell; a grid store
//   watts         0.000001 W to 10000000 W
//   volts         0.1 V to 2000 V        below any cell; a grid string's DC
//   the exponent  0.5 to 5               beyond n = 5 the capacity would grow
//                 with the hours as H^0.8, below 0.5 shrink as 1 / H: no
//                 chemistry does either. 0.5-1 stays open for a table with
//                 its capacities swapped, which the notes point out.
//
// Derived values (a rating's current C / H, a test's capacity I * t, a load
// in watts as a current) are held to the same ranges.

#include <cstddef>
#include <string>
#include <string_view>

namespace Voltmere {

enum class TQuantityKind { Hours, Amperes, AmpereHours, Watts, Volts, Exponent };

struct TQuantityRange {
    long double Lowest = 0, Highest = 0;
    std::string_view LowestText, HighestText; // as a message writes them: "0.000001", "1000000"
    std::string_view Plural;            // "capacities"
    std::string_view Unit;              // "Ah"; empty for the exponent
};

const TQuantityRange& RangeOf(TQuantityKind Kind);

// Within the kind's range, both ends included.
bool InRange(TQuantityKind Kind, long double Value);

// A computed value within the range, allowing the few units in the last place
// that one division or product leaves (C / H of 0.000001 Ah in 1 h is 1 µA).
bool InRangeWithinRounding(TQuantityKind Kind, long double Value);

// "capacities from 0.000001 to 1000000 Ah", "exponents from 0.5 to 5".
std::string RangeText(TQuantityKind Kind);

// A value with its unit as a message quotes a computed one: "0.05 µA",
// "more than 1,000,000 Ah", "3466".
std::string ValueWithUnit(long double Value, TQuantityKind Kind);

// Why a computed value is refused: "the current of rating 2 (C2 / H2) is
// 0.05 µA, out of range: currents from 0.000001 to 100000 A". What names it.
std::string DerivedOutOfRange(std::string_view What, long double Value, TQuantityKind Kind);

// A value with a range of its own rather than its kind's: a bank's depth
// of discharge, an audit's hours a day or a load in it (from 0, a load
// switched off). The message gives the range in the value's own words:
// "a depth of discharge is from 1 to 100 %", "a load runs from 0 to 24 hours
// a day", "a load is on from 0 to 20 minutes of its period".
struct TValueRange {
    const char* What;  // "a depth of discharge"
    long double Low, High;
    const char* Unit;  // "%", "°C", "hours a day"
    const char* Verb = "is"; // "runs", "is on"
};

// Within Range, both ends included.
bool InRange(const TValueRange& Range, long double Value);
// "a depth of discharge is from 1 to 100 %".
std::string RangeText(const TValueRange& Range);

// "12,345": a count as a message writes it.
std::string CountText(std::size_t Count);

} // namespace Voltmere
