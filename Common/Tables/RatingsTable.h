#pragma once
// A datasheet as a table of text rows, "hours,Ah" (peukert --fit-csv): one
// rating a row, read strictly. Either every row is a rating or the table is
// refused with each bad row named by its line number; a fit never runs on
// part of a datasheet.
//
//   - Fields are separated by ","; a row that holds a ";" is separated by
//     ";" instead, so "2,25;180" reads with a decimal comma.
//   - A field may be quoted ("127,7"), with "" for a quote inside.
//   - Values read as ReadQuantity reads them: "." or ",", above zero, finite.
//   - The first row that is not blank may be a header: two fields, neither a
//     number, each with a letter ("hours,Ah").
//   - Blank rows (spaces and tabs only) are skipped; "\r\n" ends a row as
//     "\n" does; a UTF-8 byte order mark at the start is dropped.
//
// The table arrives in pieces of any size. Memory stays bounded whatever
// arrives: a row beyond MaxRowLength is a bad row and is not kept, ratings
// beyond MaxRatings are refused, and only the first MaxProblems problems are
// kept as texts (all are counted).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Common/Law/Law.h"
#include "Common/Text/Quantity.h"

namespace Voltmere {

class TRatingsTableReader {
public:
    static constexpr std::size_t MaxRowLength = 4096;
    static constexpr std::size_t MaxRatings = 100000;
    static constexpr std::size_t MaxProblems = 100;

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

    // The problems as lines to print, each ending in "\n", with a last line
    // telling how many more there were when not all were kept.
    std::string ProblemLines() const;

private:
    void Row(std::string_view Text);
    void Problem(std::string Text);

    std::string Pending;
    bool PendingTooLong = false;
    bool HeaderAllowed = true;  // no row that is not blank seen yet
    bool Finished = false;
    bool TooMany = false;       // MaxRatings reached: the rest is not read
    std::size_t Line = 0;       // of the row being read, from 1
    std::vector<TRating> Read;
    std::vector<std::string> Kept;
    std::size_t Count = 0;
};

// Whether C stands in Text outside double quotes: how the datasheet readers
// tell a separator from a decimal comma or semicolon quoted in a cell.
bool StandsOutsideQuotes(std::string_view Text, char C);

// The whole table in one text.
TRatingsTableReader ReadRatingsTable(std::string_view Text);

} // namespace Voltmere
