#pragma once
// The tool's modes, one run function each; main() picks one from the
// options. Each returns the exit status and writes its output, its failure
// or its usage error itself (Status.h).
//
//   RunTwoRatings  t1 C1 t2 C2, as the window's first page takes them
//                  (ModeTwoRatings.cpp)
//   RunCsv         records t1,C1,t2,C2 from a file, each written back with
//                  its result (ModeCsv.cpp, over CsvRecords/CsvRow/CsvStream)
//   RunWorkbench   --tests, --fit, --fit-csv, --exponent, each with the uses
//                  of the law it finds (ModeWorkbench.cpp)
//   RunBattery     --battery FILE: the law chosen in a battery file, with its
//                  uses (ModeBattery.cpp)
//   RunLogs        --logs: discharge logs read, cut at one end voltage and
//                  turned into n, with the uses (ModeLogs.cpp)
//
// Every mode but the first and --csv may end by saving a battery file
// (--save, Save.h).

#include "Options.h"

namespace Voltmere {

int RunTwoRatings(const TOptions& Options);
int RunCsv(const TOptions& Options);
int RunWorkbench(const TOptions& Options);
int RunBattery(const TOptions& Options);
int RunLogs(const TOptions& Options);

} // namespace Voltmere
