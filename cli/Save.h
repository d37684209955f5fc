#pragma once
// Battery files as the tool reads and writes them: --battery reads one, and
// --save, after a workbench mode, writes the mode's values into one.
//
// Saving never loses the old file: the new text goes into a temporary file
// beside it, is flushed to the disk and renamed over the old one, so a full
// disk, a read-only folder or a folder gone leaves the old file as it was.
// An existing file that is not a battery is never replaced, and one that
// is keeps what the mode does not give (its name and notes, its other
// pages, what a newer version added).

#include "Options.h"

#include "Common/Battery/BatteryFile.h"

#include <functional>
#include <string>
#include <string_view>

namespace Voltmere {

// The battery file Path ("-": standard input) read into Document, Name set
// to the file as messages name it; false when it cannot be read or is no
// battery file, the reason said on standard error.
bool ReadBatteryFile(const std::string& Path, TBatteryDocument& Document, std::string& Name);

// Writes Text as the file Path through a temporary file in its folder,
// flushed and renamed over it; a link is followed, and the file it names
// replaced. 0, or the errno of the step that failed, the temporary file
// then removed and Path as it was.
int WriteReplacing(const std::string& Path, std::string_view Text);

// The step --save adds to a mode, run once its report is made: the battery
// already in --save's file (or a new one) given the mode's values by Fill
// and the --load and --volts given, then written. False when it was not
// written, the reason said. Empty without --save.
std::function<bool()> SaveStep(const TOptions& Options, std::function<void(TBatteryDocument&)> Fill);

} // namespace Voltmere
