#pragma once
// The single-shot modes of peukert: two C-ratings, and the workbench's
// two discharge tests, datasheet fit (on the line or from a file) and
// published exponent, each with the uses of the law it finds (--load,
// --volts, --rate, --monitor). Each returns the exit status; it writes its
// output, its failure or its usage error itself.

#include "Options.h"
#include "Output.h"

#include <string>

namespace Voltmere {

inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

// "peukert: Message" on standard error.
void Complain(const std::string& Message);
// Flushes Out; Status unless the write failed, which is said once, here,
// and is ExitFailure.
int Finish(TOutput& Out, int Status);
// Message with the usage lines on standard error; ExitUsage.
int UsageError(const std::string& Message);

int RunCalculation(const TOptions& Options);
int RunWorkbench(const TOptions& Options); // --tests, --fit, --fit-csv, --exponent

} // namespace Voltmere
