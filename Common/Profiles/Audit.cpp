#include "Common/Profiles/Audit.h"

#include "Common/Text/CellNumbers.h"
#include "Common/Text/Cells.h"
#include "Common/Text/Quantity.h"
#include "Platform/Characters.h"
#include "Platform/Failure.h"

#include <array>
#include <cmath>

namespace Voltmere {

namespace {

constexpr long long DaySeconds = 86400;

// The load's value and unit: "60", "60 W", "1,2kW", "5 A", "500 mA"; a bare
// number is in Unit. Its letters must be, whole, a unit of a power or of a
// current as ReadQuantity takes them: "5 MA" is no milliampere.
std::string ReadLoadCell(std::string_view Text, char Unit, double& Value, bool& Watts)
{
    const std::string_view Cell = Trimmed(Text, CellSpaces);
    if (Cell.empty())
        return "the load is empty";
    std::size_t End = Cell.size();
    while (End > 0 && IsAsciiLetter(Cell[End - 1]))
        --End;
    const std::string_view Letters = Cell.substr(End);
    Watts = Letters.empty() ? Unit != 'A' : IsUnitOf(Letters, TQuantityKind::Watts);
    if (!Letters.empty() && !Watts && !IsUnitOf(Letters, TQuantityKind::Amperes))
        return "the load " + QuotedText(Cell) + " is not a power in W or a current in A";
    const std::optional<long double> Read = ReadSignedQuantity(Cell, Watts ? TQuantityKind::Watts : TQuantityKind::Amperes);
    if (!Read)
        return "the load " + QuotedText(Cell) + " is not a number";
    const TValueRange& Range = Watts ? AuditWattsRange : AuditAmperesRange;
    if (!InRange(Range, *Read))
        return "the load " + QuotedText(Cell) + " is out of range: " + RangeText(Range);
    Value = static_cast<double>(*Read);
    return {};
}

// A cell within Range, read as ReadInRange reads one; Name leads the problem.
std::string ReadCell(std::string_view Name, std::string_view Text, const TValueRange& Range, double& Value)
{
    long double Read = 0;
    std::string Problem = ReadInRange(Name, Text, Range, Read);
    if (Problem.empty())
        Value = static_cast<double>(Read);
    return Problem;
}

bool Blank(std::string_view Text)
{
    return IsBlank(Text, CellSpaces);
}

// How many alike: a whole number in its range, 1 when empty.
std::string ReadCountCell(std::string_view Text, unsigned& Count)
{
    if (Blank(Text))
        return {};
    long double Read = 0;
    if (std::string Problem = ReadInRange("the quantity", Text, AuditCountRange, Read); !Problem.empty())
        return Problem;
    if (Read != std::floor(Read))
        return "the quantity " + QuotedText(Trimmed(Text, CellSpaces))
             + " is not a whole number: " + RangeText(AuditCountRange);
    Count = static_cast<unsigned>(Read);
    return {};
}

// AC or DC: "AC", "DC", or yes and no from a column named "ac"; empty is DC.
std::string ReadKindCell(std::string_view Text, bool& Ac)
{
    const std::string Kind = AsciiLowered(Trimmed(Text, CellSpaces));
    for (const char* Yes : {"ac", "yes", "y", "true", "1"})
        if (Kind == Yes) {
            Ac = true;
            return {};
        }
    for (const char* No : {"", "dc", "no", "n", "false", "0"})
        if (Kind == No) {
            Ac = false;
            return {};
        }
    return "the type " + QuotedText(Trimmed(Text, CellSpaces)) + " is neither AC nor DC (AC: yes or no)";
}

} // namespace

bool IsAcText(std::string_view Text)
{
    bool Ac = false;
    return ReadKindCell(Text, Ac).empty() && Ac;
}

std::vector<std::string> TAuditRowReading::Problems() const
{
    std::vector<std::string> All;
    for (const std::string* P : {&RowProblem, &LoadProblem, &CountProblem, &HoursProblem, &StartProblem, &OnProblem,
                                 &PeriodProblem, &KindProblem})
        if (!P->empty())
            All.push_back(*P);
    return All;
}

TAuditRowReading ReadAuditRow(const TAuditRowTexts& Row)
{
    TAuditRowReading R;
    if (Row.Problem.empty() && Blank(Row.Name) && Blank(Row.Load) && Blank(Row.Hours) && Blank(Row.Start)
        && Blank(Row.On) && Blank(Row.Period) && Blank(Row.Count) && Blank(Row.Kind)) {
        R.Empty = true;
        return R;
    }
    TAuditLoad Load;
    Load.Name = std::string(Trimmed(Row.Name, CellSpaces));
    R.RowProblem = Row.Problem;
    R.LoadProblem = ReadLoadCell(Row.Load, Row.Unit, Load.Value, Load.Watts);
    R.CountProblem = ReadCountCell(Row.Count, Load.Count);
    R.KindProblem = ReadKindCell(Row.Kind, Load.Ac);
    // An AC load's amperes are the inverter's output, at the mains' voltage,
    // not what the battery gives: such a load is said in watts.
    if (R.LoadProblem.empty() && R.KindProblem.empty() && Load.Ac && !Load.Watts)
        R.KindProblem = "an AC load is given in W: its amperes on the mains side are not the battery's";

    const bool Cycling = !Blank(Row.On) || !Blank(Row.Period);
    if (Cycling) {
        if (Blank(Row.On) || Blank(Row.Period)) {
            (Blank(Row.On) ? R.OnProblem : R.PeriodProblem)
                = "a cycling load needs its minutes on and its period in minutes";
        } else {
            R.PeriodProblem = ReadCell("the period", Row.Period, CyclePeriodRange, Load.PeriodMinutes);
            const double Period = R.PeriodProblem.empty() ? Load.PeriodMinutes : MostCycleMinutes;
            R.OnProblem = ReadCell("minutes on", Row.On, {"a load", 0, Period, "minutes of its period", "is on"},
                                   Load.OnMinutes);
        }
    }
    if (Blank(Row.Hours)) {
        if (!Cycling)
            R.HoursProblem = "the hours a day are empty";
    } else {
        R.HoursProblem = ReadCell("hours", Row.Hours, AuditHoursRange, Load.Hours);
    }
    if (!Blank(Row.Start)) {
        TTimeText Time;
        if (!ReadTimeText(Row.Start, '.', 3600, false, Time)
            || !(Time.Form == TTimeForm::Number || Time.Form == TTimeForm::Clock)) {
            R.StartProblem = "the start " + QuotedText(Trimmed(Row.Start, CellSpaces)) + " is not a time of day (hh:mm, or hours)";
        } else if (!(Time.Seconds >= 0 && Time.Seconds <= DaySeconds)) {
            R.StartProblem = "the start " + QuotedText(Trimmed(Row.Start, CellSpaces)) + " is out of range: a load starts from 00:00 to 24:00";
        } else {
            Load.StartHours = std::fmod(Time.Seconds, double(DaySeconds)) / 3600;
        }
    }
    if (R.Problems().empty())
        R.Load = std::move(Load);
    return R;
}

namespace {

// None: a name the audit does not know; Unnamed: an empty header cell (a
// spreadsheet's trailing separator), whose cells must stay empty; Note: a
// column for people, left alone.
enum class TAuditColumn : unsigned char {
    None, Unnamed, Note, Name, Watts, Amps, Load, Count, Hours, Start, On, Period, Kind, Last
};

// What the refusal of an unknown column lists as read.
constexpr const char* KnownColumnsText
    = "name, watts or amps (or load, with the unit in each cell), qty, hours, start, on, period, and ac or type; "
      "note and comment are left alone";

// A header cell: its words without a unit in parentheses, lower case.
TAuditColumn ColumnOf(std::string_view Cell)
{
    std::string Name = AsciiLowered(Trimmed(Cell, CellSpaces));
    if (Name.empty())
        return TAuditColumn::Unnamed;
    if (const std::size_t Open = Name.find('('); Open != std::string::npos) {
        const std::string Unit = Name.substr(Open);
        Name = std::string(Trimmed(Name.substr(0, Open), CellSpaces));
        if (Name == "load" || Name == "power" || Name == "current") {
            if (Unit == "(w)")
                return TAuditColumn::Watts;
            if (Unit == "(a)")
                return TAuditColumn::Amps;
        }
    }
    static constexpr std::pair<const char*, TAuditColumn> Names[] = {
        {"name", TAuditColumn::Name},       {"item", TAuditColumn::Name},        {"appliance", TAuditColumn::Name},
        {"device", TAuditColumn::Name},     {"load name", TAuditColumn::Name},   {"watts", TAuditColumn::Watts},
        {"watt", TAuditColumn::Watts},      {"w", TAuditColumn::Watts},          {"power", TAuditColumn::Watts},
        {"amps", TAuditColumn::Amps},       {"amp", TAuditColumn::Amps},         {"amperes", TAuditColumn::Amps},
        {"a", TAuditColumn::Amps},          {"current", TAuditColumn::Amps},     {"load", TAuditColumn::Load},
        {"hours", TAuditColumn::Hours},     {"h", TAuditColumn::Hours},          {"hrs", TAuditColumn::Hours},
        {"hours a day", TAuditColumn::Hours}, {"hours/day", TAuditColumn::Hours}, {"hours per day", TAuditColumn::Hours},
        {"h/day", TAuditColumn::Hours},     {"start", TAuditColumn::Start},      {"starts", TAuditColumn::Start},
        {"from", TAuditColumn::Start},      {"start time", TAuditColumn::Start}, {"on", TAuditColumn::On},
        {"minutes on", TAuditColumn::On},   {"min on", TAuditColumn::On},        {"on minutes", TAuditColumn::On},
        {"period", TAuditColumn::Period},   {"cycle", TAuditColumn::Period},     {"every", TAuditColumn::Period},
        {"period minutes", TAuditColumn::Period},
        {"qty", TAuditColumn::Count},       {"quantity", TAuditColumn::Count},   {"count", TAuditColumn::Count},
        {"number", TAuditColumn::Count},    {"no.", TAuditColumn::Count},        {"pcs", TAuditColumn::Count},
        {"ac", TAuditColumn::Kind},         {"type", TAuditColumn::Kind},        {"ac/dc", TAuditColumn::Kind},
        {"note", TAuditColumn::Note},       {"notes", TAuditColumn::Note},       {"comment", TAuditColumn::Note},
        {"comments", TAuditColumn::Note},   {"remarks", TAuditColumn::Note},
    };
    for (const auto& [Text, Column] : Names)
        if (Name == Text)
            return Column;
    return TAuditColumn::None;
}

} // namespace

namespace {

// The first line's cells as columns; the refusal when none holds a load, or
// when one is not a column the audit reads (or is named twice): every cell of
// the file is read or left alone by name, never dropped unsaid.
std::string ReadColumns(const std::vector<std::string_view>& Fields, std::vector<TAuditColumn>& Columns,
                        std::uint64_t Line)
{
    bool Loads = false;
    std::array<int, static_cast<std::size_t>(TAuditColumn::Last)> Seen{};
    std::vector<std::string> Unknown, Twice;
    for (const std::string_view Cell : Fields) {
        const TAuditColumn Column = ColumnOf(Cell);
        const std::string Shown = QuotedText(Trimmed(Cell, CellSpaces));
        if (Column == TAuditColumn::None)
            Unknown.push_back(Shown);
        else if (Column > TAuditColumn::Note && Seen[static_cast<std::size_t>(Column)]++ > 0)
            Twice.push_back(Shown);
        Columns.push_back(Column);
        Loads = Loads || Column == TAuditColumn::Watts || Column == TAuditColumn::Amps || Column == TAuditColumn::Load;
    }
    const std::string Where = "line " + std::to_string(Line);
    if (!Loads)
        return Where + " names no column of watts or amps: an audit's first line names its columns, "
                       "as name,watts,hours or name,amps,hours";
    const auto List = [](const std::vector<std::string>& Names) {
        std::string Text;
        for (std::size_t I = 0; I < Names.size(); ++I)
            Text += (I == 0 ? "" : I + 1 == Names.size() ? " and " : ", ") + Names[I];
        return Text;
    };
    if (!Unknown.empty())
        return Where + " names " + (Unknown.size() == 1 ? "a column" : "columns") + " the audit does not read: "
             + List(Unknown) + "; it reads " + KnownColumnsText;
    if (!Twice.empty())
        return Where + " names the same column twice: " + List(Twice) + "; give each once";
    return {};
}

// A line's cells put in their columns.
TAuditRowTexts RowTexts(const std::vector<std::string_view>& Fields, const std::vector<TAuditColumn>& Columns,
                        std::uint64_t Line)
{
    TAuditRowTexts Texts;
    Texts.Line = Line;
    std::string WattsText, AmpsText;
    for (std::size_t I = 0; I < Fields.size() && I < Columns.size(); ++I) {
        const std::string Cell(Trimmed(Fields[I], CellSpaces));
        switch (Columns[I]) {
        case TAuditColumn::Name: Texts.Name = Cell; break;
        case TAuditColumn::Watts: WattsText = Cell; break;
        case TAuditColumn::Amps: AmpsText = Cell; break;
        case TAuditColumn::Load: Texts.Load = Cell; break;
        case TAuditColumn::Hours: Texts.Hours = Cell; break;
        case TAuditColumn::Start: Texts.Start = Cell; break;
        case TAuditColumn::On: Texts.On = Cell; break;
        case TAuditColumn::Period: Texts.Period = Cell; break;
        case TAuditColumn::Count: Texts.Count = Cell; break;
        case TAuditColumn::Kind: Texts.Kind = Cell; break;
        case TAuditColumn::Unnamed:
            if (!Cell.empty() && Texts.Problem.empty())
                Texts.Problem = "the cell " + QuotedText(Cell) + " stands under no column's name";
            break;
        default: break;
        }
    }
    if (!WattsText.empty() && !AmpsText.empty()) {
        Texts.Problem = "the load is given in watts and in amps; give one";
        Texts.Load = WattsText;
    } else if (!WattsText.empty()) {
        Texts.Load = WattsText;
    } else if (!AmpsText.empty()) {
        Texts.Load = AmpsText;
        Texts.Unit = 'A';
    }
    if (Fields.size() > Columns.size() && Texts.Problem.empty())
        Texts.Problem = std::to_string(Fields.size()) + " cells, but the first line names " + std::to_string(Columns.size());
    return Texts;
}

} // namespace

TAuditTable ReadAuditText(std::string_view Text)
{
    TAuditTable Table;
    if (Text.size() > MostAuditBytes) {
        Table.Refusal = "the audit is larger than 1 MiB; an audit holds " + std::to_string(MostAuditLoads)
                      + " loads at most";
        return Table;
    }
    if (Text.starts_with("\xEF\xBB\xBF"))
        Text.remove_prefix(3);
    std::vector<TAuditColumn> Columns;
    char Separator = ',';
    std::vector<std::string_view> Fields;
    std::vector<std::string> Store;
    std::uint64_t Line = 0;
    while (!Text.empty()) {
        const std::size_t Break = Text.find('\n');
        std::string_view Row = Text.substr(0, Break);
        Text = Break == std::string_view::npos ? std::string_view() : Text.substr(Break + 1);
        ++Line;
        if (!Row.empty() && Row.back() == '\r')
            Row.remove_suffix(1);
        if (IsBlank(Row, PastedSpaces))
            continue;
        if (Columns.empty()) {
            Separator = SeparatorOf(Row);
            SplitFields(Row, Separator, Fields, Store);
            if (std::string Refusal = ReadColumns(Fields, Columns, Line); !Refusal.empty()) {
                Table.Refusal = std::move(Refusal);
                return Table;
            }
            continue;
        }
        if (Table.Rows.size() >= MostAuditLoads) {
            Table.Refusal = "the audit holds more than " + std::to_string(MostAuditLoads) + " loads";
            Table.Rows.clear();
            return Table;
        }
        SplitFields(Row, Separator, Fields, Store);
        Table.Rows.push_back(RowTexts(Fields, Columns, Line));
    }
    if (Columns.empty())
        Table.Refusal = "the audit is empty";
    return Table;
}

TAudit ReadAudit(std::string_view Text)
{
    TAudit Audit;
    const TAuditTable Table = ReadAuditText(Text);
    Audit.Refusal = Table.Refusal;
    for (const TAuditRowTexts& Row : Table.Rows) {
        const TAuditRowReading Read = ReadAuditRow(Row);
        for (const std::string& Problem : Read.Problems())
            Audit.Problems.push_back("line " + std::to_string(Row.Line) + ": " + Problem);
        if (Read.Load)
            Audit.Loads.push_back(*Read.Load);
    }
    if (Audit.Refusal.empty() && Audit.Problems.empty() && Audit.Loads.empty())
        Audit.Refusal = "the audit names no load";
    return Audit;
}

bool AuditNeedsVolts(std::span<const TAuditLoad> Loads)
{
    for (const TAuditLoad& Load : Loads)
        if (Load.Watts)
            return true;
    return false;
}

namespace {

// The day in whole seconds, each load's current added where it runs and
// taken off where it stops.
class TDayGrid {
public:
    TDayGrid() : Changes(DaySeconds + 1, 0.0) {}

    // Amperes from Start for Length seconds, round the clock; the seconds added.
    long long Add(long long Start, long long Length, double Amperes)
    {
        if (Length <= 0)
            return 0;
        Start %= DaySeconds;
        Length = std::min(Length, DaySeconds);
        const long long End = Start + Length;
        Changes[static_cast<std::size_t>(Start)] += Amperes;
        if (End <= DaySeconds) {
            Changes[static_cast<std::size_t>(End)] -= Amperes;
        } else {
            Changes[DaySeconds] -= Amperes;
            Changes[0] += Amperes;
            Changes[static_cast<std::size_t>(End - DaySeconds)] -= Amperes;
        }
        return Length;
    }

    TProfile Profile() const
    {
        TProfileBuilder Builder;
        double Running = 0, Scale = 0;
        for (long long S = 0; S < DaySeconds; ++S) {
            Running += Changes[static_cast<std::size_t>(S)];
            Scale = std::max(Scale, std::fabs(Running));
            // What the additions and subtractions leave of a load switched off
            // is rounding, not a current: far below the largest current yet.
            // A load that small on its own is a current all the same.
            const double Amperes = std::fabs(Running) <= 1e-9 * Scale ? 0 : Running;
            Builder.CountSample();
            Builder.Add(1, Amperes);
        }
        return Builder.Finish();
    }

private:
    std::vector<double> Changes;
};

long long Rounded(double Seconds)
{
    return static_cast<long long>(std::llround(Seconds));
}

} // namespace

namespace {

// The battery's current for all of a load alike: watts at the nominal
// voltage, through the inverter's efficiency when the load is AC.
double LoadAmperes(const TAuditLoad& Load, double Volts, const TAuditSettings& Settings)
{
    double Amperes = Load.Watts ? Load.Value / Volts : Load.Value;
    if (Load.Watts && Load.Ac)
        Amperes /= Settings.InverterPercent / 100;
    return Amperes * Load.Count;
}

// Where a load starts: its own time, or the day's start.
double StartOf(const TAuditLoad& Load, const TAuditSettings& Settings)
{
    return Load.StartHours ? *Load.StartHours : Settings.DayStartHours;
}

// A load without a start time is spread over the day: its seconds on in a
// day (its hours, times its share of each period when it cycles) are shared
// out over the 24 hours from the day's start, each hour's share at the
// hour's beginning, so that no row's place in the table moves it and none
// runs past the day. Hour K gets floor((K + 1) S / 24) - floor(K S / 24) of
// the S seconds, which add up to S exactly. The seconds added.
long long SpreadOverTheDay(TDayGrid& Grid, const TAuditLoad& Load, long long Start, double Amperes)
{
    double Share = std::min(Load.Hours, 24.0) / 24;
    if (Load.PeriodMinutes > 0)
        Share *= std::min(1.0, Load.OnMinutes / Load.PeriodMinutes);
    const long long Seconds = Rounded(Share * DaySeconds);
    long long On = 0;
    for (long long Hour = 0; Hour < 24; ++Hour) {
        const long long Length = (Hour + 1) * Seconds / 24 - Hour * Seconds / 24;
        On += Grid.Add(Start + Hour * 3600, Length, Amperes);
    }
    return On;
}

} // namespace

TAuditDay AuditDay(std::span<const TAuditLoad> Loads, double Volts, const TAuditSettings& Settings)
{
    if (AuditNeedsVolts(Loads) && !(Volts > 0))
        throw TFailure(std::string("a load in watts needs the bank's nominal voltage"));
    if (!InRange(InverterEfficiencyRange, Settings.InverterPercent))
        throw TFailure("the inverter's efficiency is out of range: " + RangeText(InverterEfficiencyRange));
    TAuditDay Day;
    TDayGrid Grid;
    for (const TAuditLoad& Load : Loads) {
        const double Amperes = LoadAmperes(Load, Volts, Settings);
        const double StartHours = StartOf(Load, Settings);
        const long long Start = Rounded(StartHours * 3600);
        const long long Length = Rounded(Load.Hours * 3600);
        long long On = 0;
        if (!Load.StartHours) {
            On = SpreadOverTheDay(Grid, Load, Start, Amperes);
        } else if (Load.PeriodMinutes > 0) {
            const long long Period = std::max<long long>(1, Rounded(Load.PeriodMinutes * 60));
            const long long OnEach = Rounded(Load.OnMinutes * 60);
            for (long long At = 0; At < Length; At += Period)
                On += Grid.Add(Start + At, std::min(OnEach, Length - At), Amperes);
        } else {
            On = Grid.Add(Start, Length, Amperes);
        }
        Day.Amperes.push_back(Amperes);
        Day.StartHours.push_back(StartHours);
        Day.OnHours.push_back(static_cast<double>(On) / 3600);
    }
    Day.Profile = Grid.Profile();
    return Day;
}

std::string AuditPlacingRule(const TAuditSettings& Settings)
{
    return "A load without a start time is spread over the day: its time on is shared out evenly over the 24 "
           "hours from the day's start (" + ClockText(Settings.DayStartHours)
         + "), each hour's share at the hour's beginning, whatever the rows' order";
}

std::string ClockText(double Hours)
{
    long long Minutes = std::llround(Hours * 60) % (24 * 60);
    if (Minutes < 0)
        Minutes += 24 * 60;
    const long long H = Minutes / 60, M = Minutes % 60;
    return (H < 10 ? "0" : "") + std::to_string(H) + ":" + (M < 10 ? "0" : "") + std::to_string(M);
}

std::vector<std::string> AuditLines(std::span<const TAuditLoad> Loads, const TAuditDay& Day,
                                    const TAuditSettings& Settings)
{
    std::vector<std::string> Lines;
    bool Unplaced = false;
    for (const TAuditLoad& L : Loads)
        Unplaced = Unplaced || !L.StartHours;
    if (Unplaced)
        Lines.push_back(AuditPlacingRule(Settings));
    bool Ac = false;
    for (const TAuditLoad& L : Loads)
        Ac = Ac || (L.Ac && L.Watts);
    if (Ac)
        Lines.push_back("An AC load is drawn through the inverter: I = P / (U * efficiency), the efficiency "
                        + QuantityText(Settings.InverterPercent, 2) + " %");
    for (std::size_t I = 0; I < Loads.size() && I < Day.Amperes.size(); ++I) {
        const TAuditLoad& L = Loads[I];
        const double Amperes = Day.Amperes[I];
        std::string Line = (L.Name.empty() ? "load " + std::to_string(I + 1) : EchoText(L.Name)) + ": ";
        Line += AmperesText(Amperes);
        const std::string Count = L.Count != 1 ? std::to_string(L.Count) + " × " : std::string();
        if (L.Watts) {
            Line += " (" + Count + QuantityText(L.Value, 2) + " W";
            if (L.Ac)
                Line += " AC at " + QuantityText(Settings.InverterPercent, 2) + " %";
            Line += ")";
        } else if (!Count.empty()) {
            Line += " (" + Count + AmperesText(L.Value) + ")";
        }
        if (L.PeriodMinutes > 0)
            Line += ", on " + QuantityText(L.OnMinutes, 2) + " min in " + QuantityText(L.PeriodMinutes, 2);
        Line += ", " + QuantityText(L.Hours, 2) + " h "
              + (L.StartHours ? "from " + ClockText(Day.StartHours[I]) : std::string("spread over the day")) + ": "
              + QuantityText(Day.OnHours[I], 2) + " h on, " + QuantityText(Amperes * Day.OnHours[I], 2) + " Ah a day";
        Lines.push_back(std::move(Line));
    }
    return Lines;
}

} // namespace Voltmere
