#pragma once
// A table pasted from a spreadsheet into the datasheet page: rows of one or
// two cells, hours and ampere-hours. Spreadsheets put tabs between cells on
// the clipboard; a CSV text has commas (or semicolons where the comma is
// the decimal mark) and quotes round a cell that holds a decimal comma.
// Either decimal mark may stand in a cell, and a cell may carry its
// column's unit ("20 h", "226 Ah").
//
// The clipboard may hold anything: a megabyte of prose or of binary. Memory
// and time stay bounded by the row: a line longer than MaxLineLength keeps
// no cells, and rows beyond MaxPastedRows are not read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Voltmere {

struct TPastedRow {
    std::size_t Line = 0;            // 1-based line of the pasted text
    std::vector<std::string> Cells;  // trimmed, quotes removed
    std::string Echo;                // the line as a message quotes it, cut short
    bool TooLong = false;            // longer than MaxLineLength: no cells kept
};

struct TPastedTable {
    static constexpr std::size_t MaxLineLength = 4096;
    static constexpr std::size_t MaxPastedRows = 100000;

    char Separator = '\t';           // '\t', ';', ',' or ' ' (runs of spaces)
    std::vector<TPastedRow> Rows;    // blank lines left out
    bool HeaderSkipped = false;      // a first row of words ("hours, Ah") was dropped
    std::string Header;              // that row, its cells joined by ", "
    bool TooMany = false;            // rows beyond MaxPastedRows were not read
};

// The cells of a pasted text. The separator is chosen once for the whole
// text: a tab wherever one stands, else a semicolon, else a comma outside
// quotes, else spaces (where a unit standing alone, "20 h", stays with its
// number). A first row of one or two cells, each a word and none a number,
// is a header and is left out when rows follow it; every other row is kept,
// whatever it holds, so a row that does not fit is reported rather than lost.
TPastedTable ParsePastedTable(std::string_view Text);

// The number of a pasted cell in the hours (Column 0) or the Ah column (1):
// "20", "2,25", "20 h", "20hrs", "226 Ah", without its unit; nothing when
// the cell is no such number (a unit of the other column included).
std::optional<std::string> PastedNumber(std::string_view Cell, std::size_t Column);

} // namespace Voltmere
