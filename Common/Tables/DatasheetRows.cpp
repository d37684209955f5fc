#include "Common/Tables/DatasheetRows.h"

#include "Platform/Characters.h"
#include "Platform/Failure.h"
#include "Platform/Message.h"

namespace Voltmere {

TDatasheetReading ReadDatasheet(std::span<const TRatingTexts> Rows)
{
    TDatasheetReading D;
    std::string FirstProblem;
    for (std::size_t Row = 0; Row < Rows.size(); ++Row) {
        // A cell's name is made only for a problem: a table of thousands of
        // good rows makes none.
        const auto Place = [Row] { return " in row " + std::to_string(Row + 1); };
        const auto Read = [&Place](const char* Name, std::string_view Text, TQuantityKind Kind) {
            TFieldReading Reading = ReadField(Name, Text, Kind);
            if (!Reading.Problem.empty())
                Reading = ReadField(Name + Place(), Text, Kind);
            return Reading;
        };
        TFieldReading Hours = Read("hours", Rows[Row].Hours, TQuantityKind::Hours);
        TFieldReading Capacity = Read("Ah", Rows[Row].Capacity, TQuantityKind::AmpereHours);
        const bool HoursBlank = IsBlank(Rows[Row].Hours, CellSpaces), CapacityBlank = IsBlank(Rows[Row].Capacity, CellSpaces);
        if (HoursBlank && !CapacityBlank)
            Hours.Problem = "the hours" + Place() + " are missing";
        if (CapacityBlank && !HoursBlank)
            Capacity.Problem = "the Ah" + Place() + " are missing";
        if (Hours.Value && Capacity.Value) {
            const TRating Rating{*Hours.Value, *Capacity.Value};
            if (!RatingCurrentProblem(Rating, "").empty())
                Capacity.Problem = RatingCurrentProblem(Rating, "the current" + Place() + " (Ah / hours)");
            if (Capacity.Problem.empty()) {
                D.Ratings.push_back(Rating);
                D.RowOfRating.push_back(Row);
            } else {
                Capacity.Value.reset();
            }
        }
        for (const TFieldReading* Cell : {&Hours, &Capacity})
            if (FirstProblem.empty())
                FirstProblem = Cell->Problem;
        D.Hours.push_back(std::move(Hours));
        D.Capacity.push_back(std::move(Capacity));
    }
    if (!FirstProblem.empty()) {
        D.Status = MessageText(FirstProblem);
        D.StatusIsProblem = true;
    } else if (D.Ratings.size() < 2)
        D.Status = "Type two ratings at least: the hours and the Ah of each.";
    else
        D.Complete = true;
    return D;
}

} // namespace Voltmere
