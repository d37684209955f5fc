#pragma once
// The file a start of the window program names (voltmere FILE, or the
// desktop's Exec=voltmere %f), read before Qt is, so that a later start can
// hand it to the running copy and end without opening a display.

#include <string>
#include <string_view>

namespace Voltmere {

// The first argument after the program's name that is no option: Qt's own
// options ("-platform offscreen", "-style=fusion", "--reverse") and their
// values are passed over, and after "--" every argument is a file. Empty
// when the start names none.
std::string FileArgument(int Argc, const char* const* Argv);

// Path as an absolute path, from the working folder when it is relative:
// the running copy that opens it may have another one. Nothing in it is
// resolved or dropped ("..", links), so it names the file Path named.
// Empty for an empty path or when the working folder cannot be had.
std::string AbsolutePath(std::string_view Path);

} // namespace Voltmere
