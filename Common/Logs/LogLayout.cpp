#include "Common/Logs/LogLayout.h"

#include "Common/Text/CellNumbers.h"
#include "Common/Text/Quantity.h"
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

struct TNamed {
    std::string_view Name;
    TQuantity Quantity;
    int Score; // a better claim on the quantity; 0 marks a column to leave alone
};

// Names after folding ("DChg. Cap." is "dchg cap"). A column whose name
// says it is a set point, a record number or a step's own time is left
// alone even where its unit would say otherwise.
constexpr TNamed Names[] = {
    {"total time", TQuantity::Time, 3},   {"test time", TQuantity::Time, 3},
    {"elapsed", TQuantity::Time, 3},      {"elapsed time", TQuantity::Time, 3},
    {"run time", TQuantity::Time, 3},     {"runtime", TQuantity::Time, 3},
    {"time seconds", TQuantity::Time, 3}, {"time", TQuantity::Time, 2},
    {"t", TQuantity::Time, 2},            {"seconds", TQuantity::Time, 2},
    {"sec", TQuantity::Time, 2},          {"date", TQuantity::Time, 1},
    {"datetime", TQuantity::Time, 1},     {"date time", TQuantity::Time, 1},
    {"timestamp", TQuantity::Time, 1},    {"realtime", TQuantity::Time, 1},
    {"real time", TQuantity::Time, 1},    {"absolute time", TQuantity::Time, 1},
    {"system time", TQuantity::Time, 1},  {"clock", TQuantity::Time, 1},
    {"time of day", TQuantity::Time, 1},  {"local time", TQuantity::Time, 1},
    {"time str", TQuantity::Time, 1},     {"step time", TQuantity::None, 0},
    {"voltage", TQuantity::Voltage, 2},   {"volt", TQuantity::Voltage, 2},
    {"volts", TQuantity::Voltage, 2},     {"u", TQuantity::Voltage, 2},
    {"v", TQuantity::Voltage, 2},         {"vbat", TQuantity::Voltage, 2},
    {"ubat", TQuantity::Voltage, 2},      {"battery voltage", TQuantity::Voltage, 2},
    {"cell voltage", TQuantity::Voltage, 2}, {"terminal voltage", TQuantity::Voltage, 2},
    {"current", TQuantity::Current, 2},   {"curr", TQuantity::Current, 2},
    {"i", TQuantity::Current, 2},         {"amps", TQuantity::Current, 2},
    {"amperes", TQuantity::Current, 2},   {"ampere", TQuantity::Current, 2},
    {"ibat", TQuantity::Current, 2},      {"battery current", TQuantity::Current, 2},
    {"load current", TQuantity::Current, 2},
    {"power", TQuantity::Power, 2},       {"p", TQuantity::Power, 2},
    {"watts", TQuantity::Power, 2},       {"load power", TQuantity::Power, 2},
    {"charge", TQuantity::Charge, 2},     {"capacity", TQuantity::Charge, 2},
    {"cap", TQuantity::Charge, 2},        {"ah", TQuantity::Charge, 2},
    {"amp hours", TQuantity::Charge, 2},  {"dchg cap", TQuantity::Charge, 3},
    {"dchg capacity", TQuantity::Charge, 3}, {"discharge capacity", TQuantity::Charge, 3},
    {"chg cap", TQuantity::None, 0},      {"chg capacity", TQuantity::None, 0},
    {"charge capacity", TQuantity::None, 0},
    {"energy", TQuantity::Energy, 2},     {"wh", TQuantity::Energy, 2},
    {"watt hours", TQuantity::Energy, 2}, {"dchg energy", TQuantity::Energy, 3},
    {"discharge energy", TQuantity::Energy, 3}, {"chg energy", TQuantity::None, 0},
    {"charge energy", TQuantity::None, 0},
    {"temp", TQuantity::Temperature, 2},  {"temperature", TQuantity::Temperature, 2},
    {"cell temp", TQuantity::Temperature, 2}, {"cell temperature", TQuantity::Temperature, 2},
    {"battery temperature", TQuantity::Temperature, 2}, {"temp1", TQuantity::Temperature, 2},
    {"temperature 1", TQuantity::Temperature, 2}, {"ntc", TQuantity::Temperature, 2},
    {"step type", TQuantity::Step, 2},    {"steptype", TQuantity::Step, 2},
    {"step name", TQuantity::Step, 2},    {"state", TQuantity::Step, 1},
    {"mode", TQuantity::Step, 1},         {"status", TQuantity::Step, 1},
    {"type", TQuantity::Step, 1},
    {"is on", TQuantity::None, 0},        {"record", TQuantity::None, 0},
    {"record id", TQuantity::None, 0},    {"index", TQuantity::None, 0},
    {"step id", TQuantity::None, 0},      {"step", TQuantity::None, 0},
    {"cycle", TQuantity::None, 0},        {"cycle id", TQuantity::None, 0},
};

// A name folded for matching: lower case, every run of other characters a
// single space, none at either end; bytes beyond ASCII kept.
std::string Folded(std::string_view Text)
{
    std::string Out;
    bool Space = false;
    for (const char C : Text) {
        const auto U = static_cast<unsigned char>(C);
        const char Lower = AsciiLower(C);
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

struct TClaim {
    TColumn Column;
    int Score = 0;
};

// What a header's name claims: its quantity, unit and how strongly.
TClaim ClaimOf(std::string_view Raw)
{
    TClaim Claim;
    Claim.Column.Name = std::string(Trimmed(Raw, CellSpaces));
    std::string_view Text = Claim.Column.Name;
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
    const TNamed* Named = nullptr;
    for (const TNamed& Each : Names)
        if (Each.Name == Name)
            Named = &Each;
    // "set current", "set_voltage": what the load was told, not what it did.
    const bool SetPoint = Name.starts_with("set ") || Name.starts_with("setpoint") || Name.starts_with("target ");
    if (SetPoint || (Named != nullptr && Named->Score == 0))
        return Claim;
    if (Unit != nullptr) {
        if (Unit->Quantity == TQuantity::Step)
            return Claim;
        Claim.Column.Quantity = Unit->Quantity;
        Claim.Column.Scale = Unit->Scale;
        Claim.Column.Unit = Unit->Shown;
        Claim.Score = Named != nullptr && Named->Quantity == Unit->Quantity ? Named->Score : 1;
        // A discharge's own counter outranks a capacity of no stated kind.
        if (Name.find("dchg") != std::string::npos || Name.find("discharge") != std::string::npos)
            Claim.Score = 3;
        return Claim;
    }
    if (Named == nullptr)
        return Claim;
    Claim.Column.Quantity = Named->Quantity;
    Claim.Score = Named->Score;
    switch (Named->Quantity) {
    case TQuantity::Time: Claim.Column.Unit = "s"; break;
    case TQuantity::Voltage: Claim.Column.Unit = "V"; break;
    case TQuantity::Current: Claim.Column.Unit = "A"; break;
    case TQuantity::Power: Claim.Column.Unit = "W"; break;
    case TQuantity::Charge: Claim.Column.Unit = "Ah"; break;
    case TQuantity::Energy: Claim.Column.Unit = "Wh"; break;
    case TQuantity::Temperature: Claim.Column.Unit = "°C"; break;
    case TQuantity::Step: Claim.Column.Unit = "text"; break;
    default: break;
    }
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
}

bool Usable(const TLogLayout& Layout)
{
    return Layout.HasColumn(TQuantity::Time)
        && (Layout.HasColumn(TQuantity::Voltage) || Layout.HasColumn(TQuantity::Current)
            || Layout.HasColumn(TQuantity::Power));
}

// Line as a header split at Separator, or nothing.
std::optional<TLogLayout> HeaderLayout(std::string_view Line, char Separator, int& Recognised)
{
    if (Line.find(Separator) == std::string_view::npos || !HasLetter(Line))
        return std::nullopt;
    std::vector<std::string_view> Fields;
    std::vector<std::string> Store;
    SplitFields(Line, Separator, Fields, Store);
    if (Fields.size() > MaxColumns)
        return std::nullopt;
    TLogLayout Layout;
    Layout.Separator = Separator;
    std::vector<int> Scores;
    Recognised = 0;
    for (const std::string_view Field : Fields) {
        TClaim Claim = ClaimOf(Field);
        Recognised += Claim.Column.Quantity != TQuantity::None;
        Layout.Columns.push_back(std::move(Claim.Column));
        Scores.push_back(Claim.Score);
    }
    AssignColumns(Layout, Scores);
    if (!Usable(Layout))
        return std::nullopt;
    return Layout;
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

bool DayFirstOf(const TLogLayout& Layout, const std::vector<std::string_view>& Lines, std::size_t From)
{
    const int TimeColumn = Layout.ColumnOf(TQuantity::Time);
    if (TimeColumn < 0)
        return false;
    std::vector<std::string_view> Fields;
    std::vector<std::string> Store;
    for (std::size_t I = From; I < Lines.size(); ++I) {
        SplitFields(Lines[I], Layout.Separator, Fields, Store);
        if (static_cast<std::size_t>(TimeColumn) < Fields.size())
            if (const int Order = SlashedDateOrder(Fields[static_cast<std::size_t>(TimeColumn)]); Order != 0)
                return Order > 0;
    }
    return false;
}

} // namespace

std::string DescribeLayout(const TLogLayout& Layout, bool Given)
{
    std::string Text = Given ? std::string("the columns as given")
                             : "the header on line " + std::to_string(Layout.HeaderLine);
    Text += ", separated by " + SeparatorName(Layout.Separator);
    if (Layout.DecimalMark == ',')
        Text += " with decimal commas";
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
    SplitFields(Line, Separator, Fields, Store);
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

} // namespace

std::string_view QuantityName(TQuantity Quantity)
{
    static constexpr std::string_view Texts[] = {"skip",   "time",   "voltage",     "current", "power",
                                                 "charge", "energy", "temperature", "step"};
    return Texts[static_cast<std::size_t>(Quantity)];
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
                     + "; the quantities are time, voltage, current, power, charge, energy, temperature and step";
            Column.Quantity = static_cast<TQuantity>(Q);
            Column.Name = std::string(QuantityName(Column.Quantity));
            if (Seen[Q])
                return "the columns map names " + Column.Name + " twice";
            Seen[Q] = true;
            const std::string_view UnitText = Equals == std::string_view::npos ? std::string_view()
                                                                                : Entry.substr(Equals + 1);
            if (Column.Quantity == TQuantity::Step) {
                Column.Unit = "text";
            } else if (UnitText.empty()) {
                return "the columns map gives " + Column.Name + " no unit; write it as " + Column.Name + "=UNIT";
            } else {
                const TUnit* Unit = UnitOf(UnitText);
                if (Unit == nullptr || Unit->Quantity != Column.Quantity)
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
        Layout.DayFirst = DayFirstOf(Layout, Lines, First);
        Layout.FirstDataLine = First + 1;
        Layout.Description = DescribeLayout(Layout, true);
        Layout.Summary = "columns as given, " + SeparatorName(Layout.Separator);
        if (Layout.DecimalMark == ',')
            Layout.Summary += ", decimal ','";
        Found.Layout = std::move(Layout);
        return Found;
    }

    for (std::size_t I = 0; I < Lines.size(); ++I) {
        std::optional<TLogLayout> Best;
        int BestRecognised = 0;
        for (const char Separator : {'\t', ';', ','}) {
            int Recognised = 0;
            std::optional<TLogLayout> Layout = HeaderLayout(Lines[I], Separator, Recognised);
            if (Layout && Recognised > BestRecognised) {
                Best = std::move(Layout);
                BestRecognised = Recognised;
            }
        }
        if (!Best)
            continue;
        TLogLayout& Layout = *Best;
        Layout.HeaderLine = I + 1;
        std::size_t First = I + 1;
        if (First < Lines.size() && IsUnitLine(Lines[First], Layout.Separator, Layout.Columns))
            ++First;
        Layout.FirstDataLine = First + 1;
        Layout.DecimalMark = DecimalMarkOf(Layout, Lines, First);
        Layout.DayFirst = DayFirstOf(Layout, Lines, First);
        Layout.Description = DescribeLayout(Layout, false);
        Layout.Summary = "header, " + SeparatorName(Layout.Separator);
        if (Layout.DecimalMark == ',')
            Layout.Summary += ", decimal ','";
        Found.Layout = std::move(Best);
        return Found;
    }
    Found.Problem = "no line names the columns (a time, and a voltage, a current or a power); say what they are "
                    "with a columns map such as time=s,current=A,voltage=V,charge=Ah";
    return Found;
}

} // namespace Voltmere
