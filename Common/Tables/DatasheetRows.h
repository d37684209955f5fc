#pragma once
// A datasheet typed or pasted into the window's table, as rows of texts, read
// into ratings: each cell read as a quantity, every problem named with its
// row, the rows that read kept in table order. Reading never fails.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "Common/Law/Law.h"
#include "Common/Text/Quantity.h"

namespace Voltmere {

struct TRatingTexts {
    std::string Hours, Capacity;
};

// The table as read: a row left wholly empty is no rating and no problem; a
// row with one cell filled lacks the other; a row whose current C / H lies
// outside the range of currents is a problem on its Ah cell.
struct TDatasheetReading {
    std::vector<TFieldReading> Hours, Capacity; // one per table row
    std::vector<TRating> Ratings;               // the rows that read, in table order
    std::vector<std::size_t> RowOfRating;       // the table row of each rating
    bool Complete = false;                      // no problem, and two ratings at least
    std::string Status;                         // the first problem, or what is missing
    bool StatusIsProblem = false;               // Status names a problem, not only what to type
};
TDatasheetReading ReadDatasheet(std::span<const TRatingTexts> Rows);

} // namespace Voltmere
