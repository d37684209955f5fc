#include "StartFile.h"

#include <algorithm>
#include <climits>
#include <unistd.h>

namespace Voltmere {

namespace {

// The options QGuiApplication, QApplication and the X11 platform take with
// a value in the next argument.
constexpr std::string_view OptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "qmljsdebugger", "style", "stylesheet", "session", "display", "name", "title", "geometry", "visual",
};

} // namespace

std::string FileArgument(int Argc, const char* const* Argv)
{
    for (int I = 1; I < Argc; ++I) {
        const std::string_view Word = Argv[I] != nullptr ? Argv[I] : "";
        if (Word == "--")
            return I + 1 < Argc && Argv[I + 1] != nullptr ? std::string(Argv[I + 1]) : std::string();
        if (Word.empty())
            continue;
        if (Word.front() != '-' || Word == "-")
            return std::string(Word);
        std::string_view Option = Word.substr(Word.starts_with("--") ? 2 : 1);
        if (Option.find('=') != std::string_view::npos)
            continue;
        if (std::find(std::begin(OptionsWithValue), std::end(OptionsWithValue), Option) != std::end(OptionsWithValue))
            ++I;
    }
    return {};
}

std::string AbsolutePath(std::string_view Path)
{
    if (Path.empty() || Path.front() == '/')
        return std::string(Path);
    char Folder[PATH_MAX];
    if (getcwd(Folder, sizeof Folder) == nullptr)
        return {};
    std::string Absolute = Folder;
    if (Absolute.back() != '/')
        Absolute += '/';
    return Absolute + std::string(Path);
}

} // namespace Voltmere
