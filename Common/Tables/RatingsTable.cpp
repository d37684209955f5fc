#include "Common/Tables/RatingsTable.h"

#include "Platform/Characters.h"


namespace Voltmere {

namespace {

std::string_view Trimmed(std::string_view Text)
{
    return Voltmere::Trimmed(Text, CellSpaces);
}

} // namespace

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
    std::vector<std::string_view> Fields;
    std::vector<std::string> Store;
    if (const std::string Why = SplitFields(Text, SeparatorOf(Text), Fields, Store); !Why.empty()) {
        Problem(Where + Why);
        return;
    }
    if (Fields.size() != 2) {
        Problem(Where + "expected two fields, hours and Ah, but got " + std::to_string(Fields.size()));
        return;
    }
    const std::string_view HoursText = Trimmed(Fields[0]), CapacityText = Trimmed(Fields[1]);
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
