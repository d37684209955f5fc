#include "Common/Logs/LogLayout.h"

#include "Common/Logs/ColumnNames.h"

#include "Common/Text/CellNumbers.h"
#include "Common/Text/Quantity.h"
#include "Common/Text/Sentences.h"
#include "Platform/Characters.h"

#include <algorithm>
#include <cstring>

namespace Voltmere {

namespace {

constexpr std::size_t MaxColumns = 256;

struct TUnit {
    std::string_view Text; // lower case, as matched
    TQuantity Quantity;
    double Scale;
    std::string_view Shown;
};

// Units a header or a map may name. Time units that are shapes ("hh:mm:ss")
// say nothing of the scale: the cells' own form does.
constexpr TUnit Units[] = {
    {"s", TQuantity::Time, 1, "s"},          {"sec", TQuantity::Time, 1, "s"},
    {"secs", TQuantity::Time, 1, "s"},       {"second", TQuantity::Time, 1, "s"},
    {"seconds", TQuantity::Time, 1, "s"},    {"ms", TQuantity::Time, 0.001, "ms"},
    {"min", TQuantity::Time, 60, "min"},     {"mins", TQuantity::Time, 60, "min"},
    {"minutes", TQuantity::Time, 60, "min"}, {"h", TQuantity::Time, 3600, "h"},
    {"hr", TQuantity::Time, 3600, "h"},      {"hrs", TQuantity::Time, 3600, "h"},
    {"hours", TQuantity::Time, 3600, "h"},   {"hh:mm:ss", TQuantity::Time, 1, "hh:mm:ss"},
    {"h:mm:ss", TQuantity::Time, 1, "hh:mm:ss"}, {"h:min:s", TQuantity::Time, 1, "hh:mm:ss"},
    {"h:min:s.ms", TQuantity::Time, 1, "hh:mm:ss"}, {"clock", TQuantity::Time, 1, "hh:mm:ss"},
    {"d hh:mm:ss", TQuantity::Time, 1, "d hh:mm:ss"}, {"d hh:mm:ss.ss", TQuantity::Time, 1, "d hh:mm:ss"},
    {"datetime", TQuantity::Time, 1, "date-time"}, {"date", TQuantity::Time, 1, "date-time"},
    {"v", TQuantity::Voltage, 1, "V"},       {"mv", TQuantity::Voltage, 0.001, "mV"},
    {"a", TQuantity::Current, 1, "A"},       {"ma", TQuantity::Current, 0.001, "mA"},
    {"w", TQuantity::Power, 1, "W"},         {"mw", TQuantity::Power, 0.001, "mW"},
    {"kw", TQuantity::Power, 1000, "kW"},    {"ah", TQuantity::Charge, 1, "Ah"},
    {"mah", TQuantity::Charge, 0.001, "mAh"}, {"wh", TQuantity::Energy, 1, "Wh"},
    {"mwh", TQuantity::Energy, 0.001, "mWh"}, {"kwh", TQuantity::Energy, 1000, "kWh"},
    {"c", TQuantity::Temperature, 1, "°C"},  {"°c", TQuantity::Temperature, 1, "°C"},
    {"degc", TQuantity::Temperature, 1, "°C"}, {"deg c", TQuantity::Temperature, 1, "°C"},
    {"\xe2\x84\x83", TQuantity::Temperature, 1, "°C"}, {"celsius", TQuantity::Temperature, 1, "°C"},
    {"ma.h", TQuantity::Charge, 0.001, "mAh"}, {"a.h", TQuantity::Charge, 1, "Ah"},
    {"w.h", TQuantity::Energy, 1, "Wh"},     {"mw.h", TQuantity::Energy, 0.001, "mWh"},
    {"ampere", TQuantity::Current, 1, "A"},  {"volt", TQuantity::Voltage, 1, "V"},
    {"text", TQuantity::Step, 1, "text"},
};

const TUnit* UnitOf(std::string_view Text)
{
    const std::string Lower = AsciiLowered(Trimmed(Text, CellSpaces));
    for (const TUnit& Unit : Units)
        if (Unit.Text == Lower)
            return &Unit;
    return nullptr;
}

// A name folded for matching: lower case, every run of other characters a
// single space, none at either end; bytes beyond ASCII kept, an accented
// capital of UTF-8's first page made small ("É" is "é").
std::string Folded(std::string_view Text)
{
    std::string Out;
    bool Space = false;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const char C = Text[I];
        const auto U = static_cast<unsigned char>(C);
        char Lower = AsciiLower(C);
        if (I > 0 && static_cast<unsigned char>(Text[I - 1]) == 0xC3 && U >= 0x80 && U <= 0x9E && U != 0x97)
            Lower = static_cast<char>(U + 0x20);
        const char Kept = (Lower >= 'a' && Lower <= 'z') || IsDigit(C) || U >= 0x80 ? Lower : 0;
        if (Kept == 0) {
            Space = !Out.empty();
            continue;
        }
        if (Space)
            Out += ' ';
        Space = false;
        Out += Kept;
    }
    return Out;
}

// A claim's score is twice its name's (ColumnNames.h), so that a name's
// weakest claim (0 with a quantity) stands below every other as 1.
struct TClaim {
    TColumn Column;
    int Score = 0;
};

// The shown unit of a quantity a name claims without one.
std::string_view DefaultUnit(TQuantity Quantity)
{
    switch (Quantity) {
    case TQuantity::Time: return "s";
    case TQuantity::Voltage: return "V";
    case TQuantity::Current: return "A";
    case TQuantity::Power: return "W";
    case TQuantity::Charge: return "Ah";
    case TQuantity::Energy: return "Wh";
    case TQuantity::Temperature: return "°C";
    case TQuantity::Step: return "text";
    case TQuantity::Charger:
    case TQuantity::Load: return "A";
    default: return "";
    }
}

// What a named column claims: its quantity, and its unit where the name
// carries one or the header gave none.
TClaim NamedClaim(TClaim Claim, const TColumnName& Named, const TUnit* Unit)
{
    if (Named.Score == 0 && Named.Quantity == TQuantity::None)
        return Claim;
    if (!Named.Unit.empty())
        Unit = UnitOf(Named.Unit);
    Claim.Column.Quantity = Named.Quantity;
    Claim.Column.Codes = Named.Codes;
    Claim.Column.DrawnPositive = Named.DrawnPositive;
    Claim.Score = Named.Score == 0 ? 1 : 2 * Named.Score;
    Claim.Column.Unit = Unit != nullptr ? std::string(Unit->Shown) : std::string(DefaultUnit(Named.Quantity));
    if (Unit != nullptr)
        Claim.Column.Scale = Unit->Scale;
    return Claim;
}

// What a header's name claims: its quantity, unit and how strongly.
TClaim ClaimOf(std::string_view Raw)
{
    TClaim Claim;
    Claim.Column.Name = std::string(Trimmed(Raw, CellSpaces));
    std::string_view Text = Claim.Column.Name;
    // A name that carries its unit in its words ("Amp-hr", "voltage_volt"),
    // or one whose "/" is no unit ("ox/red"), is known whole.
    if (const TColumnName* Whole = FindColumnName(Folded(Text)))
        return NamedClaim(std::move(Claim), *Whole, nullptr);
    // The unit: in brackets, after a "/", or as the last word ("cap_ah").
    std::string_view Base = Text, UnitText;
    if (const std::size_t Open = Text.find_first_of("(["); Open != std::string_view::npos) {
        const std::size_t Close = Text.find_first_of(")]", Open);
        Base = Text.substr(0, Open);
        UnitText = Text.substr(Open + 1, Close == std::string_view::npos ? std::string_view::npos : Close - Open - 1);
    } else if (const std::size_t Slash = Text.rfind('/'); Slash != std::string_view::npos && Slash > 0) {
        Base = Text.substr(0, Slash);
        UnitText = Text.substr(Slash + 1);
    }
    std::string Name = Folded(Base);
    const TUnit* Unit = UnitText.empty() ? nullptr : UnitOf(UnitText);
    if (UnitText.empty()) {
        if (const std::size_t Space = Name.rfind(' '); Space != std::string::npos) {
            if (const TUnit* Last = UnitOf(std::string_view(Name).substr(Space + 1));
                Last != nullptr && Last->Quantity != TQuantity::Step) {
                Unit = Last;
                Name.resize(Space);
            }
        }
    }
    const TColumnName* Named = FindColumnName(Name);
    // "set current", "set_voltage": what the load was told, not what it did.
    const bool SetPoint = Name.starts_with("set ") || Name.starts_with("setpoint") || Name.starts_with("target ");
    if (SetPoint || (Named != nullptr && Named->Score == 0 && Named->Quantity == TQuantity::None))
        return Claim;
    if (Unit != nullptr && Unit->Quantity == TQuantity::Step)
        return Claim;
    // A step's own name with a unit: not its number, and if a time ("Step
    // (Sec)"), the step's own: the weakest claim on the time.
    if (Named != nullptr && Unit != nullptr
        && (Named->Quantity == TQuantity::Step || Named->Quantity == TQuantity::StepNumber)) {
        if (Unit->Quantity != TQuantity::Time)
            return Claim;
        Claim.Column.Quantity = TQuantity::Time;
        Claim.Column.Scale = Unit->Scale;
        Claim.Column.Unit = Unit->Shown;
        Claim.Score = 1;
        return Claim;
    }
    if (Named != nullptr && (Unit == nullptr || UnitQuantity(Named->Quantity) == Unit->Quantity))
        return NamedClaim(std::move(Claim), *Named, Unit);
    if (Unit == nullptr)
        return Claim;
    Claim.Column.Quantity = Unit->Quantity;
    Claim.Column.Scale = Unit->Scale;
    Claim.Column.Unit = Unit->Shown;
    Claim.Score = 2;
    // A discharge's own counter outranks a capacity of no stated kind.
    if (Name.find("dchg") != std::string::npos || Name.find("discharge") != std::string::npos)
        Claim.Score = 6;
    return Claim;
}

// Each quantity's best column: the first of the highest score.
void AssignColumns(TLogLayout& Layout, const std::vector<int>& Scores)
{
    Layout.Where.fill(-1);
    std::array<int, QuantityCount> Best{};
    for (std::size_t I = 0; I < Layout.Columns.size(); ++I) {
        const auto Q = static_cast<std::size_t>(Layout.Columns[I].Quantity);
        if (Q == 0)
            continue;
        if (Layout.Where[Q] < 0 || Scores[I] > Best[Q]) {
            Layout.Where[Q] = static_cast<int>(I);
            Best[Q] = Scores[I];
        }
    }
    // The columns that lost are left alone.
    for (std::size_t I = 0; I < Layout.Columns.size(); ++I) {
        const auto Q = static_cast<std::size_t>(Layout.Columns[I].Quantity);
        if (Q != 0 && Layout.Where[Q] != static_cast<int>(I))
            Layout.Columns[I].Quantity = TQuantity::None;
    }
    // The loads' current with no battery current beside it is the current
    // the battery gives: what is drawn, positive.
    const auto Current = static_cast<std::size_t>(TQuantity::Current);
    const auto Load = static_cast<std::size_t>(TQuantity::Load);
    if (Layout.Where[Current] < 0 && Layout.Where[Load] >= 0) {
        TColumn& Column = Layout.Columns[static_cast<std::size_t>(Layout.Where[Load])];
        Column.Quantity = TQuantity::Current;
        Column.DrawnPositive = true;
        Layout.Where[Current] = Layout.Where[Load];
        Layout.Where[Load] = -1;
    }
}

bool Usable(const TLogLayout& Layout)
{
    return Layout.HasColumn(TQuantity::Time)
        && (Layout.HasColumn(TQuantity::Voltage) || Layout.HasColumn(TQuantity::Current)
            || Layout.HasColumn(TQuantity::Power));
}

// Whether Text is UTF-8 throughout.
bool IsUtf8(std::string_view Text)
{
    char32_t Code = 0;
    for (std::size_t I = 0; I < Text.size();) {
        const std::size_t Length = CharacterAt(Text, I, Code);
        if (Length == 0)
            return false;
        I += Length;
    }
    return true;
}

// A header line as UTF-8: instruments sold in Europe write their headers in
// Latin-1 ("°C" the byte 0xB0, "Kapazität" with 0xE4), which as UTF-8
// would match no name and show as broken bytes.
std::string HeaderText(std::string_view Line)
{
    if (IsUtf8(Line))
        return std::string(Line);
    std::string Out;
    Out.reserve(Line.size() + Line.size() / 4);
    for (const char C : Line) {
        const auto B = static_cast<unsigned char>(C);
        if (B < 0x80) {
            Out += C;
        } else {
            Out += static_cast<char>(0xC0 | (B >> 6));
            Out += static_cast<char>(0x80 | (B & 0x3F));
        }
    }
    return Out;
}

// Line as a header split at Separator, usable or not; nothing when it has
// no separator, no letter or too many columns. Recognised counts the
// columns whose names claim a quantity.
std::optional<TLogLayout> HeaderColumns(std::string_view Line, char Separator, int& Recognised)
{
    Recognised = 0;
    if (Line.find(Separator) == std::string_view::npos || !HasLetter(Line))
        return std::nullopt;
    const std::string Text = HeaderText(Line);
    std::vector<std::string_view> Fields;
    std::vector<std::string> Store;
    SplitFields(Text, Separator, Fields, Store);
    if (Fields.size() > MaxColumns)
        return std::nullopt;
    TLogLayout Layout;
    Layout.Separator = Separator;
    std::vector<int> Scores;
    for (const std::string_view Field : Fields) {
        TClaim Claim = ClaimOf(Field);
        Recognised += Claim.Column.Quantity != TQuantity::None;
        Layout.Columns.push_back(std::move(Claim.Column));
        Scores.push_back(Claim.Score);
    }
    AssignColumns(Layout, Scores);
    return Layout;
}

// Line as a usable header, at the separator that names most columns.
std::optional<TLogLayout> HeaderLayout(std::string_view Line)
{
    std::optional<TLogLayout> Best;
    int BestRecognised = 0;
    for (const char Separator : {'\t', ';', ','}) {
        int Recognised = 0;
        std::optional<TLogLayout> Layout = HeaderColumns(Line, Separator, Recognised);
        if (Layout && Usable(*Layout) && Recognised > BestRecognised) {
            Best = std::move(Layout);
            BestRecognised = Recognised;
        }
    }
    return Best;
}

// The head's length an export declares ("Nb header lines : 64"), or 0.
std::size_t DeclaredHeadLines(const std::vector<std::string_view>& Lines)
{
    constexpr std::string_view Key = "nb header lines";
    for (std::size_t I = 0; I < Lines.size() && I < 8; ++I) {
        const std::string Text = Folded(Lines[I]);
        if (!Text.starts_with(Key))
            continue;
        std::size_t Count = 0;
        for (std::size_t P = Key.size(); P < Text.size(); ++P) {
            if (Text[P] == ' ' && Count == 0)
                continue;
            if (!IsDigit(Text[P]) || Count > 100000)
                return 0;
            Count = Count * 10 + static_cast<std::size_t>(Text[P] - '0');
        }
        return Count;
    }
    return 0;
}

std::string SeparatorName(char Separator)
{
    switch (Separator) {
    case '\t': return "tab";
    case ';': return "';'";
    default: return "','";
    }
}

// The decimal mark the data lines use: "," when a number holds one and no
// line has shown a "." first; never "," in a comma-separated file.
char DecimalMarkOf(const TLogLayout& Layout, const std::vector<std::string_view>& Lines, std::size_t From)
{
    if (Layout.Separator == ',')
        return '.';
    std::vector<std::string_view> Fields;
    std::vector<std::string> Store;
    for (std::size_t I = From; I < Lines.size(); ++I) {
        SplitFields(Lines[I], Layout.Separator, Fields, Store);
        for (std::size_t K = 0; K < Fields.size() && K < Layout.Columns.size(); ++K) {
            const TQuantity Q = Layout.Columns[K].Quantity;
            if (Q == TQuantity::None || Q == TQuantity::Step)
                continue;
            const std::string_view F = Fields[K];
            const bool Dot = F.find('.') != std::string_view::npos, Comma = F.find(',') != std::string_view::npos;
            // A date "01.03.2024" is no decimal.
            if (Q == TQuantity::Time && F.find_first_of(":-/") != std::string_view::npos)
                continue;
            if (Comma && !Dot)
                return ',';
            if (Dot && !Comma)
                return '.';
        }
    }
    return '.';
}

// The order of the slashed dates in the time column: day first once a
// first number above 12 shows it, month first once a second one does;
// month first, said as taken, when no date in the head shows either.
void OrderDates(TLogLayout& Layout, const std::vector<std::string_view>& Lines, std::size_t From)
{
    Layout.DayFirst = Layout.DatesSlashed = Layout.OrderShown = false;
    const int TimeColumn = Layout.ColumnOf(TQuantity::Time);
    if (TimeColumn < 0)
        return;
    std::vector<std::string_view> Fields;
    std::vector<std::string> Store;
    for (std::size_t I = From; I < Lines.size(); ++I) {
        SplitFields(Lines[I], Layout.Separator, Fields, Store);
        if (static_cast<std::size_t>(TimeColumn) >= Fields.size())
            continue;
        const std::string_view Cell = Fields[static_cast<std::size_t>(TimeColumn)];
        if (!IsSlashedDate(Cell))
            continue;
        Layout.DatesSlashed = true;
        if (const int Order = SlashedDateOrder(Cell); Order != 0) {
            Layout.DayFirst = Order > 0;
            Layout.OrderShown = true;
            return;
        }
    }
}

} // namespace

std::string DescribeLayout(const TLogLayout& Layout, bool Given)
{
    std::string Text = Given ? std::string("the columns as given")
                             : "the header on line " + std::to_string(Layout.HeaderLine);
    Text += ", separated by " + SeparatorName(Layout.Separator);
    if (Layout.DecimalMark == ',')
        Text += " with decimal commas";
    if (Layout.DatesSlashed)
        Text += Layout.OrderShown ? (Layout.DayFirst ? ", dates read day first" : ", dates read month first")
                                  : ", dates read month first (no date in the first lines shows the order)";
    Text += ":";
    bool First = true;
    for (std::size_t Q = 1; Q < QuantityCount; ++Q) {
        if (Layout.Where[Q] < 0)
            continue;
        const TColumn& Column = Layout.Columns[static_cast<std::size_t>(Layout.Where[Q])];
        Text += First ? " " : ", ";
        First = false;
        Text += std::string(QuantityName(static_cast<TQuantity>(Q)));
        if (!Given)
            Text += " " + QuotedText(Column.Name);
        else
            Text += " column " + std::to_string(Layout.Where[Q] + 1);
        if (!Column.Unit.empty())
            Text += " (" + Column.Unit + ")";
    }
    return Text;
}

namespace {

// The unit line some loggers write under their header ("s;V;A"): units in
// every field that is not empty, no number.
bool IsUnitLine(std::string_view Line, char Separator, std::vector<TColumn>& Columns)
{
    std::vector<std::string_view> Fields;
    std::vector<std::string> Store;
    const std::string Text = HeaderText(Line);
    SplitFields(Text, Separator, Fields, Store);
    if (Fields.size() != Columns.size())
        return false;
    bool Any = false;
    for (const std::string_view Field : Fields) {
        const std::string_view Text = Trimmed(Field, CellSpaces);
        const std::string_view Bare = Text.size() >= 2 && (Text.front() == '(' || Text.front() == '[')
                                        ? Text.substr(1, Text.size() - 2) : Text;
        if (Bare.empty())
            continue;
        if (UnitOf(Bare) == nullptr)
            return false;
        Any = true;
    }
    if (!Any)
        return false;
    for (std::size_t I = 0; I < Fields.size(); ++I) {
        std::string_view Text = Trimmed(Fields[I], CellSpaces);
        if (Text.size() >= 2 && (Text.front() == '(' || Text.front() == '['))
            Text = Text.substr(1, Text.size() - 2);
        const TUnit* Unit = Text.empty() ? nullptr : UnitOf(Text);
        if (Unit != nullptr && Unit->Quantity == Columns[I].Quantity) {
            Columns[I].Scale = Unit->Scale;
            Columns[I].Unit = Unit->Shown;
        }
    }
    return true;
}

// The first line from which on the user's map reads: its time cell is a
// time and each numeric cell a number.
std::size_t FirstReadableLine(const TLogLayout& Layout, const std::vector<std::string_view>& Lines)
{
    std::vector<std::string_view> Fields;
    std::vector<std::string> Store;
    for (std::size_t I = 0; I < Lines.size(); ++I) {
        if (IsBlank(Lines[I], CellSpaces))
            continue;
        SplitFields(Lines[I], Layout.Separator, Fields, Store);
        bool Reads = Fields.size() >= Layout.Columns.size();
        for (std::size_t K = 0; Reads && K < Layout.Columns.size(); ++K) {
            const TQuantity Q = Layout.Columns[K].Quantity;
            TTimeText Time;
            double Number = 0;
            if (Q == TQuantity::Time)
                Reads = ReadTimeText(Fields[K], Layout.DecimalMark, 1, false, Time);
            else if (Q != TQuantity::None && Q != TQuantity::Step)
                Reads = Trimmed(Fields[K], CellSpaces).empty() || ReadCellNumber(Fields[K], Layout.DecimalMark, Number);
        }
        if (Reads)
            return I;
    }
    return Lines.size();
}

// The line after a header where data may start: past a unit line under it.
std::size_t FirstDataAfter(TLogLayout& Layout, const std::vector<std::string_view>& Lines, std::size_t Header)
{
    std::size_t First = Header + 1;
    if (First < Lines.size() && IsUnitLine(Lines[First], Layout.Separator, Layout.Columns))
        ++First;
    return First;
}

// A column as a columns map writes it: "voltage=V", "time=datetime", "step".
std::string MapEntry(TQuantity Quantity, std::string_view Unit)
{
    std::string Entry(QuantityName(Quantity));
    if (Quantity == TQuantity::Time && Unit == "date-time")
        Unit = "datetime";
    if (Quantity == TQuantity::Temperature)
        Unit = "C";
    if (Quantity == TQuantity::Step || Quantity == TQuantity::StepNumber || Unit.empty())
        return Entry;
    return Entry + "=" + std::string(Unit);
}

// The column that could hold what the header does not name: for a time,
// the first other column whose cell on the first data line reads as a
// date, a clock or a cycler's elapsed time, else as a number of seconds;
// for the rest, the first other column that holds a number. Its map
// entry's unit in Unit; -1 when no column could.
int Candidate(const TLogLayout& Layout, std::string_view Data, TQuantity Missing, std::string& Unit)
{
    std::vector<std::string_view> Fields;
    std::vector<std::string> Store;
    SplitFields(Data, Layout.Separator, Fields, Store);
    const std::size_t Count = std::min(Fields.size(), Layout.Columns.size());
    for (const bool Shaped : {true, false}) {
        for (std::size_t K = 0; K < Count; ++K) {
            if (Layout.Columns[K].Quantity != TQuantity::None || IsBlank(Fields[K], CellSpaces))
                continue;
            TTimeText Time;
            if (!ReadTimeText(Fields[K], Layout.DecimalMark, 1, false, Time))
                continue;
            if (Missing != TQuantity::Time) {
                if (Time.Form != TTimeForm::Number)
                    continue;
                Unit = std::string(DefaultUnit(Missing));
                return static_cast<int>(K);
            }
            if (Shaped == (Time.Form != TTimeForm::Number)) {
                Unit = Time.Form == TTimeForm::DateTime ? "datetime"
                     : Time.Form == TTimeForm::Clock    ? "hh:mm:ss"
                     : Time.Form == TTimeForm::Elapsed  ? "d hh:mm:ss" : "s";
                return static_cast<int>(K);
            }
        }
        if (Missing != TQuantity::Time)
            break;
    }
    return -1;
}

// The unit a columns map gives a time column by its cell's form: a number
// keeps the header's unit.
std::string TimeMapUnit(std::string_view Cell, const TLogLayout& Layout, const TColumn& Column)
{
    TTimeText Time;
    if (!ReadTimeText(Cell, Layout.DecimalMark, 1, false, Time) || Time.Form == TTimeForm::Number)
        return Column.Unit.empty() ? std::string("s") : Column.Unit;
    return Time.Form == TTimeForm::DateTime ? "datetime" : Time.Form == TTimeForm::Clock ? "hh:mm:ss" : "d hh:mm:ss";
}

// What the header on line Header + 1 lacks, said with what it names and
// the columns map that would read the file: Missing is the quantity the map
// gives the column that could hold it; Lacks and Which say it in words
// ("no voltage, current or power", "the voltage, the current or the power").
std::string LackingText(const TLogLayout& Layout, const std::vector<std::string_view>& Lines, std::size_t Header,
                        TQuantity Missing, std::string_view Lacks, std::string_view Which)
{
    std::string Named;
    std::size_t Told = 0, Count = 0;
    for (std::size_t Q = 1; Q < QuantityCount; ++Q)
        Count += Layout.Where[Q] >= 0;
    for (std::size_t Q = 1; Q < QuantityCount; ++Q) {
        if (Layout.Where[Q] < 0)
            continue;
        ++Told;
        Named += Told == 1 ? "" : Told == Count ? " and " : ", ";
        Named += "the " + std::string(QuantityName(static_cast<TQuantity>(Q))) + " "
               + QuotedText(Layout.Columns[static_cast<std::size_t>(Layout.Where[Q])].Name);
    }
    std::string Text = "the header on line " + std::to_string(Header + 1) + " names " + Named + " but "
                     + std::string(Lacks);
    std::size_t DataLine = Header + 1;
    while (DataLine < Lines.size()
           && (IsBlank(Lines[DataLine], CellSpaces) || DataLine + 1 < Layout.FirstDataLine))
        ++DataLine;
    std::string Unit;
    const int Column = DataLine < Lines.size() ? Candidate(Layout, Lines[DataLine], Missing, Unit) : -1;
    if (Column < 0)
        return Text + ", and no other column reads as one; say what the columns are with a columns map such as "
                      "time=s,current=A,voltage=V";
    std::vector<std::string_view> Fields;
    std::vector<std::string> Store;
    SplitFields(Lines[DataLine], Layout.Separator, Fields, Store);
    std::string Map;
    std::size_t Last = static_cast<std::size_t>(Column);
    for (std::size_t K = 0; K < Layout.Columns.size(); ++K)
        if (Layout.Columns[K].Quantity != TQuantity::None)
            Last = std::max(Last, K);
    for (std::size_t K = 0; K <= Last; ++K) {
        const TColumn& Each = Layout.Columns[K];
        Map += K == 0 ? "" : ",";
        if (static_cast<int>(K) == Column)
            Map += MapEntry(Missing, Unit);
        else if (Each.Quantity == TQuantity::None)
            Map += "skip";
        else if (Each.Quantity == TQuantity::Time && K < Fields.size())
            Map += MapEntry(TQuantity::Time, TimeMapUnit(Fields[K], Layout, Each));
        else
            Map += MapEntry(Each.Quantity, Each.Unit);
    }
    return Text + "; say which column is " + std::string(Which) + " with the columns map " + Map;
}

// Why no header was found: a line that names some columns but lacks the
// time, or every one of the voltage, the current and the power, is told
// with what it names and the columns map that would read the file.
std::string UnnamedColumns(const std::vector<std::string_view>& Lines)
{
    std::optional<TLogLayout> Partial;
    std::size_t PartialLine = 0;
    int Most = 1;
    for (std::size_t I = 0; I < Lines.size(); ++I) {
        for (const char Separator : {'\t', ';', ','}) {
            int Recognised = 0;
            std::optional<TLogLayout> Layout = HeaderColumns(Lines[I], Separator, Recognised);
            if (Layout && Recognised > Most) {
                Partial = std::move(Layout);
                PartialLine = I;
                Most = Recognised;
            }
        }
    }
    if (!Partial)
        return "no line names the columns (a time, and a voltage, a current or a power); say what they are "
               "with a columns map such as time=s,current=A,voltage=V,charge=Ah";
    TLogLayout& Layout = *Partial;
    const std::size_t First = FirstDataAfter(Layout, Lines, PartialLine);
    Layout.FirstDataLine = First + 1;
    Layout.DecimalMark = DecimalMarkOf(Layout, Lines, First);
    if (!Layout.HasColumn(TQuantity::Time))
        return LackingText(Layout, Lines, PartialLine, TQuantity::Time, "no time", "the time");
    return LackingText(Layout, Lines, PartialLine, TQuantity::Voltage, "no voltage, current or power",
                       "the voltage, the current or the power");
}

// What a usable header lacks for a discharge: a voltage, or a current and
// a power both. Empty when it has them.
std::string LackingForDischarge(const TLogLayout& Layout, const std::vector<std::string_view>& Lines)
{
    const std::size_t Header = Layout.HeaderLine - 1;
    if (!Layout.HasColumn(TQuantity::Voltage))
        return LackingText(Layout, Lines, Header, TQuantity::Voltage, "no voltage", "the voltage");
    if (!Layout.HasColumn(TQuantity::Current) && !Layout.HasColumn(TQuantity::Power))
        return LackingText(Layout, Lines, Header, TQuantity::Current, "no current or power",
                           "the current or the power");
    return {};
}

} // namespace

std::string_view QuantityName(TQuantity Quantity)
{
    static constexpr std::string_view Texts[] = {"skip",   "time",   "voltage",     "current", "power",
                                                 "charge", "energy", "temperature", "step",    "stepnumber",
                                                 "charger", "load"};
    return Texts[static_cast<std::size_t>(Quantity)];
}

TQuantity UnitQuantity(TQuantity Quantity)
{
    return Quantity == TQuantity::Charger || Quantity == TQuantity::Load ? TQuantity::Current : Quantity;
}

std::string ReadColumnsMap(std::string_view Text, std::vector<TColumn>& Columns)
{
    Columns.clear();
    if (IsBlank(Text, CellSpaces))
        return "the columns map is empty; write it as time=s,current=A,voltage=V";
    std::vector<int> Scores;
    std::array<bool, QuantityCount> Seen{};
    while (true) {
        const std::size_t Comma = Text.find(',');
        const std::string_view Entry = Trimmed(Text.substr(0, Comma), CellSpaces);
        TColumn Column;
        if (Entry == "skip" || Entry == "-" || Entry.empty()) {
            Column.Name = "skip";
        } else {
            const std::size_t Equals = Entry.find('=');
            const std::string Name = Folded(Entry.substr(0, Equals));
            std::size_t Q = 1;
            while (Q < QuantityCount && QuantityName(static_cast<TQuantity>(Q)) != Name)
                ++Q;
            if (Name == "temp")
                Q = static_cast<std::size_t>(TQuantity::Temperature);
            if (Q == QuantityCount)
                return "the columns map names " + QuotedText(Entry.substr(0, Equals))
                     + "; the quantities are time, voltage, current, power, charge, energy, temperature, step, "
                     "stepnumber, charger and load";
            Column.Quantity = static_cast<TQuantity>(Q);
            Column.Name = std::string(QuantityName(Column.Quantity));
            if (Seen[Q])
                return "the columns map names " + Column.Name + " twice";
            Seen[Q] = true;
            const std::string_view UnitText = Equals == std::string_view::npos ? std::string_view()
                                                                                : Entry.substr(Equals + 1);
            if (Column.Quantity == TQuantity::Step) {
                Column.Unit = "text";
            } else if (Column.Quantity == TQuantity::StepNumber) {
                if (!UnitText.empty())
                    return "the columns map gives stepnumber the unit " + QuotedText(UnitText)
                         + "; a step's number has none";
            } else if (UnitText.empty()) {
                return "the columns map gives " + Column.Name + " no unit; write it as " + Column.Name + "=UNIT";
            } else {
                const TUnit* Unit = UnitOf(UnitText);
                if (Unit == nullptr || Unit->Quantity != UnitQuantity(Column.Quantity))
                    return "the columns map gives " + Column.Name + " the unit " + QuotedText(UnitText)
                         + ", which is not one of its units";
                Column.Scale = Unit->Scale;
                Column.Unit = Unit->Shown;
            }
        }
        Columns.push_back(std::move(Column));
        Scores.push_back(1);
        if (Columns.size() > MaxColumns)
            return "the columns map has more than " + std::to_string(MaxColumns) + " columns";
        if (Comma == std::string_view::npos)
            break;
        Text.remove_prefix(Comma + 1);
    }
    if (!Seen[static_cast<std::size_t>(TQuantity::Time)])
        return "the columns map has no time column; a log needs one";
    return {};
}

TLayoutFound DetectLayout(const std::vector<std::string_view>& Lines, const std::vector<TColumn>* Given)
{
    TLayoutFound Found;
    if (Given != nullptr) {
        TLogLayout Layout;
        Layout.Columns = *Given;
        std::vector<int> Scores(Given->size(), 1);
        AssignColumns(Layout, Scores);
        // The separator of most lines, which are the data's, each line's
        // by the tables' one rule (SeparatorOf).
        std::size_t Tabs = 0, Semicolons = 0;
        for (const std::string_view Line : Lines) {
            Tabs += SeparatorOf(Line) == '\t';
            Semicolons += SeparatorOf(Line) == ';';
        }
        Layout.Separator = Tabs > 0 && Tabs * 2 >= Lines.size() ? '\t'
                         : Semicolons > 0 && Semicolons * 2 >= Lines.size() ? ';' : ',';
        const std::size_t First = FirstReadableLine(Layout, Lines);
        Layout.DecimalMark = DecimalMarkOf(Layout, Lines, First);
        OrderDates(Layout, Lines, First);
        Layout.FirstDataLine = First + 1;
        Layout.Description = DescribeLayout(Layout, true);
        Layout.Summary = "columns as given, " + SeparatorName(Layout.Separator);
        if (Layout.DecimalMark == ',')
            Layout.Summary += ", decimal ','";
        Found.Layout = std::move(Layout);
        return Found;
    }

    // An export that declares its head's length has its header last in it;
    // other lines are tried in order.
    const std::size_t Declared = DeclaredHeadLines(Lines);
    std::optional<TLogLayout> Best;
    std::size_t At = 0;
    if (Declared > 0 && Declared <= Lines.size()) {
        At = Declared - 1;
        Best = HeaderLayout(Lines[At]);
    }
    for (std::size_t I = 0; I < Lines.size() && !Best; ++I) {
        At = I;
        Best = HeaderLayout(Lines[I]);
    }
    if (!Best) {
        Found.Problem = UnnamedColumns(Lines);
        return Found;
    }
    TLogLayout& Layout = *Best;
    Layout.HeaderLine = At + 1;
    std::size_t First = FirstDataAfter(Layout, Lines, At);
    Layout.FirstDataLine = First + 1;
    Layout.DecimalMark = DecimalMarkOf(Layout, Lines, First);
    OrderDates(Layout, Lines, First);
    Layout.Description = DescribeLayout(Layout, false);
    Layout.Lacking = LackingForDischarge(Layout, Lines);
    Layout.Summary = "header, " + SeparatorName(Layout.Separator);
    if (Layout.DecimalMark == ',')
        Layout.Summary += ", decimal ','";
    Found.Layout = std::move(Best);
    return Found;
}

} // namespace Voltmere
