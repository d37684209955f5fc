#include "Common/Tables/PastedTable.h"

#include "Platform/Characters.h"

#include "Common/Text/Cells.h"
#include "Common/Text/Quantity.h"

#include <algorithm>
#include <array>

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

constexpr std::array<std::string_view, 5> HourUnits = {"hours", "hour", "hrs", "hr", "h"};
constexpr std::array<std::string_view, 1> CapacityUnits = {"ah"};

bool IsUnitWord(std::string_view Word)
{
    for (std::string_view Unit : HourUnits)
        if (SameCaseless(Word, Unit))
            return true;
    return SameCaseless(Word, CapacityUnits[0]);
}

// The tables' one separator; a paste with none of them, a column typed
// or copied as words, is split at its runs of spaces.
char ChooseSeparator(std::string_view Text)
{
    const char Separator = SeparatorOf(Text);
    return Separator == ',' && !StandsOutsideQuotes(Text, ',') ? ' ' : Separator;
}

// One line split at Separator by the tables' rule, each cell trimmed.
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
            if (I == Start)
                continue;
            std::string Word = Trimmed(Line.substr(Start, I - Start));
            if (Word.size() >= 2 && Word.front() == '"' && Word.back() == '"')
                Word = Word.substr(1, Word.size() - 2);
            // "20 h": a unit standing alone belongs to the number before it.
            if (!Cells.empty() && IsUnitWord(Word) && !HasLetter(Cells.back()))
                Cells.back() += " " + Word;
            else
                Cells.push_back(std::move(Word));
        }
        return Cells;
    }
    std::vector<std::string_view> Fields;
    std::vector<std::string> Store;
    SplitFields(Line, Separator, Fields, Store);
    for (const std::string_view Field : Fields)
        Cells.push_back(Trimmed(Field));
    // A spreadsheet selection ending in empty cells leaves trailing separators.
    while (Cells.size() > 1 && Cells.back().empty())
        Cells.pop_back();
    return Cells;
}

bool ReadsAsNumber(std::string_view Cell)
{
    return PastedNumber(Cell, 0).has_value() || PastedNumber(Cell, 1).has_value();
}

// A header names the columns: one or two words, no number among them.
bool IsHeader(const std::vector<std::string>& Cells)
{
    return !Cells.empty() && Cells.size() <= 2
        && std::all_of(Cells.begin(), Cells.end(),
                       [](const std::string& Cell) { return HasLetter(Cell) && !ReadsAsNumber(Cell); });
}

} // namespace

std::optional<std::string> PastedNumber(std::string_view Cell, std::size_t Column)
{
    std::string_view Number = Voltmere::Trimmed(Cell, PastedSpaces);
    auto StripUnit = [&Number](std::string_view Unit) {
        if (Number.size() > Unit.size() && SameCaseless(Number.substr(Number.size() - Unit.size()), Unit)) {
            Number = Voltmere::Trimmed(Number.substr(0, Number.size() - Unit.size()), PastedSpaces);
            return true;
        }
        return false;
    };
    if (Column == 0) {
        for (std::string_view Unit : HourUnits)
            if (StripUnit(Unit))
                break;
    } else {
        StripUnit(CapacityUnits[0]);
    }
    if (!ReadQuantity(Number))
        return std::nullopt;
    return std::string(Number);
}

TPastedTable ParsePastedTable(std::string_view Text)
{
    TPastedTable Table;
    Table.Separator = ChooseSeparator(Text);
    std::size_t Line = 0;
    std::size_t Start = 0;
    std::optional<TPastedRow> HeaderRow;
    std::size_t First = 0; // the first line that is not blank
    while (Start <= Text.size()) {
        std::size_t End = Start;
        while (End < Text.size() && Text[End] != '\n' && Text[End] != '\r')
            ++End;
        const std::string_view Each = Text.substr(Start, End - Start);
        // "\r\n" ends one line, not two.
        Start = End + (End + 1 < Text.size() && Text[End] == '\r' && Text[End + 1] == '\n' ? 2 : 1);
        ++Line;
        if (IsBlank(Each, PastedSpaces))
            continue;
        if (First == 0)
            First = Line;
        if (Table.Rows.size() == TPastedTable::MaxPastedRows) {
            Table.TooMany = true;
            break;
        }
        TPastedRow Row;
        Row.Line = Line;
        // A tab between cells reads as a space; the echo escapes the control
        // characters of a binary paste.
        std::string Shown(Voltmere::Trimmed(Each.substr(0, 256), PastedSpaces));
        std::replace(Shown.begin(), Shown.end(), '\t', ' ');
        Row.Echo = EchoText(Shown);
        if (Each.size() > TPastedTable::MaxLineLength)
            Row.TooLong = true;
        else
            Row.Cells = SplitLine(Each, Table.Separator);
        if (Line == First && !Row.TooLong && IsHeader(Row.Cells)) {
            HeaderRow = std::move(Row);
            continue;
        }
        Table.Rows.push_back(std::move(Row));
    }
    // A header names the columns of rows below it; a line of words alone is
    // no header but a row that is reported.
    if (HeaderRow && !Table.Rows.empty()) {
        Table.HeaderSkipped = true;
        for (const std::string& Cell : HeaderRow->Cells)
            Table.Header += (Table.Header.empty() ? "" : ", ") + EchoText(Cell);
    } else if (HeaderRow) {
        Table.Rows.push_back(std::move(*HeaderRow));
    }
    return Table;
}

} // namespace Voltmere
