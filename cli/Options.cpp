/*
 * Turns the command line into a TOptions and one usage error, and writes the usage and help texts.
 * The Specs table drives the work: ParseOptions builds getopt_long's table from it, Apply finds in
 * it the mode an option selects, and HelpText prints its rows. ParseOptions hands each option to
 * Apply, gathers the other words as values, and lets CheckMode judge the whole once the last word
 * is read. Problems travel as text, where an empty string means none, and the first one found ends
 * the work. Option arguments and values stay text here; turning them into numbers is left to the
 * caller.
 */
#include "Options.h"

#include "Common/Text/Quantity.h"
#include "Platform/Characters.h"

#include <getopt.h>

namespace Voltmere {

namespace {

// Codes of the long options without a short form, above any character.
enum : int {
    // This must stay the lowest of the codes: ParseOptions and HelpText compare with it to tell a
    // long-only option from one that has a letter. New codes go after it.
    OptExplain = 256,
    OptLoad,
    OptVolts,
    OptRate,
    OptMonitor,
    OptModels,
    OptTests,
    OptFit,
    OptFitCsv,
    OptExponent,
    OptCsv,
    OptHeader,
    OptNoHeader,
    OptBattery,
    OptSave,
    OptLogs,
    OptEndVoltage,
    OptRestVoltage,
    OptAllDischarges,
    OptColumns,
    OptProfile,
    OptAudit,
    OptDepth,
    OptDays,
    OptTemperature,
    OptCoefficient,
    OptReference,
    OptBatteryC20,
    OptBatteryVolts,
    OptInverterEfficiency,
    OptReserve,
    OptTemperatureTable,
    OptCoefficientBand,
    OptDischarge,
    OptStart
};

// One row serves three readers: ParseOptions takes Name, HasArgument and Code, Apply takes Mode,
// and HelpText takes Name, Value and Help. Name and Help must not be null, since both are turned
// into text untested. Codes must differ, because SpecOf stops at the first match.
struct TOptionSpec {
    const char* Name;
    // Mode rows say no_argument even where Value names something, because their values arrive as
    // free words. A required_argument row also needs its entry in ValueOptions; without one Apply
    // would accept the option and drop its argument.
    int HasArgument;   // no_argument, required_argument
    int Code;          // the short letter, or one of the codes above
    const char* Value; // the argument's (or the mode's values') name in the help, or nullptr
    const char* Help;
    TMode Mode = TMode::Calculate; // the mode the option selects; Calculate: none
};

// The order of the help. A new mode is one entry here, naming its TMode.
// The modes take their values as the words that are no options, as the two
// C-ratings do.
constexpr TOptionSpec Specs[] = {
    {"tests", no_argument, OptTests, "I1 t1 I2 t2",
     "n from two constant-current discharge tests: I1 amperes lasted t1 hours, I2 amperes lasted t2 hours.",
     TMode::Tests},
    {"fit", no_argument, OptFit, "H1 C1 H2 C2 ...",
     "n fitted to a datasheet's ratings, two to 100,000: H1 hours give C1 ampere-hours, and so on (least "
     "squares on the logarithms), with R^2, the rating the law misses most and warnings where it fits poorly.",
     TMode::Fit},
    {"fit-csv", no_argument, OptFitCsv, "[FILE]",
     "The same from rows hours,Ah (or hours;Ah, or a tab between) in FILE, or standard input when FILE is "
     "missing or '-'; a first row of words is skipped as the column names, and said. Up to 100,000 rows. A bad "
     "row is named with its line and nothing is fitted; reading stops at the 1,000th bad row.", TMode::FitCsv},
    {"reserve", no_argument, OptReserve, "RC C20",
     "n from a reserve capacity and the 20-hour capacity: RC minutes at 25 A (to 10.5 V at 25 degrees, as "
     "battery makers publish it) and C20 ampere-hours in 20 hours, the two tests of 25 A for RC/60 h and C20/20 "
     "A for 20 h.", TMode::Reserve},
    {"exponent", no_argument, OptExponent, "N H C",
     "A published exponent N with one rating: H hours give C ampere-hours.", TMode::Exponent},
    {"battery", no_argument, OptBattery, "FILE",
     "n by the law chosen in a battery file that the window or --save wrote: from its discharge tests, its "
     "datasheet or the exponent typed in it, FILE '-' for standard input.", TMode::Battery},
    {"save", required_argument, OptSave, "FILE",
     "With --tests, --fit, --fit-csv, --reserve, --exponent, --battery or --logs: also write the battery file FILE with "
     "those values (the logs as the window's logs page keeps them: each one's path and results), their law "
     "and the --load and --volts given, for the window to open. What a battery file "
     "already there holds besides is kept; any other file is not replaced. The old file stays whole "
     "until the new one is written."},
    {"logs", no_argument, OptLogs, "FILE FILE ...",
     "n from two or more discharge logs, the files a load, analyser or cycler wrote ('-' is standard input for "
     "one): each is cut at one end voltage and gives a test, its mean current and its hours.", TMode::Logs},
    {"end-voltage", required_argument, OptEndVoltage, "V",
     "With --logs: cut every log where its voltage under load first reaches V (default: the highest end "
     "voltage of the logs that reached a cut)."},
    {"columns", required_argument, OptColumns, "MAP",
     "With --logs or --profile: the columns of a file whose header does not say, in order: time=s,current=A,voltage=V,"
     "charge=Ah (units s, min, h, hh:mm:ss, V, mV, A, mA, W, Ah, mAh, Wh, C; 'skip' for a column)."},
    {"rest-voltage", required_argument, OptRestVoltage, "V",
     "With --logs: a full battery's rest voltage; a log that rested below it before the load is warned of."},
    {"all-discharges", no_argument, OptAllDischarges, nullptr,
     "With --logs: count every discharge of a file, also those after another that did not start from full (a "
     "partial charge, a resumed run), which are left out by default."},
    {"explain", no_argument, OptExplain, nullptr,
     "Show each step with the numbers in it: the values, the currents and the equations."},
    {"load", required_argument, OptLoad, "LOAD",
     "Also show the runtime and the capacity delivered at a constant load: amperes (20 or 20A), or watts "
     "(600W) with --volts."},
    {"volts", required_argument, OptVolts, "VOLTS", "The battery's nominal voltage, for a load in watts."},
    {"rate", required_argument, OptRate, "H", "Also show the capacity the law gives when emptied in H hours."},
    {"monitor", no_argument, OptMonitor, nullptr,
     "Also show what to enter into a battery monitor: n on the 0.01 step within 1.00-1.50, and the capacity "
     "at the 20-hour rate."},
    {"models", no_argument, OptModels, nullptr,
     "With --fit, --fit-csv, --logs or --battery: also fit the kinetic battery model (Manwell & McGowan: two "
     "tanks, capacity ratio c, rate constant k, capacity qmax; from three ratings) and a law with a capacity "
     "ceiling, C = Cm / (1 + (I / I0)^n) (from four, one at 20 h or longer), and show them beside Peukert's law: "
     "their figures, residuals (each rating's with --explain), runtimes at --load, and where they part from "
     "Peukert's law by more than 5 %."},
    {"profile", required_argument, OptProfile, "FILE",
     "Also show how long the battery lasts on a load profile logged in FILE ('-' for standard input): times "
     "and currents (A, mA) or powers (W, with a voltage column or --volts), read as --logs reads a log. Three "
     "methods side by side: per sample (a monitor's way), through the mean current, and linear. The profile "
     "repeats."},
    {"audit", required_argument, OptAudit, "FILE",
     "The same for an energy audit in FILE: a first line naming the columns, as name,watts,hours or "
     "name,amps,hours (also qty, start hh:mm, on,period in minutes for a cycling load, ac yes/no or type AC/DC, "
     "note), a load a line, watts at --volts. A load without a start is spread over the day, a 24th of its time "
     "on at the start of each hour. Any other column is refused, named. The day repeats."},
    {"dod", required_argument, OptDepth, "P",
     "With a profile: the depth of discharge the runtime runs to, in % (default 100)."},
    {"days", required_argument, OptDays, "D",
     "With a profile: the C20 capacity the bank needs to last D days to the depth of discharge; a log longer "
     "than D days is sized on its worst run of D days, which is named."},
    {"battery-c20", required_argument, OptBatteryC20, "C",
     "With --days: how many batteries of C ampere-hours at the 20-hour rate that makes in parallel."},
    {"battery-voltage", required_argument, OptBatteryVolts, "V",
     "With --battery-c20: one battery's voltage (default: --volts); the bank puts --volts / V of them in series, "
     "a whole number."},
    {"inverter-efficiency", required_argument, OptInverterEfficiency, "PCT",
     "With --audit: the inverter's efficiency for the loads marked AC, 50 to 100 % (default 90)."},
    {"discharge", required_argument, OptDischarge, "positive|negative",
     "With --profile: which sign of the logged current (or power) is discharge, instead of what the file says "
     "(a state column, a current named for what is drawn) or the balance of the whole log (over a day or "
     "more the sign that carries more charge is charging)."},
    {"start", required_argument, OptStart, "HH:MM",
     "With a profile: where the day starts, with the battery full (default: 00:00 for an audit, the first "
     "sample for a log). A log is replayed from the first moment it reaches that time of day (that long after "
     "its first sample if its times are not clock times), what comes before it after the rest."},
    {"temperature", required_argument, OptTemperature, "T",
     "With a profile: the battery's temperature in degrees Celsius; below the reference the capacity falls "
     "by the coefficient for each degree."},
    {"temp-coeff", required_argument, OptCoefficient, "K",
     "With --temperature: the capacity's temperature coefficient in %/degree (default 0.5)."},
    {"temp-ref", required_argument, OptReference, "R",
     "With --temperature: the temperature the capacity is rated at (default 20)."},
    {"temperature-table", required_argument, OptTemperatureTable, "TABLE",
     "The battery's capacity against temperature, as datasheets give it: points of degrees Celsius and % of the "
     "rated capacity, as 40:102,25:100,0:85,-15:65. With --temperature the capacity is read from it, straight "
     "between its points and held at its ends beyond them (said), instead of from --temp-coeff."},
    {"coefficient-band", required_argument, OptCoefficientBand, "LOW..HIGH",
     "With a temperature table (--temperature-table, or the one in a --battery file): the coefficient in %/degree "
     "a battery monitor takes (0.05-0.95 on the 0.05 step, 100 % at --temp-ref and above) that misses the table "
     "least at its worst between LOW and HIGH degrees Celsius, and that worst error in points."},
    {"csv", no_argument, OptCsv, nullptr,
     "Read rows t1,C1,t2,C2 from FILE, or standard input when FILE is missing or '-', and write each "
     "back normalised, with the currents and the exponent (or the failure) after the fourth column.", TMode::Csv},
    {"header", no_argument, OptHeader, nullptr, "With --csv: the first row names the columns."},
    {"no-header", no_argument, OptNoHeader, nullptr, "With --csv: the first row is data."},
    {"help", no_argument, 'h', nullptr, "Show this help and exit.", TMode::Help},
    {"version", no_argument, 'v', nullptr, "Show the version and exit.", TMode::Version},
};

// A linear search is enough for a table this short. A code without a row gives nullptr, which both
// callers test for.
const TOptionSpec* SpecOf(int Code)
{
    for (const TOptionSpec& Spec : Specs)
        if (Spec.Code == Code)
            return &Spec;
    return nullptr;
}

// Prefers the long name, so 'h' is reported as --help. The fallback casts the code to a character,
// which means something only for codes below OptExplain.
std::string NameOf(int Code)
{
    const TOptionSpec* Spec = SpecOf(Code);
    return Spec != nullptr ? std::string("--") + Spec->Name : std::string("-") + static_cast<char>(Code);
}

// An option that takes a value: where it goes, and whether a second one is
// a mistake. An option with one value, given twice, is a mistake to say
// rather than a value to drop where which of the two the user meant is not
// known; the others keep the last one given.
struct TValueOption {
    // The same code as the option's row in Specs; the two tables are tied together by nothing
    // else.
    int Code;
    // Members of TOptions to write, so that one loop in Apply serves all the value options. The
    // flag is kept apart from the text, so the checks can ask whether an option was given without
    // reading its argument.
    bool TOptions::*Given;
    std::string TOptions::*Value;
    // With true, "--load 20 --load 30" is refused; with false, "--days 2 --days 3" leaves 3.
    bool Once;
};

// Holds one entry for each required_argument row of Specs. A new option with a value is added in
// both places, with its pair of members in TOptions.
constexpr TValueOption ValueOptions[] = {
    {OptLoad, &TOptions::HasLoad, &TOptions::Load, true},
    {OptVolts, &TOptions::HasVolts, &TOptions::Volts, true},
    {OptRate, &TOptions::HasRate, &TOptions::Rate, true},
    {OptSave, &TOptions::HasSave, &TOptions::Save, false},
    {OptEndVoltage, &TOptions::HasEndVoltage, &TOptions::EndVoltage, false},
    {OptRestVoltage, &TOptions::HasRestVoltage, &TOptions::RestVoltage, false},
    {OptColumns, &TOptions::HasColumns, &TOptions::Columns, false},
    {OptProfile, &TOptions::HasProfile, &TOptions::Profile, false},
    {OptAudit, &TOptions::HasAudit, &TOptions::Audit, false},
    {OptDepth, &TOptions::HasDepth, &TOptions::Depth, false},
    {OptDays, &TOptions::HasDays, &TOptions::Days, false},
    {OptTemperature, &TOptions::HasTemperature, &TOptions::Temperature, false},
    {OptCoefficient, &TOptions::HasCoefficient, &TOptions::Coefficient, false},
    {OptReference, &TOptions::HasReference, &TOptions::Reference, false},
    {OptBatteryC20, &TOptions::HasBatteryC20, &TOptions::BatteryC20, false},
    {OptBatteryVolts, &TOptions::HasBatteryVolts, &TOptions::BatteryVolts, false},
    {OptInverterEfficiency, &TOptions::HasInverterEfficiency, &TOptions::InverterEfficiency, false},
    {OptTemperatureTable, &TOptions::HasTemperatureTable, &TOptions::TemperatureTable, true},
    {OptCoefficientBand, &TOptions::HasCoefficientBand, &TOptions::CoefficientBand, true},
    {OptDischarge, &TOptions::HasDischarge, &TOptions::Discharge, false},
    {OptStart, &TOptions::HasStart, &TOptions::Start, false},
};

// One option into the options; a usage error, or empty.
std::string Apply(int Code, const char* Argument, TOptions& Options, std::vector<int>& Modes)
{
    // Options.Mode keeps the last mode given while Modes keeps them all in order, which is what
    // lets CheckMode name the first one and the one that clashes with it. Two modes are no error
    // yet at this point.
    if (const TOptionSpec* Spec = SpecOf(Code); Spec != nullptr && Spec->Mode != TMode::Calculate) {
        Modes.push_back(Code);
        Options.Mode = Spec->Mode;
        return {};
    }
    // Argument is read only in this loop. getopt_long gives a null one for options without a
    // value, but the entries here all belong to required_argument rows.
    for (const TValueOption& Option : ValueOptions) {
        if (Option.Code != Code)
            continue;
        // Member access binds tighter than the pointer-to-member operator, so this reads
        // Options.*(Option.Given). The test must come before the flag is set below, or the first
        // use would already count as the second.
        if (Option.Once && Options.*Option.Given)
            return NameOf(Code) + " given twice";
        Options.*Option.Given = true;
        Options.*Option.Value = Argument;
        return {};
    }
    // The options left over are plain switches. Setting one twice changes nothing, so repeats are
    // accepted.
    switch (Code) {
    case OptExplain:
        Options.Explain = true;
        break;
    case OptAllDischarges:
        Options.AllDischarges = true;
        break;
    case OptMonitor:
        Options.Monitor = true;
        break;
    case OptModels:
        Options.Models = true;
        break;
    case OptHeader:
    case OptNoHeader: {
        const THeaderChoice Choice = Code == OptHeader ? THeaderChoice::Header : THeaderChoice::NoHeader;
        // Guess stands for neither option given. Repeating the same choice passes; only the
        // opposite one is refused, in whichever order the two come.
        if (Options.Header != THeaderChoice::Guess && Options.Header != Choice)
            return "--header and --no-header exclude each other";
        Options.Header = Choice;
        break;
    }
    // An option with a row in Specs but no handling in this function ends here, accepted without
    // effect. A new switch therefore needs its own case above.
    default:
        break;
    }
    return {};
}

// The long options Word ("--ex", "--ex=1") abbreviates, in the order of the
// help; getopt_long refuses an abbreviation of more than one as unknown.
std::vector<std::string> OptionsAbbreviated(std::string_view Word)
{
    std::vector<std::string> Names;
    // A short option or a group such as "-xy" abbreviates no long name.
    if (!Word.starts_with("--"))
        return Names;
    // The name runs from after the dashes to '=' or the end: in "--ex=1" the '=' is at 4, so two
    // characters are taken, "ex". The subtraction cannot wrap, as the two dashes put any '=' at 2
    // or later.
    const std::string_view Typed = Word.substr(2, Word.find('=') == std::string_view::npos ? std::string_view::npos
                                                                                            : Word.find('=') - 2);
    // An empty name, as in "--=1", would be a prefix of every option, so it is made to match none.
    // "--ex" finds --explain and --exponent.
    for (const TOptionSpec& Spec : Specs)
        if (!Typed.empty() && std::string_view(Spec.Name).starts_with(Typed))
            Names.push_back(std::string("--") + Spec.Name);
    return Names;
}

// "--explain or --exponent", "--fit, --fit-csv or --exponent".
std::string OneOf(const std::vector<std::string>& Names)
{
    std::string Text;
    // The separator goes before each name: nothing before the first, " or " before the last, a
    // comma before those between. A single name comes out as it is, since the test for the first
    // wins over the test for the last.
    for (std::size_t I = 0; I < Names.size(); ++I)
        Text += (I == 0 ? "" : I + 1 == Names.size() ? " or " : ", ") + Names[I];
    return Text;
}

// The options of a load profile that cannot go together; empty when all is well.
std::string CheckProfile(const TOptions& Options)
{
    // The checks run from the general to the particular and the first failure is the one reported.
    // Only which options are present is looked at, not what their arguments say.
    if (Options.HasProfile && Options.HasAudit)
        return "--profile and --audit exclude each other";
    // --temp-ref is also where a band's fitted coefficient starts from.
    const bool Reference = Options.HasReference && !Options.HasCoefficientBand;
    // These options mean nothing without a load profile. --temp-ref is counted only when no band
    // is given: "--temperature-table 25:100,0:85 --temp-ref 25 --coefficient-band 0..25" needs
    // neither a profile nor --temperature, and passes.
    const bool Bank = Options.HasDepth || Options.HasDays || Options.HasTemperature || Options.HasCoefficient
                   || Reference || Options.HasBatteryC20;
    if (Bank && !Options.HasProfile && !Options.HasAudit)
        return "--dod, --days, --battery-c20, --temperature, --temp-coeff and --temp-ref go with --profile or --audit";
    // Reached with a profile present, or with none of the options of Bank given. A coefficient or
    // a reference alone would adjust for a temperature nobody stated.
    if ((Options.HasCoefficient || Reference) && !Options.HasTemperature)
        return "--temp-coeff and --temp-ref go with --temperature";
    if (Options.HasDischarge && !Options.HasProfile)
        return "--discharge goes with --profile: an audit's loads have no direction";
    if (Options.HasStart && !Options.HasProfile && !Options.HasAudit)
        return "--start goes with --profile or --audit";
    // The needs form a chain: --battery-voltage asks for --battery-c20, that for --days, and
    // --days has already been tied to a profile or an audit above. Each check therefore tests only
    // its nearest link.
    if (Options.HasBatteryC20 && !Options.HasDays)
        return "--battery-c20 goes with --days: the batteries are counted for the days to last";
    if (Options.HasBatteryVolts && !Options.HasBatteryC20)
        return "--battery-voltage goes with --battery-c20: it counts the batteries in series";
    // The number in series is --volts divided by one battery's voltage, so 48 V of 12 V batteries
    // makes 4. Without --volts there is nothing to divide.
    if (Options.HasBatteryVolts && !Options.HasVolts)
        return "--battery-voltage goes with --volts, the bank's nominal voltage its batteries make in series";
    if (Options.HasInverterEfficiency && !Options.HasAudit)
        return "--inverter-efficiency goes with --audit, whose loads marked AC it draws through";
    // The table has two uses, the capacity at a temperature and the fit of a band's coefficient,
    // and either one justifies it.
    if (Options.HasTemperatureTable && !Options.HasTemperature && !Options.HasCoefficientBand)
        return "--temperature-table goes with --temperature or --coefficient-band";
    // In battery mode the table may come from the battery file, which is not opened here, so its
    // absence from the command line is no error yet.
    if (Options.HasCoefficientBand && !Options.HasTemperatureTable && Options.Mode != TMode::Battery)
        return "--coefficient-band needs a temperature table: --temperature-table, or a --battery file's";
    return {};
}

// What the selected mode cannot take; empty when all is well.
// --logs FILE FILE ...: Got says how many were given.
std::string CheckLogs(const TOptions& Options, const std::string& Got)
{
    // One file is let through because it may hold several discharges; whether it does shows only
    // when it is read, not in the count of names.
    if (Options.Values.empty())
        return "--logs takes a FILE at least (two, or one that holds several discharges), " + Got;
    // Each comparison adds 0 or 1, so this counts the '-' names. Standard input can be read
    // through only once, which makes a second one an error.
    std::size_t Stdin = 0;
    for (const std::string& Value : Options.Values)
        Stdin += Value == "-";
    if (Stdin > 1)
        return "--logs reads standard input ('-') for one log only";
    // Comes after the check for several '-' names, so exactly one log is from standard input when
    // this message is given.
    if (Stdin > 0 && Options.HasSave)
        return "--save keeps each log by its file's path: a log from standard input ('-') has none";
    return {};
}

// Runs after all words are read, so an option may stand before the mode it belongs to. Clashing
// modes are reported first, then options the mode does not take, and the number of values last: a
// misplaced option is named rather than hidden behind a wrong count.
std::string CheckMode(const TOptions& Options, const std::vector<int>& Modes)
{
    // --help and --version answer whatever else is given.
    if (Options.Mode == TMode::Help || Options.Mode == TMode::Version)
        return {};
    // Comparing each with the first is enough, since all must be equal. "--fit --fit" passes,
    // while "--fit --tests" gives "--fit cannot be combined with --tests".
    for (const int Code : Modes)
        if (Code != Modes.front())
            return NameOf(Modes.front()) + " cannot be combined with " + NameOf(Code);
    const bool HeaderGiven = Options.Header != THeaderChoice::Guess;
    if (HeaderGiven && Options.Mode != TMode::Csv)
        return "--header and --no-header go with --csv";
    // Calculate is also the mode when no mode option was given, so --save beside two plain
    // C-ratings is refused here.
    if (Options.HasSave && (Options.Mode == TMode::Calculate || Options.Mode == TMode::Csv))
        return "--save goes with --tests, --fit, --fit-csv, --reserve, --exponent, --battery or --logs";
    if ((Options.HasEndVoltage || Options.HasRestVoltage || Options.AllDischarges) && Options.Mode != TMode::Logs)
        return "--end-voltage, --rest-voltage, --all-discharges and --columns go with --logs";
    // Kept apart from the options that go with --logs alone, because a load profile's columns can
    // be named by the same MAP in any mode that takes a profile.
    if (Options.HasColumns && Options.Mode != TMode::Logs && !Options.HasProfile)
        return "--columns goes with --logs or --profile";
    // The kinetic model needs three ratings and the ceiling law four. --tests and --reserve give
    // two points and --exponent one, so there would be nothing to fit.
    if (Options.Models && Options.Mode != TMode::Fit && Options.Mode != TMode::FitCsv && Options.Mode != TMode::Logs
        && Options.Mode != TMode::Battery)
        return "--models goes with --fit, --fit-csv, --logs or --battery";
    // Comes before the switch, whose --csv case relies on it: options that need a profile or an
    // audit have already been refused when there is none.
    if (const std::string Problem = CheckProfile(Options); !Problem.empty())
        return Problem;
    const std::size_t Count = Options.Values.size();
    // The tail of the messages about counts: three plain values give "expected four values, t1 C1
    // t2 C2, but got 3".
    const std::string Got = "but got " + std::to_string(Count);
    switch (Options.Mode) {
    case TMode::Csv:
        if (Options.Explain || Options.HasLoad)
            return "--csv cannot be combined with --explain or --load";
        if (Options.HasVolts || Options.HasRate || Options.Monitor)
            return "--csv cannot be combined with --volts, --rate or --monitor";
        // Refusing these two also shuts out --dod, --days, --start and the others that lean on
        // them, since CheckProfile lets those through only beside a profile or an audit.
        if (Options.HasProfile || Options.HasAudit)
            return "--csv cannot be combined with --profile or --audit";
        if (Options.HasTemperatureTable || Options.HasCoefficientBand)
            return "--csv cannot be combined with --temperature-table or --coefficient-band";
        // No FILE is fine and means standard input; --fit-csv below follows the same rule.
        if (Count > 1)
            return "--csv reads one FILE at most";
        return {};
    case TMode::Calculate:
        if (Count != 4)
            return "expected four values, t1 C1 t2 C2, " + Got;
        return {};
    case TMode::Tests:
        if (Count != 4)
            return "--tests takes four values, I1 t1 I2 t2, " + Got;
        return {};
    case TMode::Fit:
        // Four, six, eight values and so on pass. Five are refused as an hour or a capacity
        // without its partner, and two because one rating alone fixes no slope.
        if (Count < 4 || Count % 2 != 0)
            return "--fit takes pairs of values H C, two pairs at least (H1 C1 H2 C2 ...), " + Got;
        return {};
    case TMode::FitCsv:
        if (Count > 1)
            return "--fit-csv reads one FILE at most";
        return {};
    case TMode::Reserve:
        if (Count != 2)
            return "--reserve takes two values, RC C20, " + Got;
        return {};
    case TMode::Exponent:
        if (Count != 3)
            return "--exponent takes three values, N H C, " + Got;
        return {};
    case TMode::Battery:
        // Unlike the CSV modes, a missing FILE does not fall back to standard input here; that has
        // to be asked for with '-', which counts as the one value.
        if (Count != 1)
            return "--battery reads one FILE, " + Got;
        return {};
    case TMode::Logs:
        return CheckLogs(Options, Got);
    default:
        return {};
    }
}

} // namespace

// An empty Error means the options are complete and agree with each other. After a failure Options
// holds only what was read up to then, or a combination that was refused, and must not be run.
// getopt_long works through global variables, so two calls must not overlap.
TParsedOptions ParseOptions(int Argc, char* const* Argv)
{
    std::vector<option> Long;
    // The null flag pointer makes getopt_long return Spec.Code itself instead of storing it
    // somewhere. --help and --version carry their letters as codes, so the long and the short form
    // reach Apply alike.
    for (const TOptionSpec& Spec : Specs)
        Long.push_back(option{Spec.Name, Spec.HasArgument, nullptr, Spec.Code});
    // getopt_long finds the end of the table by this entry without a name; without it the search
    // would run past the vector.
    Long.push_back(option{nullptr, 0, nullptr, 0});

    TParsedOptions Parsed;
    TOptions& Options = Parsed.Options;
    std::vector<int> Modes;
    // "-": words that are no options come back in order, as code 1; ":":
    // a missing argument is told apart from an unknown option. The tool
    // writes its own messages.
    // Read once per process, from the first word on.
    opterr = 0;
    // Starts after the program's name.
    optind = 1;
    while (optind < Argc) {
        // Between options (never inside a group such as "-hv") a word such
        // as '-80' is a value before getopt can take it for options.
        const char* Word = Argv[optind];
        // Only a word where an option could begin is seen here. In "--load -5" getopt_long takes
        // both words at once, so -5 becomes the load and not a value. A lone '-' fails the test
        // and comes back from getopt_long as an ordinary word, which is how it reaches Values as
        // standard input.
        if (Word[0] == '-' && (IsDigit(Word[1]) || Word[1] == '.')) {
            Options.Values.emplace_back(Word);
            ++optind;
            continue;
        }
        int Index = -1;
        const int Code = getopt_long(Argc, Argv, "-:hv", Long.data(), &Index);
        // Comes at the end of the words or at "--". In the second case optind is left on the word
        // after it, for the loop at the end to pick up.
        if (Code == -1)
            break;
        if (Code == 1) {
            Options.Values.emplace_back(optarg);
            continue;
        }
        if (Code == '?') {
            // getopt_long tells the cases apart through optopt: the option's code when a value was
            // attached to one that takes none ("--explain=1"), the letter for an unknown short
            // option, and 0 for a long name it does not know or finds ambiguous. In the last case
            // it has already stepped past the word, hence optind - 1.
            if (optopt >= OptExplain)
                Parsed.Error = "option '" + NameOf(optopt) + "' takes no value";
            else if (optopt != 0)
                Parsed.Error = "unknown option " + QuotedText("-" + std::string(1, static_cast<char>(optopt)));
            else if (const std::vector<std::string> Names = OptionsAbbreviated(Argv[optind - 1]); Names.size() > 1)
                Parsed.Error = "option " + QuotedText(Argv[optind - 1]) + " is ambiguous: it could be " + OneOf(Names);
            else
                Parsed.Error = "unknown option " + QuotedText(Argv[optind - 1]);
            return Parsed;
        }
        // Happens only when the option is the last word, because a required value is whatever word
        // follows: "--load --volts" takes "--volts" as the load.
        if (Code == ':') {
            Parsed.Error = "option '" + NameOf(optopt) + "' needs a value";
            return Parsed;
        }
        // Stops at the first error, so a later word cannot overwrite it.
        Parsed.Error = Apply(Code, optarg, Options, Modes);
        if (!Parsed.Error.empty())
            return Parsed;
    }
    // Takes the words after "--" as they are, even those that look like options. Without a "--"
    // optind has reached Argc and nothing is left to add.
    for (int I = optind; I < Argc; ++I)
        Options.Values.emplace_back(Argv[I]);
    Parsed.Error = CheckMode(Options, Modes);
    return Parsed;
}

// Written by hand, not drawn from Specs: a new mode or use needs its line here as well as its row
// there. HelpText opens with this text and counts on its final line break.
std::string UsageText()
{
    return "Usage: peukert [--explain] [USES] [--] t1 C1 t2 C2\n"
           "       peukert --tests [--explain] [USES] I1 t1 I2 t2\n"
           "       peukert --fit [--explain] [USES] H1 C1 H2 C2 [H3 C3 ...]\n"
           "       peukert --fit-csv [--explain] [USES] [FILE]\n"
           "       peukert --reserve [--explain] [USES] RC C20\n"
           "       peukert --exponent [--explain] [USES] N H C\n"
           "       peukert --battery FILE [--explain] [USES]\n"
           "       peukert --logs [--end-voltage V] [--columns MAP] [--rest-voltage V]\n"
           "                      [--all-discharges] [--explain] [USES] FILE...\n"
           "       peukert --csv [--header | --no-header] [FILE]\n"
           "USES:  [--load AMPS | --load WATTSW --volts VOLTS] [--rate H] [--monitor]\n"
           "       [--profile FILE | --audit FILE] [--volts U] [--dod P] [--days D]\n"
           "       [--battery-c20 C [--battery-voltage V]] [--inverter-efficiency PCT]\n"
           "       [--temperature T [--temp-coeff K] [--temp-ref R]]\n"
           "       [--discharge positive|negative] [--start HH:MM]\n"
           "       [--temperature-table TABLE] [--coefficient-band LOW..HIGH]\n"
           "SAVE:  --save FILE after --tests, --fit, --fit-csv, --reserve, --exponent,\n"
           "       --battery or --logs\n"
           "MODELS: --models after --fit, --fit-csv, --battery or --logs\n";
}

namespace {

// Applies to what passes through AppendWrapped. The fixed passages of the help are broken by hand
// and have to keep to it themselves.
constexpr std::size_t HelpWidth = 79;

// Words appended to Text from column At, wrapped at the help's width and
// indented to Column; gives the column the text ends at.
std::size_t AppendWrapped(std::string& Text, std::string_view Words, std::size_t Column, std::size_t At)
{
    // At equal to Column means the line is still empty, so callers must start with At no less than
    // Column. No line break is added after the last word; that is the caller's part.
    while (!Words.empty()) {
        const std::size_t Space = Words.find(' ');
        const std::string_view Word = Words.substr(0, Space);
        // The 1 is the space before the word: from column 70 a word of 8 characters ends at 79 and
        // stays, one of 9 moves down. A word too long for any line is not split but stands alone
        // and runs over. Sizes are in bytes, so the width holds for one-byte characters.
        if (At > Column && At + 1 + Word.size() > HelpWidth) {
            Text += '\n';
            Text.append(Column, ' ');
            At = Column;
        } else if (At > Column) {
            Text += ' ';
            ++At;
        }
        Text += Word;
        At += Word.size();
        // The end must be tested before adding 1: npos + 1 wraps to 0, and the last word would be
        // appended again without end.
        Words = Space == std::string_view::npos ? std::string_view() : Words.substr(Space + 1);
    }
    return At;
}

// The ranges as the help lists them, from the one table the readers use.
std::string RangesSentence()
{
    std::string Sentence = "and must lie within what a battery can have:";
    // The order here is the order in the sentence, and the first kind also decides where the comma
    // is left out.
    const TQuantityKind Kinds[] = {TQuantityKind::Hours, TQuantityKind::Amperes, TQuantityKind::AmpereHours,
                                   TQuantityKind::Watts, TQuantityKind::Volts, TQuantityKind::Exponent};
    for (const TQuantityKind Kind : Kinds) {
        const TQuantityRange& Range = RangeOf(Kind);
        Sentence += std::string(Kind == Kinds[0] ? " " : ", ") + std::string(Range.Plural) + " "
                  + std::string(Range.LowestText) + "-" + std::string(Range.HighestText);
        Sentence += Range.Unit; // unspaced, so that a wrap never parts them
    }
    // No space at the end; the text that HelpText joins on brings its own.
    return Sentence + "; so must a rating's current C / H, a test's capacity I * t and a computed n.";
}

} // namespace

std::string HelpText()
{
    std::string Text = UsageText();
    Text += "\n"
            "Peukert's exponent n of a battery, and what it means for a load.\n"
            "\n";
    // Passed as one string because the ranges in the middle have no fixed length, so its line
    // breaks cannot be set by hand. The column it returns is not needed, as the next text begins
    // with a line break.
    AppendWrapped(Text,
                  "From two capacity ratings, C1 ampere-hours over t1 hours and C2 ampere-hours over t2 hours (a C5 "
                  "and a C20 rating, say), values are taken as the Voltmere window takes them: cleaned, rounded to "
                  "one decimal and clamped to 0.1-200 h and 0-9999.9 Ah. In the other modes values are exact "
                  "decimals, may carry their unit (20h, 30min, 226Ah, 500mAh, 20A, 500mA, 600W, 1.2kW, 12V) "
                      + RangesSentence()
                      + " '.' and ',' both mark the decimals in any locale. A value may begin with '-'; '--' ends "
                        "the options; --load, --volts and --rate are given once at most.",
                  0, 0);
    // The first break ends the wrapped paragraph and the second leaves a blank line. The law in
    // numbers, for n = 1.2, a rating of 100 Ah in 20 h and a load of 20 A: C / (I * H) is 100 /
    // 400 = 0.25, and 20 * 0.25^1.2 gives 3.79 h, as in the examples below.
    Text += "\n"
            "\n"
            "The first line is n with two decimals; with a use it reads 'n = 1.15' and the\n"
            "lines after it say what they are. The law the uses work on passes through the\n"
            "second rating or test, the published rating, or for a fit the fitted line at\n"
            "the longest rating's hours: t = H * (C / (I * H))^n.\n"
            "\n"
            "Options:\n";
    constexpr std::size_t Column = 20;
    for (const TOptionSpec& Spec : Specs) {
        // Both beginnings are 8 characters long, so the long names line up whether or not there is
        // a letter.
        std::string Names = Spec.Code < OptExplain ? std::string("  -") + static_cast<char>(Spec.Code) + ", --"
                                                   : std::string("      --");
        Names += Spec.Name;
        if (Spec.Value != nullptr)
            Names += std::string(" ") + Spec.Value;
        Text += Names;
        // The help words wrapped at the width, indented to the column.
        std::size_t At = Names.size();
        // The words start beside the names only if two spaces fit between them. "--rate H" ends at
        // 14 and gets 6 spaces; "--tests I1 t1 I2 t2" ends at 25 and sends its words to the next
        // line. Setting At to 0 also keeps the unsigned Column - At below from wrapping.
        if (At + 2 > Column) {
            Text += '\n';
            At = 0;
        }
        Text.append(Column - At, ' ');
        AppendWrapped(Text, Spec.Help, Column, Column);
        Text += '\n';
    }
    // The results shown are worked from the inputs beside them and need updating together. For 5
    // 100 20 120 the currents are 20 A and 6 A, and ln(20/5) / ln(20/6) = 1.15. For --reserve 447
    // 225 they are 25 A for 7.45 h and 11.25 A for 20 h, and ln(20/7.45) / ln(25/11.25) = 1.24.
    Text += "\n"
            "Examples:\n"
            "  peukert 5 100 20 120                      two C-ratings: 1.15\n"
            "  peukert --tests 20 3.79 5 20              two discharge tests: 1.20\n"
            "  peukert --fit 20 226 10 214 5 180 1 127.7 --monitor\n"
            "                                            a datasheet, and monitor settings\n"
            "  peukert --fit-csv agm.csv                 the same datasheet from a file\n"
            "  peukert --exponent 1.2 20 100 --load 20   runtime at 20 A: 3.79 h\n"
            "  peukert --exponent 1.26 5 75 --rate 20    C20 from a C5: 99.84 Ah\n"
            "  peukert --reserve 447 225 --monitor       reserve minutes and C20: 1.24\n"
            "  peukert --fit-csv agm.csv --save agm.voltmere\n"
            "                                            the datasheet kept as a battery file\n"
            "  peukert --battery agm.voltmere --load 20  its law at 20 A\n"
            "  peukert 5 100 20 120 --load 600W --volts 12\n"
            "                                            runtime at 600 W on 12 V\n"
            "  peukert --logs 5A.csv 10A.csv 20A.csv     n from three discharge logs\n"
            "  peukert --exponent 1.25 20 100 --profile day.csv\n"
            "                                            runtime on a logged day's load\n"
            "  peukert --exponent 1.25 20 100 --audit loads.csv --volts 12 --days 3\n"
            "                                            C20 to last 3 days on an audit\n"
            "  peukert --exponent 1.25 20 100 --temperature-table 40:102,25:100,0:85,-15:65\n"
            "          --temp-ref 25 --coefficient-band 0..25\n"
            "                                            a monitor's coefficient for 0-25 C\n"
            "  peukert --csv ratings.csv                 rows t1,C1,t2,C2\n"
            "\n"
            "Exit status: 0 done, 1 a calculation or a CSV record failed, a log or a profile\n"
            "was refused or had rows left out, or the output could not be written, 2 a usage\n"
            "error.\n";
    return Text;
}

} // namespace Voltmere
