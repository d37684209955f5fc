#include "Common/Tables/PastePlan.h"

#include "Common/Tables/PastedTable.h"
#include "Common/Text/Quantity.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace Voltmere {

namespace {

std::string Counted(std::size_t Count, const char* One, const char* Many)
{
    return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}

std::string RowsText(std::size_t Top, std::size_t Count)
{
    if (Count == 1)
        return "row " + std::to_string(Top + 1);
    return "rows " + std::to_string(Top + 1) + " to " + std::to_string(Top + Count);
}

const char* ColumnName(std::size_t Column)
{
    return Column == 0 ? "hours" : "Ah";
}

TPastePlan Refuse(std::vector<std::string> Problems, std::size_t Count)
{
    TPastePlan Plan;
    Plan.Refused = true;
    Plan.Message = "Nothing pasted: ";
    for (std::size_t I = 0; I < Problems.size(); ++I)
        Plan.Message += (I ? "; " : "") + Problems[I];
    if (Count > Problems.size())
        Plan.Message += "; and " + std::to_string(Count - Problems.size()) + " more";
    Plan.Message += '.';
    return Plan;
}

// Each pasted row's numbers into Plan, in its place's columns; a row that
// does not fit or read is a Problem, and once Count has one the rest is
// only counted.
void PlanRows(const TPastedTable& Pasted, std::size_t Width, std::size_t Left,
              const std::function<void(std::string)>& Problem, TPastePlan& Plan, const std::size_t& Count)
{
    const TPastedRow& First = Pasted.Rows.front();
    for (const TPastedRow& Row : Pasted.Rows) {
        const std::string Line = "line " + std::to_string(Row.Line);
        if (Row.TooLong) {
            Problem(Line + " is longer than " + std::to_string(TPastedTable::MaxLineLength) + " characters");
            continue;
        }
        if (Row.Cells.size() > 2) {
            Problem(Line + ", '" + Row.Echo + "', has " + Counted(Row.Cells.size(), "cell", "cells")
                    + "; a rating is two: hours and Ah");
            continue;
        }
        if (Row.Cells.size() != Width) {
            Problem(Line + ", '" + Row.Echo + "', has " + Counted(Row.Cells.size(), "cell", "cells") + " where line "
                    + std::to_string(First.Line) + " has " + std::to_string(Width));
            continue;
        }
        std::vector<std::string> Numbers;
        for (std::size_t I = 0; I < Row.Cells.size(); ++I) {
            const std::optional<std::string> Number = PastedNumber(Row.Cells[I], Left + I);
            if (!Number) {
                // A negative number is one, and is called so, with the range it missed.
                const TQuantityKind Kind = Left + I == 0 ? TQuantityKind::Hours : TQuantityKind::AmpereHours;
                const std::optional<long double> Signed = ReadSignedQuantity(Row.Cells[I], Kind);
                if (Signed && *Signed < 0)
                    Problem(Line + ": " + QuotedText(Row.Cells[I]) + " is negative: " + RangeText(Kind));
                else
                    Problem(Line + ": " + QuotedText(Row.Cells[I]) + " is not a number of " + ColumnName(Left + I));
                break;
            }
            Numbers.push_back(*Number);
        }
        // Once refused, the rest is only counted, not kept.
        if (Count == 0 && Numbers.size() == Row.Cells.size())
            Plan.Cells.push_back(std::move(Numbers));
    }
}

} // namespace

TPastePlan PlanPaste(std::string_view Text, std::size_t Rows, std::size_t Filled, const TTableSelection& Selection)
{
    const TPastedTable Pasted = ParsePastedTable(Text);
    if (Pasted.Rows.empty())
        return Refuse({"the clipboard holds no table of hours and Ah"}, 1);

    const bool Range = Selection.Bottom > Selection.Top || Selection.Right > Selection.Left;
    // The block's width is the first row's: one column, or hours and Ah.
    const TPastedRow& First = Pasted.Rows.front();
    const std::size_t Width = First.TooLong ? 2 : std::clamp<std::size_t>(First.Cells.size(), 1, 2);
    // Where the block goes: a whole table of two columns replaces the rows,
    // a column or a chosen range starts at the chosen corner.
    const bool Whole = !Range && Width == 2;
    const std::size_t Left = Whole ? 0 : Selection.Left;

    std::vector<std::string> Problems;
    std::size_t Count = 0;
    auto Problem = [&](std::string Text) {
        if (Problems.size() < NamedPasteProblems)
            Problems.push_back(std::move(Text));
        ++Count;
    };
    if (Left > 1)
        return Refuse({"the residuals take no paste: choose an hours or an Ah cell"}, 1);
    if (Left + std::min<std::size_t>(Width, 2) > 2)
        Problem("a table of hours and Ah needs both columns: choose an hours cell");

    TPastePlan Plan;
    PlanRows(Pasted, Width, Left, Problem, Plan, Count);
    if (Pasted.TooMany)
        Problem("more than " + std::to_string(TPastedTable::MaxPastedRows) + " rows");
    if (Count > 0)
        return Refuse(std::move(Problems), Count);

    const std::size_t Height = Plan.Cells.size();
    if (Whole) {
        Plan.ReplaceAll = true;
        Plan.RowsAfter = Height;
        Plan.Message = "Pasted " + Counted(Height, "rating", "ratings");
        if (Filled > 0)
            Plan.Message += ", replacing " + Counted(Filled, "row", "rows");
    } else {
        Plan.Top = Selection.Top;
        Plan.Left = Left;
        Plan.RowsAfter = std::max(Rows, Plan.Top + Height);
        Plan.Message = "Pasted " + (Width == 2 ? Counted(Height, "rating", "ratings")
                                               : Counted(Height, "value", "values") + " of " + ColumnName(Left))
                     + " into " + RowsText(Plan.Top, Height);
    }
    Plan.Message += " (Ctrl+Z undoes).";
    if (Pasted.HeaderSkipped)
        Plan.Message += " The header '" + Pasted.Header + "' was left out.";
    return Plan;
}

} // namespace Voltmere
