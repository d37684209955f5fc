#pragma once
// How the tool ends: its exit statuses, and the three ways it speaks on
// standard error. Every mode reports through these, so a complaint or a
// usage error reads "peukert: …", a failure of the core reads as the
// window says it, and a failed write is said once.

#include "Output.h"

#include <functional>
#include <string>

namespace Voltmere {

inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

// "peukert: Message" on standard error.
void Complain(const std::string& Message);
// A reader left rows out, each named on standard error: what it read is
// still reported, and the tool ends with ExitFailure, as --csv does when a
// record fails.
void LeftRowsOut();
// Flushes Out; Status unless the write failed, which is said once, here,
// and is ExitFailure; ExitFailure too when rows were left out.
int FinishOutput(TOutput& Out, int Status);
// Writes Report() to standard output. A failure of the core while making it
// is the one place a single-shot mode's failure ends: its message on
// standard error, as the window shows it, nothing on standard output, and
// ExitFailure; a failure with an empty message has been said on standard
// error already, by the use that raised it. Once the report is made,
// BeforeWriting (when given: --save's step) runs; when it fails it has said
// why, nothing is printed, and the status is ExitFailure.
int EmitReport(const std::function<std::string()>& Report, const std::function<bool()>& BeforeWriting = {});
// Message with the usage lines on standard error; ExitUsage.
int UsageError(const std::string& Message);

} // namespace Voltmere
