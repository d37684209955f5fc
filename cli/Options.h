#pragma once
// The tool's command line, read with getopt_long (GNU conventions: --help,
// --version, "--" ending the options, --opt=value, abbreviations). A word
// that begins with "-" and a digit or "." is a value ('-80' is a capacity
// of 80, as typed into the window), never an option.
//
// Each mode is one entry of the option table and one TMode; main() runs the
// mode the options select. The other options modify a mode.

#include <string>
#include <string_view>
#include <vector>

#include "HeaderChoice.h"

namespace Voltmere {

// Calculate: two C-ratings t1 C1 t2 C2. The workbench modes: Tests (two
// discharge tests), Fit (a datasheet on the line), FitCsv (one from a file),
// Exponent (a published exponent with one rating), Battery (the law chosen
// in a battery file), Logs (discharge logs read from files, cut at one end
// voltage), Reserve (a reserve capacity in minutes at 25 A with the C20).
enum class TMode { Calculate, Csv, Tests, Fit, FitCsv, Exponent, Battery, Logs, Reserve, Help, Version };

// The options, as given: their values are read by the mode that uses them.
struct TOptions {
    TMode Mode = TMode::Calculate;
    bool Explain = false;
    bool HasLoad = false;
    std::string Load; // amperes ("20", "20A") or watts ("600W")
    bool HasVolts = false;
    std::string Volts;
    bool HasRate = false;
    std::string Rate; // hours
    bool Monitor = false;
    bool Models = false; // the kinetic and ceiling models beside Peukert's law
    bool HasSave = false;
    std::string Save; // the battery file a workbench mode writes
    THeaderChoice Header = THeaderChoice::Guess;
    bool HasEndVoltage = false;
    std::string EndVoltage; // --logs: the common end voltage
    bool HasRestVoltage = false;
    std::string RestVoltage; // --logs: a full battery's rest voltage
    bool AllDischarges = false; // --logs: count the discharges that did not start from full
    bool HasColumns = false;
    std::string Columns; // --logs: the map of the columns
    // A load profile put to the law: a logged one or an energy audit, and
    // the bank's values (ProfileUse.h reads them).
    bool HasProfile = false;
    std::string Profile; // FILE, or '-'
    bool HasAudit = false;
    std::string Audit;
    bool HasDepth = false;
    std::string Depth; // %
    bool HasDays = false;
    std::string Days;
    bool HasTemperature = false;
    std::string Temperature; // °C
    bool HasCoefficient = false;
    std::string Coefficient; // %/°C
    bool HasReference = false;
    std::string Reference; // °C
    bool HasBatteryC20 = false;
    std::string BatteryC20; // Ah
    bool HasBatteryVolts = false;
    std::string BatteryVolts; // V, one battery's
    bool HasInverterEfficiency = false;
    std::string InverterEfficiency; // %
    bool HasTemperatureTable = false;
    std::string TemperatureTable; // "40:102,25:100,0:85": °C and % of the rated capacity
    bool HasCoefficientBand = false;
    std::string CoefficientBand; // "0..25", °C
    bool HasDischarge = false;
    std::string Discharge; // "positive" or "negative": the sign of discharge in a logged profile
    bool HasStart = false;
    std::string Start; // hh:mm: where the profile's day starts, the battery full
    std::vector<std::string> Values; // the arguments that are no options, in order
};

struct TParsedOptions {
    TOptions Options;
    std::string Error; // a usage error, empty when the line makes sense
};

TParsedOptions ParseOptions(int Argc, char* const* Argv);

// The usage lines, each ending in a line break; the help adds the rest.
std::string UsageText();
std::string HelpText();

} // namespace Voltmere
