#pragma once
// The --csv mode as a stream: records in from a reader, lines out through a
// TOutput, one after the other in their order, the first record with values
// taken as the column names when it is one. Memory does not grow with the
// length of the stream.

#include <cstddef>

#include "CsvRecords.h"
#include "HeaderChoice.h"
#include "Output.h"

namespace Voltmere {

struct TCsvOutcome {
    std::size_t Records = 0;
    std::size_t FailedRecords = 0;
    std::size_t FirstFailedLine = 0;
    // The line of a header guessed from a record with a field that begins
    // with a digit ('5 h'), which may be data after all; 0 for none.
    std::size_t DoubtfulHeaderLine = 0;
};

// Reads to the end of the input or to the first failed write; the caller
// asks the reader and the output which, if either, failed.
TCsvOutcome ConvertCsv(TCsvReader& Reader, TOutput& Out, THeaderChoice Header);

} // namespace Voltmere
