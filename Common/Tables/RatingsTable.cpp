#include "Common/Tables/RatingsTable.h"

#include "Platform/Characters.h"

#include <optional>

namespace Voltmere {

namespace {

std::string_view Trimmed(std::string_view Text)
{
    return Voltmere::Trimmed(Text, CellSpaces);
}

// The separator of a row: a tab when one stands outside quotes, else ";"
// when one does, else ",".
char SeparatorOf(std::string_view Row)
{
    if (StandsOutsideQuotes(Row, '\t'))
        return '\t';
    return StandsOutsideQuotes(Row, ';') ? ';' : ',';
}

// The fields of a row, unquoted; nothing, with Why set, when a quote is
// left open or text follows a closing one. Around a field spaces and tabs
// are dropped, but for the tab that separates.
std::optional<std::vector<std::string>> Split(std::string_view Row, char Separator, std::string& Why)
{
    const auto IsSpace = [Separator](char C) { return C == ' ' || (C == '\t' && Separator != '\t'); };
    std::vector<std::string> Fields;
    std::size_t I = 0;
    while (true) {
        while (I < Row.size() && IsSpace(Row[I]))
            ++I;
        std::string Field;
        if (I < Row.size() && Row[I] == '"') {
            ++I;
            bool Closed = false;
            while (I < Row.size()) {
                if (Row[I] == '"') {
                    if (I + 1 < Row.size() && Row[I + 1] == '"') {
                        Field += '"';
                        I += 2;
                        continue;
                    }
                    ++I;
                    Closed = true;
                    break;
                }
                Field += Row[I++];
            }
            if (!Closed) {
                Why = "a quote that does not close";
                return std::nullopt;
            }
            while (I < Row.size() && IsSpace(Row[I]))
                ++I;
            if (I < Row.size() && Row[I] != Separator) {
                Why = "text after a closing quote";
                return std::nullopt;
            }
        } else {
            const std::size_t End = Row.find(Separator, I);
            Field = Trimmed(Row.substr(I, End == std::string_view::npos ? std::string_view::npos : End - I));
            I = End == std::string_view::npos ? Row.size() : End;
        }
        Fields.push_back(std::move(Field));
        if (I >= Row.size())
            return Fields;
        ++I; // the separator
    }
}

} // namespace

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

void TRatingsTableReader::Feed(std::string_view Piece)
{
    while (!Piece.empty() && !Stopped()) {
        const std::size_t Break = Piece.find('\n');
        const std::string_view Part = Piece.substr(0, Break);
        Pending.Append(Part);
        if (Break == std::string_view::npos)
            return;
        ++Line;
        if (Pending.TooLong())
            Problem("line " + std::to_string(Line) + ": longer than " + std::to_string(MaxRowLength) + " characters");
        else
            Row(Pending.Text());
        Pending.Clear();
        Piece.remove_prefix(Break + 1);
    }
}

void TRatingsTableReader::Finish()
{
    if (Finished)
        return;
    Finished = true;
    if (!Pending.Empty() && !Stopped())
        Feed("\n");
    if (!Failed() && Read.size() < 2)
        Problem("the table holds " + std::to_string(Read.size()) + (Read.size() == 1 ? " rating" : " ratings")
                + "; a fit needs two at least");
}

void TRatingsTableReader::Row(std::string_view Text)
{
    if (!Text.empty() && Text.back() == '\r')
        Text.remove_suffix(1);
    if (Line == 1 && Text.starts_with("\xEF\xBB\xBF"))
        Text.remove_prefix(3);
    if (Trimmed(Text).empty())
        return;
    const bool MayBeHeader = HeaderAllowed;
    HeaderAllowed = false;

    const std::string Where = "line " + std::to_string(Line) + ": ";
    std::string Why;
    const std::optional<std::vector<std::string>> Fields = Split(Text, SeparatorOf(Text), Why);
    if (!Fields) {
        Problem(Where + Why);
        return;
    }
    if (Fields->size() != 2) {
        Problem(Where + "expected two fields, hours and Ah, but got " + std::to_string(Fields->size()));
        return;
    }
    const std::string& HoursText = (*Fields)[0];
    const std::string& CapacityText = (*Fields)[1];
    const TQuantityReading Hours = ReadQuantity("hours", HoursText, TQuantityKind::Hours);
    const TQuantityReading Capacity = ReadQuantity("capacity", CapacityText, TQuantityKind::AmpereHours);
    if (MayBeHeader && !IsNumberText(HoursText, TQuantityKind::Hours)
        && !IsNumberText(CapacityText, TQuantityKind::AmpereHours) && HasLetter(HoursText) && HasLetter(CapacityText)) {
        Header = Line;
        HeaderRow = Text;
        return;
    }
    if (!Hours.Value || !Capacity.Value) {
        std::string Message = Where + Hours.Problem;
        if (!Hours.Value && !Capacity.Value)
            Message += "; ";
        Problem(Message + Capacity.Problem);
        return;
    }
    const TRating Rating{*Hours.Value, *Capacity.Value};
    if (std::string Why = RatingCurrentProblem(Rating, "the current C / H"); !Why.empty()) {
        Problem(Where + Why);
        return;
    }
    if (Read.size() == MaxRatings) {
        Problem(Where + "more than " + CountText(MaxRatings) + " ratings");
        StoppedAt = Line;
        return;
    }
    Read.push_back(Rating);
}

void TRatingsTableReader::Problem(std::string Text)
{
    ++Count;
    if (Kept.size() < MaxProblems)
        Kept.push_back(std::move(Text));
    if (Count == MaxBadRows)
        StoppedAt = Line;
}

std::string TRatingsTableReader::ProblemLines() const
{
    std::string Lines;
    for (const std::string& Text : Kept)
        Lines += Text + '\n';
    if (Count > Kept.size())
        Lines += "and " + CountText(Count - Kept.size()) + " more\n";
    if (Count == MaxBadRows)
        Lines += "stopped reading after " + CountText(MaxBadRows) + " bad rows, at line " + std::to_string(StoppedAt)
               + '\n';
    return Lines;
}

TRatingsTableReader ReadRatingsTable(std::string_view Text)
{
    TRatingsTableReader Reader;
    Reader.Feed(Text);
    Reader.Finish();
    return Reader;
}

} // namespace Voltmere
