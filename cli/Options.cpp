#include "Options.h"

#include "Echo.h"

#include <getopt.h>

namespace Voltmere {

namespace {

// Codes of the long options without a short form, above any character.
enum : int { OptExplain = 256, OptLoad, OptCsv, OptHeader, OptNoHeader };

struct TOptionSpec {
    const char* Name;
    int HasArgument;   // no_argument, required_argument
    int Code;          // the short letter, or one of the codes above
    const char* Value; // the argument's name in the help, or nullptr
    const char* Help;
};

// The order of the help. A new mode is one entry here and one case in
// Apply below.
constexpr TOptionSpec Specs[] = {
    {"explain", no_argument, OptExplain, nullptr,
     "Show the normalised values, the discharge currents and the equation."},
    {"load", required_argument, OptLoad, "AMPS",
     "Also show the runtime and the capacity delivered at a constant load of AMPS amperes."},
    {"csv", no_argument, OptCsv, nullptr,
     "Read rows t1,C1,t2,C2 from FILE, or standard input when FILE is missing or '-', and write each "
     "back normalised, with the currents and the exponent (or the failure) after the fourth column."},
    {"header", no_argument, OptHeader, nullptr, "With --csv: the first row names the columns."},
    {"no-header", no_argument, OptNoHeader, nullptr, "With --csv: the first row is data."},
    {"help", no_argument, 'h', nullptr, "Show this help and exit."},
    {"version", no_argument, 'v', nullptr, "Show the version and exit."},
};

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

const TOptionSpec* SpecOf(int Code)
{
    for (const TOptionSpec& Spec : Specs)
        if (Spec.Code == Code)
            return &Spec;
    return nullptr;
}

std::string NameOf(int Code)
{
    const TOptionSpec* Spec = SpecOf(Code);
    return Spec != nullptr ? std::string("--") + Spec->Name : std::string("-") + static_cast<char>(Code);
}

// One option into the options; a usage error, or empty.
std::string Apply(int Code, const char* Argument, TOptions& Options, std::vector<int>& Modes)
{
    switch (Code) {
    case 'h':
        Modes.push_back(Code);
        Options.Mode = TMode::Help;
        break;
    case 'v':
        Modes.push_back(Code);
        Options.Mode = TMode::Version;
        break;
    case OptCsv:
        Modes.push_back(Code);
        Options.Mode = TMode::Csv;
        break;
    case OptExplain:
        Options.Explain = true;
        break;
    case OptLoad:
        Options.HasLoad = true;
        Options.Load = Argument;
        break;
    case OptHeader:
    case OptNoHeader: {
        const THeaderChoice Choice = Code == OptHeader ? THeaderChoice::Header : THeaderChoice::NoHeader;
        if (Options.Header != THeaderChoice::Guess && Options.Header != Choice)
            return "--header and --no-header exclude each other";
        Options.Header = Choice;
        break;
    }
    default:
        break;
    }
    return {};
}

// What the selected mode cannot take; empty when all is well.
std::string CheckMode(const TOptions& Options, const std::vector<int>& Modes)
{
    // --help and --version answer whatever else is given.
    if (Options.Mode == TMode::Help || Options.Mode == TMode::Version)
        return {};
    for (const int Code : Modes)
        if (Code != Modes.front())
            return NameOf(Modes.front()) + " cannot be combined with " + NameOf(Code);
    const bool HeaderGiven = Options.Header != THeaderChoice::Guess;
    switch (Options.Mode) {
    case TMode::Csv:
        if (Options.Explain || Options.HasLoad)
            return "--csv cannot be combined with --explain or --load";
        if (Options.Values.size() > 1)
            return "--csv reads one FILE at most";
        return {};
    case TMode::Calculate:
        if (HeaderGiven)
            return "--header and --no-header go with --csv";
        if (Options.Values.size() != 4)
            return "expected four values, t1 C1 t2 C2, but got " + std::to_string(Options.Values.size());
        return {};
    default:
        return {};
    }
}

} // namespace

TParsedOptions ParseOptions(int Argc, char* const* Argv)
{
    std::vector<option> Long;
    for (const TOptionSpec& Spec : Specs)
        Long.push_back(option{Spec.Name, Spec.HasArgument, nullptr, Spec.Code});
    Long.push_back(option{nullptr, 0, nullptr, 0});

    TParsedOptions Parsed;
    TOptions& Options = Parsed.Options;
    std::vector<int> Modes;
    // "-": words that are no options come back in order, as code 1; ":":
    // a missing argument is told apart from an unknown option. The tool
    // writes its own messages.
    // Read once per process, from the first word on.
    opterr = 0;
    optind = 1;
    while (optind < Argc) {
        // Between options (never inside a group such as "-hv") a word such
        // as '-80' is a value before getopt can take it for options.
        const char* Word = Argv[optind];
        if (Word[0] == '-' && (IsDigit(Word[1]) || Word[1] == '.')) {
            Options.Values.emplace_back(Word);
            ++optind;
            continue;
        }
        int Index = -1;
        const int Code = getopt_long(Argc, Argv, "-:hv", Long.data(), &Index);
        if (Code == -1)
            break;
        if (Code == 1) {
            Options.Values.emplace_back(optarg);
            continue;
        }
        if (Code == '?') {
            if (optopt >= OptExplain)
                Parsed.Error = "option '" + NameOf(optopt) + "' takes no value";
            else if (optopt != 0)
                Parsed.Error = "unknown option '-" + Echo(std::string(1, static_cast<char>(optopt))) + "'";
            else
                Parsed.Error = "unknown option '" + Echo(Argv[optind - 1]) + "'";
            return Parsed;
        }
        if (Code == ':') {
            Parsed.Error = "option '" + NameOf(optopt) + "' needs a value";
            return Parsed;
        }
        Parsed.Error = Apply(Code, optarg, Options, Modes);
        if (!Parsed.Error.empty())
            return Parsed;
    }
    for (int I = optind; I < Argc; ++I)
        Options.Values.emplace_back(Argv[I]);
    Parsed.Error = CheckMode(Options, Modes);
    return Parsed;
}

std::string UsageText()
{
    return "Usage: peukert [--explain] [--load AMPS] [--] t1 C1 t2 C2\n"
           "       peukert --csv [--header | --no-header] [FILE]\n";
}

std::string HelpText()
{
    std::string Text = UsageText();
    Text += "\n"
            "Peukert's exponent of a battery from two capacity ratings: C1 ampere-hours\n"
            "over t1 hours and C2 ampere-hours over t2 hours (a C5 and a C20 rating, say).\n"
            "Values are taken as the Voltmere window takes them: cleaned, rounded to one\n"
            "decimal and clamped to 0.1-200 h and 0-9999.9 Ah; '.' and ',' both mark the\n"
            "decimals. A value may begin with '-'; '--' ends the options.\n"
            "\n"
            "Options:\n";
    constexpr std::size_t Column = 20;
    constexpr std::size_t Width = 79;
    for (const TOptionSpec& Spec : Specs) {
        std::string Names = Spec.Code < OptExplain ? std::string("  -") + static_cast<char>(Spec.Code) + ", --"
                                                   : std::string("      --");
        Names += Spec.Name;
        if (Spec.Value != nullptr)
            Names += std::string(" ") + Spec.Value;
        Text += Names;
        // The help words wrapped at the width, indented to the column.
        std::size_t At = Names.size();
        if (At + 2 > Column) {
            Text += '\n';
            At = 0;
        }
        Text.append(Column - At, ' ');
        At = Column;
        std::string_view Words = Spec.Help;
        while (!Words.empty()) {
            const std::size_t Space = Words.find(' ');
            const std::string_view Word = Words.substr(0, Space);
            if (At > Column && At + 1 + Word.size() > Width) {
                Text += '\n';
                Text.append(Column, ' ');
                At = Column;
            } else if (At > Column) {
                Text += ' ';
                ++At;
            }
            Text += Word;
            At += Word.size();
            Words = Space == std::string_view::npos ? std::string_view() : Words.substr(Space + 1);
        }
        Text += '\n';
    }
    Text += "\n"
            "Exit status: 0 done, 1 a calculation or a CSV record failed or the output\n"
            "could not be written, 2 a usage error.\n";
    return Text;
}

} // namespace Voltmere
