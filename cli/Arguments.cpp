#include "Arguments.h"

namespace Voltmere {

namespace {

const TOptionName* Find(const std::vector<TOptionName>& Known, std::string_view Name)
{
    for (const TOptionName& Option : Known)
        if (Option.Name == Name)
            return &Option;
    return nullptr;
}

bool IsLetter(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

} // namespace

TSplitArguments SplitArguments(int Argc, const char* const* Argv, const std::vector<TOptionName>& Known)
{
    TSplitArguments Split;
    Split.Options.emplace_back(Argc > 0 ? Argv[0] : "");
    bool OnlyValues = false;
    for (int I = 1; I < Argc; ++I) {
        const std::string_view Arg = Argv[I];
        if (OnlyValues) {
            Split.Values.emplace_back(Arg);
            continue;
        }
        if (Arg == "--") {
            OnlyValues = true;
            continue;
        }
        const bool Long = Arg.size() > 2 && Arg.substr(0, 2) == "--";
        const bool Short = !Long && Arg.size() == 2 && Arg[0] == '-';
        if (!Long && !Short) {
            Split.Values.emplace_back(Arg);
            continue;
        }
        const std::string_view Body = Arg.substr(Long ? 2 : 1);
        const std::size_t Equals = Long ? Body.find('=') : std::string_view::npos;
        const TOptionName* Option = Find(Known, Body.substr(0, Equals));
        if (!Option) {
            if (Long && IsLetter(Body[0]))
                Split.Options.emplace_back(Arg);
            else
                Split.Values.emplace_back(Arg);
            continue;
        }
        // Joined to its option, a value such as '-2' cannot pass for one.
        if (Option->TakesValue && Equals == std::string_view::npos && I + 1 < Argc)
            Split.Options.emplace_back(std::string(Arg) + (Long ? "=" : "") + Argv[++I]);
        else
            Split.Options.emplace_back(Arg);
    }
    return Split;
}

} // namespace Voltmere
