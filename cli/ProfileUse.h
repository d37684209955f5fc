#pragma once
// A load profile as a use of any mode's law (--profile FILE or --audit
// FILE, with --volts, --dod, --days, --battery-c20, --temperature,
// --temp-coeff, --temp-ref): the values are read with the other uses, each
// within its battery range; the file is read when the report is made, once
// the law is there, in pieces and in bounded memory.
//
// A file's bad rows are named on standard error ("peukert: day.csv: line 7:
// …"); a file that gives no profile is said the same way and ends the run
// with exit status 1, nothing on standard output.

#include "Options.h"

#include "Common/Law/Report.h"

#include <string>

namespace Voltmere {

// The profile's use read into Uses; a usage problem, or empty. Nothing
// when neither --profile nor --audit is given.
std::string ReadProfileUse(const TOptions& Options, TLawUses& Uses);

} // namespace Voltmere
