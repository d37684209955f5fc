#pragma once
// What the window's "Over a day's load" page shows, from the texts of its
// fields and of its energy-audit table, or from a logged profile read from
// a file. Its fields are read (ReadDayTexts: each a value, nothing yet, or
// a problem to show beside it) and its table (ReadAuditTable: each cell's
// problem), and once they read its results are asked for: the texts to
// write, the notes, the state of charge for the plot, the plot's
// description for screen readers and the summary "Copy" puts on the
// clipboard, which is the command line's --explain report. The page makes
// one call for all of it (SolveDayPage, Common/Pages/DayPageResults.h).
// Reading never fails; solving fails as the command line does, and the
// page shows that message in place.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Common/Text/Quantity.h"
#include "Common/Profiles/Audit.h"
#include "Common/Profiles/LoggedProfile.h"
#include "Common/Profiles/ProfileReport.h"
#include "Common/Profiles/Replay.h"

namespace Voltmere {

struct TDayTexts {
    std::string N, Hours, Capacity; // the law: n, and a rating of H hours giving C Ah
    std::string Volts;              // the bank's nominal voltage, for loads in watts
    std::string Depth, Days, BatteryC20;
    std::string Temperature, Coefficient, Reference;
    std::string TemperatureTable; // "40:102, 25:100, 0:85": read instead of the coefficient
    std::string BatteryVolts;       // one battery's, when the bank puts them in series
    std::string InverterEfficiency; // in %, for the audit's loads marked AC
    // Which sign of a logged current is discharge: "positive", "negative",
    // or empty for what the file says (its reading takes it, ReadProfileFile).
    std::string Discharge;
    // Where the day starts, the battery full: "08:00"; empty for 00:00 on an
    // audit and the first sample on a log.
    std::string Start;
};

// Each field as read. An empty field takes its default (100 %, no days, no
// temperature, 0.5 %/°C, 20 °C, the battery at the bank's voltage, an
// inverter of 90 %); an empty n, H or C leaves no results yet.
struct TDayReading {
    TFieldReading N, Hours, Capacity, Volts, Depth, Days, BatteryC20, Temperature, Coefficient, Reference;
    TFieldReading BatteryVolts, InverterEfficiency;
    TAuditSettings AuditSettings; // how an audit's day is laid out and drawn
    TTemperatureTableReading Table; // blank: no table
    TDischargeSign Discharge = TDischargeSign::FromFile;
    std::string DischargeProblem;
    std::optional<double> Start; // seconds from midnight
    std::string StartProblem;
    std::optional<TBank> Bank; // when every field reads and the law is there
    TProfileAsk Ask;
    std::string Status;        // the first problem, or what is missing
};
TDayReading ReadDayTexts(const TDayTexts& Texts);

// The audit table as read: each row's cells, the loads of the rows that
// read, and the first problem named by its row ("row 2: hours '25' is out
// of range: ...") or what is missing.
struct TAuditTableReading {
    std::vector<TAuditRowReading> Rows;
    std::vector<TAuditLoad> Loads;
    bool Complete = false;
    std::string Status;
};
TAuditTableReading ReadAuditTable(std::span<const TAuditRowTexts> Rows);

// A pasted text as audit rows: with a first line naming the columns as an
// audit file does (ReadAuditText), or cells by their place: name, load,
// hours, start, minutes on, period. Each load carries its unit where a bare
// number would not be watts, as the window's table reads it.
TAuditTable ReadPastedAudit(std::string_view Text);

struct TDayResults {
    std::string RuntimeCaption; // "Runtime", "Runtime to 50 % depth": what PerSample is
    std::string PerSample;     // "7.07 h = 0.29 days"
    std::string MeanCurrent;   // "8.41 h, +18.9 %"
    std::string Linear;        // "10 h, +41.4 %"
    std::string MeanAmperes;   // "10 A"
    std::string C20PerSample, C20MeanCurrent, C20Linear; // empty without days
    // "12 of 100 Ah" by each method, "2 × 6 = 12 of 12 V 100 Ah" with a
    // battery's voltage; empty without days or one battery's C20.
    std::string BatteriesPerSample, BatteriesMeanCurrent, BatteriesLinear;
    // By the kinetic model, when the bank has one; all empty otherwise.
    std::string Kinetic, C20Kinetic, BatteriesKinetic;
    // "Worst 2 days of 10: day 4 to day 5 (...)": the days a long log's
    // bank is sized on; empty otherwise.
    std::string WorstDays;
    std::vector<std::string> Notes;
    TSocSeries Series;
    std::string PlotDescription;
    std::string Summary;
};
TDayResults SolveDay(const TProfile& Profile, const TProfileSource& Source, const TBank& Bank, const TProfileAsk& Ask);

// The day an audit makes at the bank's nominal voltage, and how the report
// describes it; fails when a load in watts has no voltage.
struct TAuditProfile {
    TProfile Profile;
    TProfileSource Source;
};
TAuditProfile AuditProfile(std::span<const TAuditLoad> Loads, double Volts, const std::string& Name,
                           const TAuditSettings& Settings = {});

// How the report describes a logged profile read from a file.
TProfileSource LoggedSource(const TProfileRead& Read);

// Points a series of the plot keeps: enough for a smooth line on a wide
// window, few enough to redraw at every keystroke.
inline constexpr std::size_t DayPlotPoints = 400;

} // namespace Voltmere
