#include "Common/Tables/PastedTable.h"

#include "Platform/Characters.h"

#include "Common/Tables/RatingsTable.h"
#include "Common/Text/Quantity.h"

#include <algorithm>

namespace Voltmere {

namespace {

bool IsSpace(char C)
{
    return IsOneOf(C, PastedSpaces);
}

std::string Trimmed(std::string_view Text)
{
    return std::string(Voltmere::Trimmed(Text, PastedSpaces));
}

std::vector<std::string_view> Lines(std::string_view Text)
{
    std::vector<std::string_view> Result;
    std::size_t Start = 0;
    for (std::size_t I = 0; I <= Text.size(); ++I) {
        if (I == Text.size() || Text[I] == '\n' || Text[I] == '\r') {
            Result.push_back(Text.substr(Start, I - Start));
            // "\r\n" ends one line, not two.
            if (I + 1 < Text.size() && Text[I] == '\r' && Text[I + 1] == '\n')
                ++I;
            Start = I + 1;
        }
    }
    return Result;
}

char ChooseSeparator(std::string_view Text)
{
    if (Text.find('\t') != std::string_view::npos)
        return '\t';
    if (Text.find(';') != std::string_view::npos)
        return ';';
    // A decimal comma a spreadsheet writes into CSV always stands inside quotes.
    if (StandsOutsideQuotes(Text, ','))
        return ',';
    return ' ';
}

// One line split at Separator outside quotes; "" inside quotes is one quote.
std::vector<std::string> SplitLine(std::string_view Line, char Separator)
{
    std::vector<std::string> Cells;
    if (Separator == ' ') {
        std::size_t I = 0;
        while (I < Line.size()) {
            while (I < Line.size() && IsSpace(Line[I]))
                ++I;
            const std::size_t Start = I;
            while (I < Line.size() && !IsSpace(Line[I]))
                ++I;
            if (I > Start)
                Cells.push_back(Trimmed(Line.substr(Start, I - Start)));
        }
        for (std::string& Cell : Cells)
            if (Cell.size() >= 2 && Cell.front() == '"' && Cell.back() == '"')
                Cell = Cell.substr(1, Cell.size() - 2);
        return Cells;
    }
    std::string Cell;
    bool Quoted = false;
    for (std::size_t I = 0; I < Line.size(); ++I) {
        const char C = Line[I];
        if (C == '"') {
            if (Quoted && I + 1 < Line.size() && Line[I + 1] == '"') {
                Cell += '"';
                ++I;
            } else {
                Quoted = !Quoted;
            }
        } else if (C == Separator && !Quoted) {
            Cells.push_back(Trimmed(Cell));
            Cell.clear();
        } else {
            Cell += C;
        }
    }
    Cells.push_back(Trimmed(Cell));
    // A spreadsheet selection ending in empty cells leaves trailing separators.
    while (Cells.size() > 1 && Cells.back().empty())
        Cells.pop_back();
    return Cells;
}

} // namespace

TPastedTable ParsePastedTable(std::string_view Text)
{
    TPastedTable Table;
    Table.Separator = ChooseSeparator(Text);
    const std::vector<std::string_view> All = Lines(Text);
    for (std::size_t I = 0; I < All.size(); ++I) {
        if (IsBlank(All[I], PastedSpaces))
            continue;
        TPastedRow Row{I + 1, SplitLine(All[I], Table.Separator)};
        // A cell with its unit ("20 h", "226 Ah") is a number as much as a
        // bare one is.
        const auto IsNumber = [](const std::string& Cell) {
            return IsNumberText(Cell, TQuantityKind::Hours) || IsNumberText(Cell, TQuantityKind::AmpereHours);
        };
        if (Table.Rows.empty() && !Table.HeaderSkipped && std::none_of(Row.Cells.begin(), Row.Cells.end(), IsNumber)) {
            Table.HeaderSkipped = true;
            continue;
        }
        Table.Rows.push_back(std::move(Row));
    }
    return Table;
}

std::string PastedRowProblem(const TPastedRow& Row)
{
    if (Row.Cells.size() == 2)
        return {};
    return "line " + std::to_string(Row.Line) + " has " + std::to_string(Row.Cells.size())
         + (Row.Cells.size() == 1 ? " cell" : " cells") + "; a rating is two: hours and Ah";
}

} // namespace Voltmere
