#pragma once
// Discharge logs compared, as plain text: what peukert --logs prints and
// what the window's "Copy summary" puts on the clipboard.
//
// The report opens as the other workbench modes' do: n with two decimals,
// then R² (and the test the law misses most) for three logs or more, the
// fit's warnings and notes, then each log's warnings ("Warning: b.csv: ...").
// With Explain, first a table of the logs (file, layout read, test kind,
// mean current, hours, Ah, Wh, own end voltage, the device's counter against
// the integration) and the steps from the tests to n.

#include <string>

#include "Common/Law/Report.h"
#include "Common/Logs/LogsExponent.h"

namespace Voltmere {

// One log's figures as the table shows them: the test's kind, its mean
// current, hours, Ah, Wh, the log's own end voltage and the counter's
// difference; a refused log has Refused set and the rest empty.
struct TLogRowTexts {
    bool Refused = false;
    bool LeftOut = false;
    std::string Kind, Current, Hours, AmpHours, WattHours, OwnEnd, Counter;
    std::string Temperature; // "24.1, peak 31.5"; empty when the log has none
};
TLogRowTexts LogRowTexts(const TLogTest& Test);

// A cell of the logs' table: bare, its unit in the column's name (the
// current's column is "A", the hours' "h"), the figure as the rule for its
// kind writes it. Volts to the millivolt, the rest as computed figures
// ("8.33", "19.83", "1193.81").
std::string LogCellText(double Value);
std::string LogVoltsCellText(double Volts);
// The names of the table's columns, each figure's its unit, as short as
// the window's table needs them, and that of the temperature's when a log
// has one.
inline constexpr const char* LogColumnNames[] = {"Log", "Layout", "Test", "A", "h", "Ah", "Wh", "Own end V",
                                                  "Counter %"};
inline constexpr const char* LogTemperatureColumnName = "°C";

// The table of the logs, each line ending in "\n"; refused logs say why,
// as do those left out. Also when the logs give no n.
std::string LogsTable(const TLogTests& Tests);

// The end voltage the tests were cut at and how many count: "At 10.5 V, 4
// tests (the highest end voltage of the logs that reached a cut)".
std::string EndVoltsLine(const TLogTests& Tests);

// Each warning as "Warning: NAME: text.\n", the logs' in order, then those across them.
std::string LogsWarnings(const TLogTests& Tests);

// The report with the uses of the law after it (ReportWithUses). Raises
// the comparison's failure when it has no law.
std::string LogsReport(const TLogTests& Tests, const TLawUses& Uses, bool Explain);

} // namespace Voltmere
