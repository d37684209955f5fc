#pragma once
// A line of a table cut into cells, one rule for every reader of a table
// (a datasheet's, a pasted one, a logger's file, an audit): the separator
// is a tab when one stands outside double quotes, else a ";" when one does
// (its numbers may have decimal commas), else a ","; a cell in double
// quotes is taken whole, with "" for a quote inside it, so "127,7" is one
// cell whatever the separator.

#include <string>
#include <string_view>
#include <vector>

namespace Voltmere {

// Whether C stands in Text outside double quotes: how a separator is told
// from a decimal comma or semicolon quoted in a cell.
bool StandsOutsideQuotes(std::string_view Text, char C);

// The separator of a line (or of a whole text) by the rule above.
char SeparatorOf(std::string_view Line);

// The cells of Line split at Separator. A cell is a view into Line or,
// where a quote had to be undone, into Store; a cell without quotes keeps
// the spaces around it, for the reader to trim or to refuse. A line a
// strict reader refuses still gives its cells, and the problem: "a quote
// that does not close" (the cell runs to the end of the line), "text after
// a closing quote" (kept with the cell, so its reading fails); empty when
// there is none.
std::string SplitFields(std::string_view Line, char Separator, std::vector<std::string_view>& Fields,
                        std::vector<std::string>& Store);

} // namespace Voltmere
