#include "Common/Pages/FieldHelp.h"

#include "Common/Law/Law.h"
#include "Common/Profiles/BankValues.h"

#include <array>
#include <variant>

namespace Voltmere {

std::string FieldTip(std::string_view Purpose, std::initializer_list<TQuantityKind> Kinds)
{
    return FieldTip(Purpose, std::span<const TQuantityKind>(Kinds.begin(), Kinds.size()));
}

std::string FieldTip(std::string_view Purpose, std::span<const TQuantityKind> Kinds)
{
    std::string Units, Ranges;
    for (const TQuantityKind Kind : Kinds) {
        const std::string_view Unit = RangeOf(Kind).Unit;
        if (!Unit.empty())
            Units += (Units.empty() ? "" : " or ") + std::string(Unit);
        Ranges += (Ranges.empty() ? "" : "; ") + RangeText(Kind);
    }
    // The exponent is a pure number: its line gives the range alone.
    return std::string(Purpose) + "\n" + (Units.empty() ? "No unit: " : "In " + Units + ": ") + Ranges + ".";
}

std::string FieldTip(std::string_view Purpose, const TValueRange& Range)
{
    return std::string(Purpose) + "\nIn " + Range.Unit + ": " + RangeText(Range) + ".";
}

std::string FieldTip(std::string_view Purpose, std::string_view Form)
{
    return std::string(Purpose) + "\n" + std::string(Form);
}

namespace {

// The kinds a field reads, one or two, held in the table itself.
struct TKinds {
    std::array<TQuantityKind, 2> Kinds;
    std::size_t Count;
    TKinds(TQuantityKind Kind) : Kinds{Kind, Kind}, Count(1) {}
    TKinds(TQuantityKind First, TQuantityKind Second) : Kinds{First, Second}, Count(2) {}
};

struct TFieldHelp {
    std::string_view Field;
    std::string_view Purpose;
    // The kinds the field reads, a range of its own, or the form of a text.
    std::variant<TKinds, const TValueRange*, std::string_view> What;
};

const TFieldHelp Fields[] = {
    // The tests page.
    {"EditI1", "Current of the first constant-current test.", TKinds{TQuantityKind::Amperes}},
    {"EditT1", "Hours the first test lasted, to its end voltage.", TKinds{TQuantityKind::Hours}},
    {"EditI2", "Current of the second test.", TKinds{TQuantityKind::Amperes}},
    {"EditT2", "Hours the second test lasted.", TKinds{TQuantityKind::Hours}},
    {"EditRC", "Reserve capacity: the minutes a full battery delivers 25 A before 10.5 V at 25 °C.",
     &ReserveMinutesRange},
    {"EditC20", "Capacity at the 20-hour rate.", TKinds{TQuantityKind::AmpereHours}},
    // The datasheet's columns.
    {"DatasheetHours", "Hours of a rating: the time the battery delivered it in (20 for a C20).",
     TKinds{TQuantityKind::Hours}},
    {"DatasheetCapacity", "Capacity of that rating.", TKinds{TQuantityKind::AmpereHours}},
    // The load and day pages.
    {"EditN", "Peukert's exponent: from another page, or a maker's figure typed in.",
     TKinds{TQuantityKind::Exponent}},
    {"EditHours", "Hours of one rating the law passes through (20 for a C20).", TKinds{TQuantityKind::Hours}},
    {"EditCapacity", "Capacity of that rating.", TKinds{TQuantityKind::AmpereHours}},
    {"EditLoad", "The constant load: amperes, or watts at the nominal voltage (20 A, 600 W).",
     TKinds{TQuantityKind::Amperes, TQuantityKind::Watts}},
    {"EditVolts", "The battery's nominal voltage, which turns watts into amperes.", TKinds{TQuantityKind::Volts}},
    {"EditDepth", "Depth of discharge the runtime runs to; empty: 100 %, the battery emptied.", &DepthRange},
    {"EditDays", "Days the bank must last to that depth: the C20 it needs.", &DaysRange},
    {"EditBatteryC20", "C20 of one battery you would buy: how many of them in parallel.", &BatteryC20Range},
    {"EditBatteryVolts", "One battery's voltage, for a bank of them in series; empty: the nominal voltage.",
     TKinds{TQuantityKind::Volts}},
    {"EditStart", "Where the day starts, the battery full; empty: 00:00 for a typed audit, the log's first sample.",
     std::string_view("A time of day, hh:mm, from 00:00 to 23:59.")},
    {"EditTemperature", "The battery's temperature; below the reference its capacity falls.", &TemperatureRange},
    {"EditCoefficient", "Capacity lost for each degree below the reference; empty: 0.5 %/°C.", &CoefficientRange},
    {"EditReference", "Temperature the capacity is rated at; empty: 20 °C.", &ReferenceRange},
    {"EditTable", "The battery's capacity against temperature, as its datasheet gives it; used instead of the "
                  "coefficient.",
     std::string_view("In °C and % of the rated capacity, as 25:100, 0:85, -15:65.")},
    {"EditBand", "The band of temperatures a monitor's one coefficient is fitted to the table over.",
     std::string_view("In °C, as 0..25.")},
    // The logs page.
    {"EditEndVoltage", "Voltage under load every log is cut at; with Automatic, the highest of the logs' own.",
     TKinds{TQuantityKind::Volts}},
    {"EditColumns", "The columns of files whose header does not name them, in order.",
     std::string_view("As time=s,current=A,voltage=V,charge=Ah: units s, min, h, hh:mm:ss, V, mV, A, mA, W, "
                      "Ah, mAh, Wh, C; skip for a column to leave alone.")},
};

} // namespace

std::string WorkbenchFieldTip(std::string_view Field)
{
    for (const TFieldHelp& Help : Fields) {
        if (Help.Field != Field)
            continue;
        if (const auto* Kinds = std::get_if<TKinds>(&Help.What))
            return FieldTip(Help.Purpose, std::span<const TQuantityKind>(Kinds->Kinds.data(), Kinds->Count));
        if (const auto* Range = std::get_if<const TValueRange*>(&Help.What))
            return FieldTip(Help.Purpose, **Range);
        return FieldTip(Help.Purpose, std::get<std::string_view>(Help.What));
    }
    return {};
}

std::string_view GuidePageOf(int Index)
{
    constexpr std::array<std::string_view, 6> Pages = {"two-ratings.md", "tests.md", "datasheet.md",
                                                       "load.md",        "logs.md",  "day.md"};
    return Index >= 0 && Index < static_cast<int>(Pages.size()) ? Pages[static_cast<std::size_t>(Index)]
                                                                 : std::string_view("index.md");
}

} // namespace Voltmere
