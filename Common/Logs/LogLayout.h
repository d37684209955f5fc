#pragma once
// How a logger's file is laid out: the separator, the decimal mark, the
// line of its header, and which column holds which quantity in which unit.
// Found from the file's first lines alone (DetectLayout), so a reader can
// stream the rest; or given by the user as a map of the columns in order
// ("time=s,current=A,voltage=V,charge=Ah"), for a file whose header does not
// say, or which has none.
//
// A header is recognised by its names and units: "voltage", "Current(mA)",
// "DChg. Cap.(Ah)", "cap_wh", "time_seconds", "Total Time", "temp",
// "Step Type", ... The unit in a name decides the quantity where the name
// alone does not ("Foo(V)" is a voltage); a column the reader has no use for
// (a set point, a record number) is left alone. Lines before the header
// (a preamble of key,value lines) are skipped.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Its lines are cut into cells by the tables' one rule (SplitFields).
#include "Common/Text/Cells.h"

namespace Voltmere {

// Step is what a step column says the row is (a charge, a discharge, a
// rest); StepNumber the cycler's count or index of its steps. Charger and
// Load are currents beside the battery's own, as a monitor of a system logs
// them: what a charger or the panels deliver, and what the loads draw.
enum class TQuantity : unsigned char {
    None, Time, Voltage, Current, Power, Charge, Energy, Temperature, Step, StepNumber, Charger, Load
};
inline constexpr std::size_t QuantityCount = 12;

// The quantity whose units a quantity's cells are in: a charger's and the
// loads' currents are currents.
TQuantity UnitQuantity(TQuantity Quantity);

// How a step column's cells say the step: in words or letters ("CC DChg",
// "D", "DCH", StepOf), or as an electrochemist's 1 for an oxidation (a
// cell's charge) and 0 for a reduction (its discharge).
enum class TStepCodes : unsigned char { Words, OxRed };

// "time", "voltage", ..., "stepnumber": the names --columns takes.
std::string_view QuantityName(TQuantity Quantity);

struct TColumn {
    TQuantity Quantity = TQuantity::None;
    double Scale = 1;      // what a number in it is multiplied by: to s, V, A, W, Ah, Wh
    std::string Unit;      // as shown: "s", "mA", "hh:mm:ss", "°C"
    std::string Name;      // as the header wrote it, or the quantity's name
    TStepCodes Codes = TStepCodes::Words; // of a step column
    // A current column whose name says what is drawn from the battery is
    // positive ("discharge current", or the loads' current standing for it).
    bool DrawnPositive = false;
};

struct TLogLayout {
    char Separator = ',';
    char DecimalMark = '.';
    bool DayFirst = false;        // slashed dates read day first
    bool DatesSlashed = false;    // the head's dates are slashed, so an order was chosen
    bool OrderShown = false;      // and a date in the head showed which
    std::size_t HeaderLine = 0;   // the header's line, from 1; 0 when there is none
    std::size_t FirstDataLine = 0; // the line data may start on
    std::vector<TColumn> Columns; // by position
    // The column of each quantity, or -1.
    std::array<int, QuantityCount> Where = [] {
        std::array<int, QuantityCount> None{};
        None.fill(-1);
        return None;
    }();

    int ColumnOf(TQuantity Quantity) const { return Where[static_cast<std::size_t>(Quantity)]; }
    bool HasColumn(TQuantity Quantity) const { return ColumnOf(Quantity) >= 0; }
    // "header on line 3, ';' with decimal commas: time 'Total Time' (d hh:mm:ss), current 'Current(mA)' (mA), ..."
    std::string Description;
    // A short name for a table: "header, ','", "--columns, tab".
    std::string Summary;
    // What a header lacks for a discharge, which needs a voltage and a
    // current or a power (a load profile needs only a load): "the header on
    // line 1 names the time 'Zeit' and the current 'Strom [A]' but no
    // voltage; say which column is the voltage with the columns map
    // time=s,voltage=V,current=A". Empty when it lacks neither, or given.
    std::string Lacking;
};

// The user's map of the columns, in order: entries QUANTITY=UNIT, or "skip"
// ("-") for a column to leave alone. A problem, or empty.
//   time=s|min|h|ms|hh:mm:ss|d hh:mm:ss|datetime  voltage=V|mV  current=A|mA
//   power=W|mW|kW  charge=Ah|mAh  energy=Wh|mWh|kWh  temperature=C  step=text
//   stepnumber (a cycler's count of its steps, no unit)
std::string ReadColumnsMap(std::string_view Text, std::vector<TColumn>& Columns);

// The layout of a file from its first lines (without their line breaks; a
// byte order mark and CRs already dropped). With Given (a user's map) only
// the separator, the decimal mark and the first data line are found. Either
// Layout is set, or Problem says why the file cannot be read:
// "no line names the columns (a time and a voltage or a current) ...".
struct TLayoutFound {
    std::optional<TLogLayout> Layout;
    std::string Problem;
};
TLayoutFound DetectLayout(const std::vector<std::string_view>& HeadLines, const std::vector<TColumn>* Given);

// The layout's Description: by the header's names, or (Given) by the columns' places.
std::string DescribeLayout(const TLogLayout& Layout, bool Given);

} // namespace Voltmere
