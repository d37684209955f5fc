#pragma once
// A datasheet as a table of text rows, "hours,Ah" (peukert --fit-csv): one
// rating a row, read strictly. Either every row is a rating or the table is
// refused with each bad row named by its line number; a fit never runs on
// part of a datasheet.
//
//   - Fields are separated by ","; a row that holds a tab outside quotes is
//     separated by tabs (a spreadsheet's copy), else a row that holds a ";"
//     by ";", so "2,25;180" reads with a decimal comma.
//   - A field may be quoted ("127,7"), with "" for a quote inside.
//   - Values read as hours and as capacities (ReadQuantity by kind): "." or
//     ",", their column's unit allowed ("20 h", "30 min", "226 Ah", "500
//     mAh"), within range; so must each rating's current C / H be.
//   - The first row that is not blank may be a header: two fields, neither a
//     number, each with a letter ("hours,Ah"). It is skipped, and said
//     (HeaderLine).
//   - Blank rows (spaces and tabs only) are skipped; "\r\n" ends a row as
//     "\n" does; a UTF-8 byte order mark at the start is dropped.
//
// The table arrives in pieces of any size. Memory stays bounded whatever
// arrives: a row beyond MaxRowLength is a bad row and is not kept, only the
// first MaxProblems problems are kept as texts (all are counted). Reading
// stops (Stopped) at the first rating beyond MaxRatings and at the
// MaxBadRows-th bad row: nothing will be fitted, and a gigabyte of rubbish
// need not be read to say so.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Common/Law/Fit.h"
#include "Common/Law/Law.h"
#include "Common/Text/Cells.h"
#include "Common/Text/PendingLine.h"
#include "Common/Text/Quantity.h"

namespace Voltmere {

class TRatingsTableReader {
public:
    static constexpr std::size_t MaxRowLength = 4096;
    static constexpr std::size_t MaxRatings = Voltmere::MaxRatings;
    static constexpr std::size_t MaxProblems = 100;
    static constexpr std::size_t MaxBadRows = 1000;

    void Feed(std::string_view Piece);
    // Reads a last row that has no line break after it, and checks that the
    // table holds two ratings at least.
    void Finish();

    // The ratings in the order of their rows.
    const std::vector<TRating>& Ratings() const { return Read; }
    // "line 4: hours '0' is not a number above zero", in the order of the rows.
    const std::vector<std::string>& Problems() const { return Kept; }
    // All problems, the ones beyond MaxProblems included.
    std::size_t ProblemCount() const { return Count; }
    bool Failed() const { return Count > 0; }
    // Reading has stopped: what Feed is given now is not read.
    bool Stopped() const { return StoppedAt != 0; }

    // The line of the header row that was skipped, 0 when none was, and
    // the row as it was written.
    std::size_t HeaderLine() const { return Header; }
    const std::string& HeaderText() const { return HeaderRow; }

    // The problems as lines to print, each ending in "\n", with a line
    // telling how many more there were when not all were kept, and where
    // reading stopped when it did.
    std::string ProblemLines() const;

private:
    void Row(std::string_view Text);
    void Problem(std::string Text);

    TPendingLine Pending{MaxRowLength};
    bool HeaderAllowed = true;  // no row that is not blank seen yet
    bool Finished = false;
    std::size_t StoppedAt = 0;  // the line reading stopped at, 0 while it goes on
    std::size_t Line = 0;       // of the row being read, from 1
    std::size_t Header = 0;
    std::string HeaderRow;
    std::vector<TRating> Read;
    std::vector<std::string> Kept;
    std::size_t Count = 0;
};

// The whole table in one text.
TRatingsTableReader ReadRatingsTable(std::string_view Text);

} // namespace Voltmere
