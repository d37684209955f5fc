#pragma once
// The tool's command line before QCommandLineParser sees it. Values may begin
// with "-" ('-80' is a capacity of 80, as it is in the window), which the
// parser would take for unknown options; so the tool's own options go to the
// parser and everything else is kept aside as a value, byte for byte.

#include <string>
#include <string_view>
#include <vector>

namespace Voltmere {

struct TOptionName {
    std::string Name; // as QCommandLineOption names it: "h", "load"
    bool TakesValue = false;
};

struct TSplitArguments {
    std::vector<std::string> Options; // for the parser, program name first
    std::vector<std::string> Values;
};

// A known option is an option; "--" makes all that follows values; a word
// after "--" that is no option (a misspelt "--explian") goes to the parser,
// which reports it. Anything else is a value. An option that takes a value
// takes the next argument whatever it begins with.
TSplitArguments SplitArguments(int Argc, const char* const* Argv, const std::vector<TOptionName>& Known);

} // namespace Voltmere
