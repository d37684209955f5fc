#pragma once
// One CSV record of the --csv mode converted into its output line: the four
// values t1, C1, t2, C2 normalised as the window's fields would hold them,
// then the two currents and the exponent, then any further columns as read.
// A record that fails keeps its place: what was worked out, the rest as
// read, and the failure message where the exponent would stand.

#include <string>
#include <string_view>

#include "CsvRecords.h"

namespace Voltmere {

enum class TRowRole { Data, Header };

// Appends the output line of Record (with its line break) to Out; true when
// the record failed. An empty line stays an empty line; a record of blank
// fields (a spreadsheet's empty row) goes through with empty results.
bool ConvertRecord(const TCsvRecord& Record, TRowRole Role, std::string& Out);

// Appends Field to Out as one CSV field, quoted only where a reader would
// otherwise split it or read it differently.
void AppendCsvField(std::string& Out, std::string_view Field);

// A record with at least one field that is not blank.
bool HasValues(const TCsvRecord& Record);

// A plain number: digits with at most one "." or "," among them, spaces and
// a sign around them ('12', ' -5,5 '); '1e1', '5 h' and '' are not.
bool IsPlainNumber(std::string_view Field);

// The guess for a first record: column names, when none of its fields is a
// plain number.
bool LooksLikeHeader(const TCsvRecord& Record);

// A guessed header that may be data after all: one of its fields begins
// with a digit ('5 h', '1e1').
bool HeaderHoldsNumbers(const TCsvRecord& Record);

} // namespace Voltmere
