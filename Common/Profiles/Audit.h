#pragma once
// An energy audit, the way installers write one: each load with a name, its
// power in W or its current in A, how many of it there are, and the hours a
// day it runs; a cycling load (a fridge) is on so many minutes in each period
// of so many minutes. A load with a start time of its own runs from it; every
// load without one is spread over the day: its time on is shared out evenly
// over the 24 hours from where the day starts (the moment the battery is
// full, 00:00 unless the day is said to start elsewhere), each hour's share
// at the hour's beginning: the placing never depends on the rows' order,
// never pushes a load past the day, and keeps each load's own current, so
// the law still weighs a heavy load as heavy. A block that runs
// past midnight goes on into the morning, since the day repeats. A cycling
// load is on at the start of each of its periods. Watts become amperes at the
// bank's nominal voltage; a load marked AC is drawn through an inverter, so
// its watts are divided by the inverter's efficiency as well.
//
//   texts (a CSV file, a pasted table, the window's table)
//     -> ReadAuditText: rows of texts -> ReadAuditRow: a load each, or the
//        cells' problems -> AuditDay: the day as a profile of one-second steps
//
// The file: a first line naming the columns, then a load a line; cells cut
// by the tables' one rule (Text/Cells.h), "." or "," as the decimal mark;
// a load read as every quantity is (ReadQuantity's units: "60 W", "1,2kW",
// "500 mA"), against the audit's ranges below.
//   name            name, load name, item, appliance, device
//   watts | amps    W or A; or "load" with the unit in each cell ("60 W", "5 A";
//                   a bare number there is watts)
//   qty             qty, quantity, count, number, no., pcs: how many alike
//                   (a whole number; 1 when empty)
//   hours           hours a day (for a cycling load: the hours it cycles; 24 when empty)
//   start           hh:mm, or hours from midnight; empty: when the day starts
//   on, period      minutes on in each period of minutes, for a cycling load
//   ac | type       ac: yes or no; type: AC or DC (empty: DC, on the battery)
//   note, comment   read by people only, left alone
// A column of any other name refuses the audit, naming it and the columns
// read, so nothing the file says is ever silently left out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Common/Profiles/Profile.h"
#include "Common/Text/Ranges.h"

namespace Voltmere {

inline constexpr double MostAuditWatts = 100000;
inline constexpr double MostAuditAmperes = 10000;
inline constexpr double MostCycleMinutes = 1440;

// What each cell may hold: a load from 0 (a load switched off) to what a
// house or a boat draws, in watts or amperes; its hours in a day; a cycle's
// period. A load's minutes on run from 0 to its period.
inline constexpr TValueRange AuditWattsRange{"a load", 0, MostAuditWatts, "W"};
inline constexpr TValueRange AuditAmperesRange{"a load", 0, MostAuditAmperes, "A"};
inline constexpr TValueRange AuditHoursRange{"a load", 0, 24, "hours a day", "runs"};
inline constexpr TValueRange CyclePeriodRange{"a period", 1, MostCycleMinutes, "minutes"};
inline constexpr double MostAuditCount = 1000;
inline constexpr TValueRange AuditCountRange{"a quantity", 1, MostAuditCount, "loads alike (a whole number)"};
// An inverter's efficiency, for the loads marked AC; 90 % when not said.
inline constexpr TValueRange InverterEfficiencyRange{"an inverter's efficiency", 50, 100, "%"};
inline constexpr double DefaultInverterPercent = 90;
inline constexpr std::size_t MostAuditLoads = 1000;
inline constexpr std::size_t MostAuditBytes = std::size_t(1) << 20;

struct TAuditLoad {
    std::string Name;
    double Value = 0;                 // W or A, as given, for one of them
    bool Watts = true;
    unsigned Count = 1;               // how many alike
    bool Ac = false;                  // drawn through the inverter
    double Hours = 24;                // a day: steady, or cycling through
    std::optional<double> StartHours; // from midnight; none: when the day starts
    double OnMinutes = 0, PeriodMinutes = 0; // a cycling load when PeriodMinutes > 0
};

// A row as typed. Load holds its unit ("60 W", "5 A", "500 mA", "1.2 kW");
// a bare number is in Unit, 'W' or 'A'.
// A row's cells as typed: what a table shows and a battery file keeps.
struct TAuditCells {
    std::string Name, Load, Hours, Start, On, Period;
    friend bool operator==(const TAuditCells&, const TAuditCells&) = default;
};

struct TAuditRowTexts : TAuditCells {
    // Read from a file's columns; the window's table has no cells for them.
    std::string Count, Kind; // how many alike; "AC" or "DC" (or yes/no: AC)
    char Unit = 'W';
    std::uint64_t Line = 0;  // of the file, for messages; 0 for the window's table
    std::string Problem;     // found while splitting the line (cells in both units, ...)
};

// Each cell's problem, in the cell's own words: "hours '25' is out of
// range: a load runs from 0 to 24 hours a day".
struct TAuditRowReading {
    std::optional<TAuditLoad> Load; // when every cell reads
    bool Empty = false;             // nothing typed: no load and no problem
    std::string RowProblem, LoadProblem, HoursProblem, StartProblem, OnProblem, PeriodProblem;
    std::string CountProblem, KindProblem;
    // The problems in the order of the cells.
    std::vector<std::string> Problems() const;
};
TAuditRowReading ReadAuditRow(const TAuditRowTexts& Row);

// Whether a type cell reads as an AC load ("AC", "yes", ...).
bool IsAcText(std::string_view Text);

// A file's (or a paste's) rows, unread; Refusal when it is no audit.
struct TAuditTable {
    std::vector<TAuditRowTexts> Rows;
    std::string Refusal;
};
TAuditTable ReadAuditText(std::string_view Text);

// A file read whole: its loads, or every bad row named "line 3: ...".
struct TAudit {
    std::vector<TAuditLoad> Loads;
    std::vector<std::string> Problems;
    std::string Refusal;
};
TAudit ReadAudit(std::string_view Text);

// Whether any load is in watts, so the day needs a nominal voltage.
bool AuditNeedsVolts(std::span<const TAuditLoad> Loads);

// How the day is laid out and drawn: where it starts (loads without a start
// time start there) and the inverter's efficiency for the loads marked AC.
struct TAuditSettings {
    double DayStartHours = 0;
    double InverterPercent = DefaultInverterPercent;
};

// The day as a profile, each load's current and its hours on. A load in
// watts without Volts above zero fails.
struct TAuditDay {
    TProfile Profile;
    std::vector<double> Amperes;   // each load's current, all of it alike together
    std::vector<double> StartHours; // where each load starts
    std::vector<double> OnHours;   // each load's hours on in the day
    std::vector<std::string> Notes;
};
TAuditDay AuditDay(std::span<const TAuditLoad> Loads, double Volts, const TAuditSettings& Settings = {});

// The rule that places the loads without a start time, as --explain says it.
std::string AuditPlacingRule(const TAuditSettings& Settings = {});

// The rule first, then a line a load:
// "fridge: 5 A (60 W), on 20 min in 60 for 24 h from 00:00: 8 h on, 40 Ah a day"
// "lamps: 3.33 A (4 × 10 W), 5 h from 00:00: 5 h on, 16.67 Ah a day"
// "tv: 5.56 A (60 W AC at 90 %), ..."
std::vector<std::string> AuditLines(std::span<const TAuditLoad> Loads, const TAuditDay& Day,
                                    const TAuditSettings& Settings = {});

// "07:30" from hours since midnight.
std::string ClockText(double Hours);

} // namespace Voltmere
