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

#include "CsvStream.h"

namespace Voltmere {

enum class TMode { Calculate, Csv, Help, Version };

struct TOptions {
    TMode Mode = TMode::Calculate;
    bool Explain = false;
    bool HasLoad = false;
    std::string Load; // as given
    THeaderChoice Header = THeaderChoice::Guess;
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
