#pragma once
// What a paste into the datasheet table does, decided before anything
// changes: the cells it writes and where, or why it writes nothing, and
// the sentence the page says about it.
//
//   - Rows of two cells (hours and Ah) pasted with one cell chosen are a
//     whole table: they take the place of the table's rows.
//   - Pasted into a chosen range of cells, or as one column of values, they
//     are written from the range's (or the cell's) top-left corner down, as
//     a spreadsheet writes them, rows added below as needed.
//   - Every pasted cell must be a number for its column, its unit allowed
//     ("20 h", "226 Ah"); a row that is not refuses the whole paste, named
//     by its line, and the table is left as it was. A few such lines are
//     named, and the rest counted.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Voltmere {

// The cells chosen in the table: rows Top..Bottom, columns Left..Right
// (0 hours, 1 Ah, 2 the residual, which takes no paste).
struct TTableSelection {
    std::size_t Top = 0, Left = 0, Bottom = 0, Right = 0;
};

struct TPastePlan {
    bool Refused = false;
    bool ReplaceAll = false; // the table's rows give way to Cells
    std::size_t Top = 0, Left = 0; // where Cells go otherwise
    std::vector<std::vector<std::string>> Cells; // number texts, one or two a row
    std::size_t RowsAfter = 0;     // the table's row count once pasted
    std::string Message;           // what the page says about it
};

// How many of the lines that refuse a paste are named.
inline constexpr std::size_t NamedPasteProblems = 3;

// Rows is the table's row count, Filled how many of them hold something.
TPastePlan PlanPaste(std::string_view Text, std::size_t Rows, std::size_t Filled, const TTableSelection& Selection);

} // namespace Voltmere
