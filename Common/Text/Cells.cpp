#include "Common/Text/Cells.h"

#include "Platform/Characters.h"

namespace Voltmere {

bool StandsOutsideQuotes(std::string_view Text, char C)
{
    bool Quoted = false;
    for (const char Each : Text) {
        if (Each == '"')
            Quoted = !Quoted;
        else if (Each == C && !Quoted)
            return true;
    }
    return false;
}

char SeparatorOf(std::string_view Line)
{
    if (StandsOutsideQuotes(Line, '\t'))
        return '\t';
    return StandsOutsideQuotes(Line, ';') ? ';' : ',';
}

namespace {

// A quoted cell from I, just past its opening quote: its text unquoted, I
// past the closing quote; false when the quote does not close.
bool Unquote(std::string_view Line, std::size_t& I, std::string& Cell)
{
    while (I < Line.size()) {
        if (Line[I] == '"') {
            if (I + 1 < Line.size() && Line[I + 1] == '"') {
                Cell += '"';
                I += 2;
                continue;
            }
            ++I;
            return true;
        }
        Cell += Line[I++];
    }
    return false;
}

} // namespace

std::string SplitFields(std::string_view Line, char Separator, std::vector<std::string_view>& Fields,
                        std::vector<std::string>& Store)
{
    Fields.clear();
    std::string Problem;
    if (Line.find('"') == std::string_view::npos) {
        while (true) {
            const std::size_t At = Line.find(Separator);
            Fields.push_back(Line.substr(0, At));
            if (At == std::string_view::npos)
                return Problem;
            Line.remove_prefix(At + 1);
        }
    }
    Store.clear();
    Store.reserve(Line.size() + 1); // no reallocation: the views stay valid
    std::size_t I = 0;
    while (true) {
        while (I < Line.size() && IsCellSpace(Line[I]) && Line[I] != Separator)
            ++I;
        const std::size_t End = [&] {
            if (I >= Line.size() || Line[I] != '"') {
                const std::size_t At = Line.find(Separator, I);
                Fields.push_back(Line.substr(I, At == std::string_view::npos ? std::string_view::npos : At - I));
                return At;
            }
            std::string Cell;
            ++I;
            if (!Unquote(Line, I, Cell) && Problem.empty())
                Problem = "a quote that does not close";
            // Whatever follows the closing quote up to the separator stays
            // with the cell, so a stray character still fails its reading.
            const std::size_t At = Line.find(Separator, I);
            const std::string_view Rest = Line.substr(I, At == std::string_view::npos ? std::string_view::npos : At - I);
            if (!IsBlank(Rest, CellSpaces) && Problem.empty())
                Problem = "text after a closing quote";
            Cell += Rest;
            Store.push_back(std::move(Cell));
            Fields.push_back(Store.back());
            return At;
        }();
        if (End == std::string_view::npos)
            return Problem;
        I = End + 1;
    }
}

} // namespace Voltmere
