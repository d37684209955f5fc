#pragma once
// A battery kept in a file: one small JSON document a battery, holding what
// the workbench pages hold, read and written alike by the window and by
// peukert (--battery, --save). The first page's calculator keeps nothing.
//
//   {
//     "format": "voltmere-battery",
//     "version": 1,
//     "name": "House bank",
//     "notes": "Four 6 V blocks, bought 2024.",
//     "nominalVolts": 12,
//     "chemistry": "AGM",
//     "law": "datasheet",
//     "tests": [
//       {"amperes": 10, "hours": 9.5},
//       {"amperes": 2, "hours": 60}
//     ],
//     "datasheet": [
//       {"hours": 20, "capacity": 226},
//       {"hours": 10, "capacity": 214},
//       {"hours": 5, "capacity": 180},
//       {"hours": 1, "capacity": 127.7}
//     ],
//     "exponent": 1.25,
//     "reserve": {"minutes": 447, "c20": 225},
//     "atLoad": {
//       "hours": 20,
//       "capacity": 100,
//       "load": 100,
//       "unit": "W",
//       "volts": 12
//     }
//   }
//
// - "format" names the kind of document; anything else is no battery file.
// - "version" grows when a release adds to the format. A newer file is read
//   for what this version knows of it; every member it does not know, at
//   the top, in "atLoad" or in a row, is written back where it stood.
// - "law" is the law the user chose: "tests" (the two discharge tests),
//   "datasheet" (the fit of its rows), "reserve" (the reserve capacity in
//   minutes at 25 A with the C20, typed on the tests page instead of two
//   tests) or "exponent" (the n typed on the load page, with the rating in
//   "atLoad"). A name this version does not know is kept.
// - A value (hours, capacity, amperes, load, volts, n) is a JSON number
//   written with the digits the user typed, so 127.7 reads back as 127.7;
//   or a string, the text as typed when it is not a number yet, so a page
//   opens as it was left; a missing member or null is an empty field.
// - "logs" is the discharge logs page: one entry a log, its "path" (from
//   the battery file's folder when the log lies in it or below, else
//   absolute), "used" (false when left out of n), and what was read from it
//   ("amperes" the mean current, "hours", "ampereHours", "wattHours",
//   "endVolts", "layout", "warnings"), so the battery still opens, and its
//   law "logs" still holds, when a log has moved. "logsEndVoltage" is the
//   end voltage typed on that page (none: the logs' own), "logsColumns" its
//   columns map.
// - "profile" is the day's load page: "source" ("audit" or "logged"),
//   "audit" its loads, one object a row ("name", "load" as typed with its
//   unit, "hours", "start", "on", "period"), "file" the logged profile's
//   path (kept as a log's is), and its fields: "n" (only when typed),
//   "hours" and "capacity" (the rating), "volts", "depth", "days",
//   "batteryC20", "temperature", "coefficient", "reference", and
//   "temperatureTable", the battery's capacity against temperature as typed
//   ("40:102, 25:100, 0:85": °C and % of the rated capacity) with
//   "coefficientBand", the band a monitor's one coefficient is fitted to it
//   over ("0..25", °C). Each cell and
//   field is a number, or a string holding the text as typed ("-5", "18:00").
// - "models" holds the models fitted to the law's ratings (three or more,
//   the datasheet's or the logs') when the battery was saved: "kinetic"
//   with "qmax" (Ah), "c" and "k" (per hour), "ceiling" with "cm" (Ah),
//   "i0" (A) and "n"; each figure the shortest number that reads back to
//   the value fitted, so a battery reports the figures it was saved with.
//   A model the ratings could not give is left out, and the member with
//   both (a law of two tests or a typed n).
//
// Reading is strict: the wrong kind of value where a known member stands is
// refused with its line and column, the file's other faults by the JSON
// reader (Json.h), and nothing is made of a file that does not read whole.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common/Battery/Json.h"
#include "Common/Law/Ceiling.h"
#include "Common/Law/Kinetic.h"
#include "Common/Tables/DatasheetRows.h"
#include "Common/Profiles/Audit.h"

namespace Voltmere {

inline constexpr std::string_view BatteryFormat = "voltmere-battery";
inline constexpr std::int64_t BatteryVersion = 1;
// A battery with every page filled is a few kilobytes; a file larger than
// this is refused before it is read.
inline constexpr std::size_t MaxBatteryFileBytes = std::size_t(4) << 20;
inline constexpr std::string_view BatteryExtension = ".voltmere";
inline constexpr std::string_view BatteryMimeType = "application/x-voltmere-battery";

// The laws a file may name.
inline constexpr std::string_view LawTests = "tests";
inline constexpr std::string_view LawDatasheet = "datasheet";
inline constexpr std::string_view LawExponent = "exponent";
inline constexpr std::string_view LawLogs = "logs";
inline constexpr std::string_view LawReserve = "reserve";

// A discharge test as its fields hold it: I amperes lasted t hours.
struct TTestTexts {
    std::string Amperes, Hours;
    friend bool operator==(const TTestTexts&, const TTestTexts&) = default;
};

// A reserve capacity as the tests page holds it: RC minutes at 25 A and the
// 20-hour capacity.
struct TReserveTexts {
    std::string Minutes, C20;
    friend bool operator==(const TReserveTexts&, const TReserveTexts&) = default;
};

// The load page's inputs: the rating its law passes through, the load in
// amperes or in watts, and the nominal voltage a load in watts needs.
struct TLoadTexts {
    std::string Hours, Capacity;
    std::string Load;
    bool Watts = false;
    std::string Volts;
    friend bool operator==(const TLoadTexts&, const TLoadTexts&) = default;
};

// A test or a datasheet row with the members of its object this version
// does not know, which stay with the row at its place.
struct TTestEntry {
    TTestTexts Texts;
    TJson Source;
};
struct TRatingEntry {
    TRatingTexts Texts;
    TJson Source;
};

// A discharge log as the logs page lists it: where its file is, whether it
// counts toward n, and the results read from it, as the page shows them.
struct TLogTexts {
    std::string Path;
    std::size_t Discharge = 0; // which of its file's discharges, from 1; 0: a file of one
    bool Used = true;
    std::string Amperes, Hours, AmpereHours, WattHours, EndVolts;
    std::string Layout;
    std::vector<std::string> Warnings;
    std::string LeftOut; // why the logs page left it out of n (not from full, stopped early); empty when it counted
    friend bool operator==(const TLogTexts&, const TLogTexts&) = default;
};
struct TLogEntry {
    TLogTexts Texts;
    TJson Source;
    friend bool operator==(const TLogEntry&, const TLogEntry&) = default;
};

// The logs page: its logs in the table's order, the end voltage typed
// (empty: the logs' own) and the columns map.
struct TLogsTexts {
    std::vector<TLogTexts> Logs;
    std::string EndVoltage, Columns;
    friend bool operator==(const TLogsTexts&, const TLogsTexts&) = default;
};

// The day's load page: where its load comes from (the audit typed, or a
// logged profile's file), the audit's rows, the file, and its fields, n
// only when the user typed it.
struct TDayPageTexts {
    bool Logged = false;
    std::vector<TAuditCells> Audit;
    std::string File;
    std::string TypedN, Hours, Capacity, Volts, Depth, Days, BatteryC20, Temperature, Coefficient, Reference;
    std::string TemperatureTable; // "40:102, 25:100, 0:85": °C and % of the rated capacity
    std::string CoefficientBand;  // "0..25": °C, the band a monitor's coefficient is fitted to the table over
    std::string BatteryVolts;     // one battery's, when the bank puts them in series
    std::string Start;            // "08:00": where the day starts; empty for the default
    std::string Discharge;        // "positive", "negative", or empty: as the logged file says
    friend bool operator==(const TDayPageTexts&, const TDayPageTexts&) = default;
};

// The page's section as a document holds it: with the "profile" object as
// read and each audit row's object, by its place, so a save keeps the
// members this version does not know.
struct TDaySection {
    TDayPageTexts Texts;
    std::vector<TJson> AuditSources;
    TJson Source;
};

// The models kept with the law ("models"), as fitted when last saved.
struct TKeptModels {
    std::optional<TKinetic> Kinetic;
    std::optional<TCeiling> Ceiling;
};

struct TBatteryDocument {
    std::int64_t Version = BatteryVersion;
    std::string Name, Notes, Chemistry;
    std::string NominalVolts;
    std::string Law; // LawTests, LawDatasheet, LawExponent, another's name, or empty: none chosen
    std::vector<TTestEntry> Tests;
    std::vector<TRatingEntry> Datasheet;
    std::string Exponent; // the n typed on the load page
    TReserveTexts Reserve;
    TJson ReserveSource;
    TLoadTexts Load;
    TJson LoadSource;
    std::vector<TLogEntry> Logs;
    std::string LogsEndVoltage, LogsColumns;
    TDaySection Day; // "profile"
    TKeptModels Models;
    TJson ModelsSource; // "models" as read, with what this version does not know
    // The document as read: where each member stood, and the members this
    // version does not know.
    TJson Source;
};

// The document Text holds. Raises TFailure with the reason, "line 7,
// column 19: …" where it lies at a place, and makes nothing of a text that
// does not read whole.
TBatteryDocument ReadBatteryDocument(std::string_view Text);

// The document as the file's text, ending in a line break. Raises TFailure
// when the text would not read back (larger than a battery file may be).
std::string WriteBatteryDocument(const TBatteryDocument& Document);

// A field's text as the file holds it: a blank text is no member (null), a
// quantity a number with the digits typed ("2,25" is 2.25, ".5" is 0.5),
// any other text a string.
TJson FieldJson(std::string_view Text);
// And back: a number's digits, a string's text, empty for null.
std::string FieldText(const TJson& Value);

// ---- What the window's pages hold ---------------------------------------------------

enum class TLawChoice { None, Tests, Datasheet, Exponent, Logs, Reserve, Other };
TLawChoice LawChoiceOf(std::string_view Law);

// The workbench as the texts of its fields, what a page is filled from and
// read back into. Tests: "With discharge tests", I1 t1 and I2 t2, or
// Reserve, the same page's reserve capacity and C20. Datasheet:
// "From a datasheet", row by row. Load: "At a load"; TypedN its n when the
// user typed it (otherwise n comes from the law's page). Law: the law in
// use; Other stands for a law this version does not know, which a save
// keeps.
struct TBatteryPages {
    std::string Name, Notes, NominalVolts, Chemistry;
    std::array<TTestTexts, 2> Tests;
    TReserveTexts Reserve;
    std::vector<TRatingTexts> Datasheet;
    std::string TypedN;
    TLoadTexts Load;
    TLogsTexts Logs; // "From discharge logs"
    TDayPageTexts Day; // "Over a day's load"
    TLawChoice Law = TLawChoice::None;
};

TBatteryPages PagesOf(const TBatteryDocument& Document);

// A log's path as the file keeps it: from Folder (the battery file's) with
// "/" between names when the log lies in Folder or below, else Log as
// given. Both are absolute. And back: a kept path made absolute again.
std::string KeptLogPath(std::string_view Folder, std::string_view Log);
std::string LogPathOf(std::string_view Folder, std::string_view Kept);

// Every file the pages name (the logs, the day's logged profile) as the
// battery file in Folder keeps it, and back, as above.
void KeepPaths(TBatteryPages& Pages, std::string_view Folder);
void OpenPaths(TBatteryPages& Pages, std::string_view Folder);

// The pages' texts into Document, keeping what the pages do not hold:
// members this version does not know (a log's or an audit row's by its
// place), tests after the two. Empty rows and tests at the end are dropped; a row keeps
// the members it did not know by its place.
void TakePages(TBatteryDocument& Document, const TBatteryPages& Pages);

// Whether a file made from A holds what one made from B holds: the same
// texts, the law and the load's unit, where the blank rows at the end of the
// datasheet and of the audit do not count (TakePages drops them). The window's "unsaved
// changes" are the pages' texts not the same as when last opened or saved.
bool SamePages(const TBatteryPages& A, const TBatteryPages& B);

// A log's results are read from its file, not typed: a battery file that
// kept a log by its path alone gets them once the log is read, and that is
// no change of the user's. Where Now's log is Saved's log at the same place
// (the same path, discharge and use) with the same end voltage and columns
// map, Saved takes Now's results for it, so that SamePages compares what
// the user chose.
void TakeReadResults(TBatteryPages& Saved, const TBatteryPages& Now);

// Whether a file's first bytes are a battery file's: a JSON object (after
// a byte-order mark and blanks) whose "format" member, among the first
// BatteryHeadBytes, names BatteryFormat. What a file dropped on the window
// is gets decided by this, by its content rather than its name: a battery
// named .csv is still a battery, and a log named .voltmere still a log.
inline constexpr std::size_t BatteryHeadBytes = 65536;
bool LooksLikeBattery(std::string_view Head);

// Whether the pages hold anything typed, pasted or added (a field's text, a
// datasheet or audit row, a log, a file): what closing a window with no
// battery file open would lose. A choice alone (the law, the load's unit,
// the day's source) is none: a new window makes it the same way.
bool PagesHoldInput(const TBatteryPages& Pages);

// Whether closing would lose something: the pages not as they were last
// opened or saved (Saved), or, with no battery file open, any input at all.
bool PagesUnsaved(const TBatteryPages& Now, const TBatteryPages* Saved);

} // namespace Voltmere
