#pragma once
// One CSV record of the --csv mode converted into its output line: the four
// values t1, C1, t2, C2 normalised as the window's fields would hold them,
// then the two currents and the exponent, then any further columns as read.
// A record that fails keeps its place: what was worked out, the rest as
// read, and the failure message where the exponent would stand.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "CsvRecords.h"

#include "Common/Calculator/Exponent.h"
#include "Common/Calculator/NumberText.h"

namespace Voltmere {

enum class TRowRole { Data, Header };

// Appends the output line of Record (with its line break) to Out; true when
// the record failed. An empty line stays an empty line; a record of blank
// fields (a spreadsheet's empty row) goes through with empty results.
bool ConvertRecord(const TCsvRecord& Record, TRowRole Role, std::string& Out);

// A data record worked out as far as its exponent: the four values as the
// fields hold them once left, and the two currents, in tenths.
struct TRowValues {
    TRatingTenths Ratings; // t1, C1, t2, C2
    std::int64_t I1 = 0, I2 = 0;
};

// The values of a data record with four values, none blank, all of which
// normalise: true. False for any other record, whose line only
// ConvertRecord writes, failures included. Never fails.
bool TryRowValues(const TCsvRecord& Record, TRowValues& Values);

// The start of such a record's line, its values, currents and exponent
// ('5,100,20,120,20,6,1.15'), written into Out, which holds at least
// RowCharsMax characters; gives its length. What the line ends with is
// AppendLaterColumns' and a line break.
inline constexpr std::size_t RowCharsMax = 7 * ScaledCharsMax;
std::size_t RowToChars(const TRowValues& Values, std::int64_t Hundredths, char* Out);

// The same when the exponent failed: Message stands in its place.
void AppendFailedRow(std::string& Out, const TRowValues& Values, std::string_view Message);

// The columns after the fourth, each after a comma and quoted as needed.
void AppendLaterColumns(std::string& Out, const TCsvRecord& Record);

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
