#pragma once
// A table pasted from a spreadsheet into the datasheet page: rows of two
// cells, hours and ampere-hours. Spreadsheets put tabs between cells on the
// clipboard; a CSV text has commas (or semicolons where the comma is the
// decimal mark) and quotes round a cell that holds a decimal comma. Either
// decimal mark may stand in a cell: the cells stay texts, read later as
// quantities like any typed cell.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Voltmere {

struct TPastedRow {
    std::size_t Line = 0;            // 1-based line of the pasted text
    std::vector<std::string> Cells;  // trimmed, quotes removed
};

struct TPastedTable {
    char Separator = '\t';           // '\t', ';', ',' or ' ' (runs of spaces)
    std::vector<TPastedRow> Rows;    // blank lines left out
    bool HeaderSkipped = false;      // a first row of words ("hours, Ah") was dropped
};

// The cells of a pasted text. The separator is chosen once for the whole
// text: a tab wherever one stands, else a semicolon, else a comma outside
// quotes, else spaces. A first row none of whose cells is written as a
// number (with or without its unit, "20 h") is a header and is left out; every other row is kept, whatever it holds, so a
// row that does not fit is reported rather than lost.
TPastedTable ParsePastedTable(std::string_view Text);

// Why a pasted row cannot be a rating, or empty when it can: a rating is two
// cells, "line 3 has 3 cells; a rating is hours and Ah".
std::string PastedRowProblem(const TPastedRow& Row);

} // namespace Voltmere
