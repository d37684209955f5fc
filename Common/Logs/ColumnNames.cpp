#include "Common/Logs/ColumnNames.h"

namespace Voltmere {

namespace {

using Q = TQuantity;

// A family's names stay together, so that a new export is read by adding
// its rows and a wrong claim is found by its family. Where two families
// share a name the first row stands.
constexpr TColumnName Names[] = {
    // Common English names, as loggers, USB meters and electronic loads write them.
    {"total time", Q::Time, 3},          {"test time", Q::Time, 3},
    {"elapsed", Q::Time, 3},             {"elapsed time", Q::Time, 3},
    {"run time", Q::Time, 3},            {"runtime", Q::Time, 3},
    {"time seconds", Q::Time, 3},        {"time", Q::Time, 2},
    {"t", Q::Time, 2},                   {"seconds", Q::Time, 2},
    {"sec", Q::Time, 2},                 {"date", Q::Time, 1},
    {"datetime", Q::Time, 1},            {"date time", Q::Time, 1},
    {"date and time", Q::Time, 1},       {"timestamp", Q::Time, 1},
    {"realtime", Q::Time, 1},            {"real time", Q::Time, 1},
    {"absolute time", Q::Time, 1},       {"system time", Q::Time, 1},
    {"clock", Q::Time, 1},               {"time of day", Q::Time, 1},
    {"local time", Q::Time, 1},          {"time str", Q::Time, 1},
    {"step time", Q::Time, 0},
    {"voltage", Q::Voltage, 2},          {"volt", Q::Voltage, 2},
    {"volts", Q::Voltage, 2},            {"u", Q::Voltage, 2},
    {"v", Q::Voltage, 2},                {"vbat", Q::Voltage, 2},
    {"ubat", Q::Voltage, 2},             {"battery voltage", Q::Voltage, 2},
    {"cell voltage", Q::Voltage, 2},     {"terminal voltage", Q::Voltage, 2},
    {"potential", Q::Voltage, 2},
    {"current", Q::Current, 2},          {"curr", Q::Current, 2},
    {"i", Q::Current, 2},                {"amps", Q::Current, 2},
    {"amperes", Q::Current, 2},          {"ampere", Q::Current, 2},
    {"ibat", Q::Current, 2},             {"battery current", Q::Current, 2},
    {"discharge current", Q::Current, 2, {}, TStepCodes::Words, true},
    {"discharging current", Q::Current, 2, {}, TStepCodes::Words, true},
    {"dchg current", Q::Current, 2, {}, TStepCodes::Words, true},
    // A system's monitor beside the battery's current: what a charger or the
    // panels deliver, and what the loads draw. A file with the loads' current
    // and no battery current has the loads' as its current, drawn positive.
    {"charger current", Q::Charger, 2},  {"charger", Q::Charger, 2},
    {"solar current", Q::Charger, 2},    {"pv current", Q::Charger, 2},
    {"panel current", Q::Charger, 2},    {"panels current", Q::Charger, 2},
    {"mppt current", Q::Charger, 2},     {"solar charger current", Q::Charger, 2},
    {"load current", Q::Load, 2},        {"loads current", Q::Load, 2},
    {"dc load current", Q::Load, 2},     {"consumer current", Q::Load, 2},
    {"consumers current", Q::Load, 2},
    {"power", Q::Power, 2},              {"p", Q::Power, 2},
    {"watts", Q::Power, 2},              {"watt", Q::Power, 2},
    {"load power", Q::Power, 2},
    {"charge", Q::Charge, 2},            {"capacity", Q::Charge, 2},
    {"cap", Q::Charge, 2},               {"ah", Q::Charge, 2},
    {"amp hours", Q::Charge, 2},         {"dchg cap", Q::Charge, 3},
    {"dchg capacity", Q::Charge, 3},     {"discharge capacity", Q::Charge, 3},
    {"chg cap", Q::None, 0},             {"chg capacity", Q::None, 0},
    {"charge capacity", Q::None, 0},
    {"energy", Q::Energy, 2},            {"wh", Q::Energy, 2},
    {"watt hours", Q::Energy, 2},        {"dchg energy", Q::Energy, 3},
    {"discharge energy", Q::Energy, 3},  {"chg energy", Q::None, 0},
    {"charge energy", Q::None, 0},
    {"temp", Q::Temperature, 2},         {"temperature", Q::Temperature, 2},
    {"cell temp", Q::Temperature, 2},    {"cell temperature", Q::Temperature, 2},
    {"battery temperature", Q::Temperature, 2}, {"temp1", Q::Temperature, 2},
    {"temp 1", Q::Temperature, 2},       {"temperature 1", Q::Temperature, 2},
    {"t1", Q::Temperature, 2},           {"ntc", Q::Temperature, 2},
    {"ambient temperature", Q::Temperature, 1},
    {"circuit temperature", Q::None, 0},
    {"step type", Q::Step, 2},           {"steptype", Q::Step, 2},
    {"step name", Q::Step, 2},           {"state", Q::Step, 1},
    {"mode", Q::Step, 1},                {"status", Q::Step, 1},
    {"type", Q::Step, 1},
    {"step", Q::StepNumber, 2},          {"step id", Q::StepNumber, 2},
    {"step index", Q::StepNumber, 2},    {"step number", Q::StepNumber, 2},
    {"step no", Q::StepNumber, 2},
    {"is on", Q::None, 0},               {"record", Q::None, 0},
    {"record id", Q::None, 0},           {"record index", Q::None, 0},
    {"index", Q::None, 0},               {"data point", Q::None, 0},
    {"cycle", Q::None, 0},               {"cycle id", Q::None, 0},
    {"cycle index", Q::None, 0},         {"cycle number", Q::None, 0},
    {"step position", Q::None, 0},

    // The Battery Data Format: its machine names (the unit a last word or
    // two) and its labels ("Test Time / s", "Step Count / 1").
    {"test time second", Q::Time, 3, "s"},
    {"unix time second", Q::Time, 1, "s"},  {"unix time", Q::Time, 1},
    {"voltage volt", Q::Voltage, 3, "v"},   {"current ampere", Q::Current, 3, "a"},
    {"power watt", Q::Power, 3, "w"},
    {"step count", Q::StepNumber, 3},
    {"cycle count", Q::None, 0},
    {"discharging capacity ampere hour", Q::Charge, 3, "ah"},
    {"discharge capacity ampere hour", Q::Charge, 3, "ah"},
    {"charging capacity ampere hour", Q::None, 0},
    {"charge capacity ampere hour", Q::None, 0},
    {"step capacity ampere hour", Q::Charge, 1, "ah"},
    {"net capacity ampere hour", Q::Charge, 1, "ah"},
    {"cumulative capacity ampere hour", Q::Charge, 1, "ah"},
    {"discharging energy watt hour", Q::Energy, 3, "wh"},
    {"discharge energy watt hour", Q::Energy, 3, "wh"},
    {"charging energy watt hour", Q::None, 0},
    {"charge energy watt hour", Q::None, 0},
    {"step energy watt hour", Q::Energy, 1, "wh"},
    {"net energy watt hour", Q::Energy, 1, "wh"},
    {"cumulative energy watt hour", Q::Energy, 1, "wh"},
    {"temperature cell celsius", Q::Temperature, 3, "c"},
    {"temperature t1 celsius", Q::Temperature, 2, "c"},
    {"temperature ambient celsius", Q::Temperature, 1, "c"},
    {"ambient temperature celsius", Q::Temperature, 1, "c"},
    {"temperature t1", Q::Temperature, 2},
    {"discharging capacity", Q::Charge, 3}, {"charging capacity", Q::None, 0},
    {"step capacity", Q::Charge, 1},        {"net capacity", Q::Charge, 1},
    {"cumulative capacity", Q::Charge, 1},
    {"discharging energy", Q::Energy, 3},   {"charging energy", Q::None, 0},
    {"step energy", Q::Energy, 1},          {"net energy", Q::Energy, 1},
    {"cumulative energy", Q::Energy, 1},

    // Cyclers' record exports: "Test_Time(s)", "Step_Index", "Cycle_Index",
    // "Charge_Capacity(Ah)", "Discharge_Capacity(Ah)", "Aux_Temperature_1(C)".
    {"aux temperature 1", Q::Temperature, 2},
    // "Rec#", "Cyc#", "Step", "Test (Sec)", "Step (Sec)", "Amp-hr", "Watt-hr",
    // "Amps", "Volts", "State" (C, D, R, the current a magnitude), "ES", "DPt Time".
    {"rec", Q::None, 0},                    {"cyc", Q::None, 0},
    {"es", Q::None, 0},
    {"amp hr", Q::Charge, 2, "ah"},         {"watt hr", Q::Energy, 2, "wh"},
    {"dpt time", Q::Time, 1},
    // "Step Type" (CC DChg, CCCV Chg, Rest), "Total Time", "Chg. Cap.(mAh)",
    // "DChg. Cap.(mAh)", "Spec. Cap.(mAh/g)", "T1(°C)".
    {"spec cap", Q::None, 0},               {"spec capacity", Q::None, 0},
    // "Step", "Status" (CHA, DCH, PAU), "Prog Time", "Step Time", "AhAccu",
    // "AhCha", "AhDch", "AhStep", "WhAccu", ..., "Watt".
    {"prog time", Q::Time, 3},              {"procedure", Q::None, 0},
    {"cycle level", Q::None, 0},
    {"ahaccu", Q::Charge, 1, "ah"},         {"ahdch", Q::Charge, 3, "ah"},
    {"ahcha", Q::None, 0},                  {"ahstep", Q::Charge, 1, "ah"},
    {"whaccu", Q::Energy, 1, "wh"},         {"whdch", Q::Energy, 3, "wh"},
    {"whcha", Q::None, 0},                  {"whstep", Q::Energy, 1, "wh"},
    // Lines of "~" before and on the header: "~Time[h]", "DataSet", "t-Step[h]",
    // "Line" (the program's line), "Command", "U[V]", "I[A]", "Ah[Ah]", "Cyc-Count".
    {"dataset", Q::None, 0},                {"t step", Q::Time, 0},
    {"t set", Q::None, 0},                  {"line", Q::StepNumber, 1},
    {"command", Q::Step, 2},                {"cyc count", Q::None, 0},
    {"ah cyc charge 0", Q::None, 0},        {"ah cyc discharge 0", Q::None, 0},
    {"ah step", Q::None, 0},
    // Electrochemistry exports: "mode", "ox/red" (1 oxidation: a cell's
    // charge; 0 reduction: its discharge), "Ns", "time/s", "control/V/mA",
    // "Ewe/V", "Ecell/V", "I/mA", "<I>/mA", "Q discharge/mA.h", "P/W".
    {"ox red", Q::Step, 3, {}, TStepCodes::OxRed},
    {"ns", Q::StepNumber, 2},               {"ns changes", Q::None, 0},
    {"error", Q::None, 0},                  {"control changes", Q::None, 0},
    {"counter inc", Q::None, 0},            {"control", Q::None, 0},
    {"control v", Q::None, 0},              {"control v ma", Q::None, 0},
    {"ewe", Q::Voltage, 2},                 {"ecell", Q::Voltage, 3},
    {"ece", Q::None, 0},                    {"ewe ece", Q::None, 0},
    {"i range", Q::None, 0},                {"dq", Q::None, 0},
    {"q charge discharge", Q::Charge, 1},   {"q discharge", Q::Charge, 3},
    {"q charge", Q::None, 0},               {"half cycle", Q::None, 0},
    {"energy charge", Q::None, 0},          {"energy discharge", Q::Energy, 3},
    {"capacitance charge", Q::None, 0},     {"capacitance discharge", Q::None, 0},

    // German.
    {"zeit", Q::Time, 2},                   {"gesamtzeit", Q::Time, 3},
    {"prüfzeit", Q::Time, 3},               {"testzeit", Q::Time, 3},
    {"messzeit", Q::Time, 2},               {"schrittzeit", Q::Time, 0},
    {"datum", Q::Time, 1},                  {"uhrzeit", Q::Time, 1},
    {"datum uhrzeit", Q::Time, 1},          {"zeitstempel", Q::Time, 1},
    {"spannung", Q::Voltage, 2},            {"batteriespannung", Q::Voltage, 2},
    {"strom", Q::Current, 2},               {"leistung", Q::Power, 2},
    {"entladestrom", Q::Current, 2, {}, TStepCodes::Words, true},
    {"ladestrom", Q::Charger, 2},           {"solarstrom", Q::Charger, 2},
    {"laststrom", Q::Load, 2},              {"verbraucherstrom", Q::Load, 2},
    {"kapazität", Q::Charge, 2},            {"entladekapazität", Q::Charge, 3},
    {"ladekapazität", Q::None, 0},          {"energie", Q::Energy, 2},
    {"entladeenergie", Q::Energy, 3},       {"ladeenergie", Q::None, 0},
    {"temperatur", Q::Temperature, 2},      {"schritt", Q::StepNumber, 2},
    {"schrittnummer", Q::StepNumber, 2},    {"schritttyp", Q::Step, 2},
    {"zustand", Q::Step, 1},                {"modus", Q::Step, 1},
    {"zyklus", Q::None, 0},
    // French.
    {"temps", Q::Time, 2},                  {"temps total", Q::Time, 3},
    {"heure", Q::Time, 1},                  {"date heure", Q::Time, 1},
    {"horodatage", Q::Time, 1},             {"tension", Q::Voltage, 2},
    {"courant", Q::Current, 2},             {"intensité", Q::Current, 2},
    {"puissance", Q::Power, 2},             {"capacité", Q::Charge, 2},
    {"capacité de décharge", Q::Charge, 3}, {"capacité de charge", Q::None, 0},
    {"énergie", Q::Energy, 2},              {"température", Q::Temperature, 2},
    {"étape", Q::StepNumber, 2},            {"état", Q::Step, 1},
    // Spanish.
    {"tiempo", Q::Time, 2},                 {"tiempo total", Q::Time, 3},
    {"fecha", Q::Time, 1},                  {"hora", Q::Time, 1},
    {"fecha hora", Q::Time, 1},             {"marca de tiempo", Q::Time, 1},
    {"tensión", Q::Voltage, 2},             {"voltaje", Q::Voltage, 2},
    {"corriente", Q::Current, 2},           {"potencia", Q::Power, 2},
    {"capacidad", Q::Charge, 2},            {"capacidad de descarga", Q::Charge, 3},
    {"capacidad de carga", Q::None, 0},     {"energía", Q::Energy, 2},
    {"temperatura", Q::Temperature, 2},     {"paso", Q::StepNumber, 2},
    {"estado", Q::Step, 1},                 {"ciclo", Q::None, 0},
    // Dutch.
    {"tijd", Q::Time, 2},                   {"totale tijd", Q::Time, 3},
    {"tijdstempel", Q::Time, 1},            {"spanning", Q::Voltage, 2},
    {"stroom", Q::Current, 2},              {"vermogen", Q::Power, 2},
    {"capaciteit", Q::Charge, 2},           {"ontlaadcapaciteit", Q::Charge, 3},
    {"laadcapaciteit", Q::None, 0},         {"temperatuur", Q::Temperature, 2},
    {"stap", Q::StepNumber, 2},             {"toestand", Q::Step, 1},
    {"cyclus", Q::None, 0},
};

} // namespace

std::span<const TColumnName> ColumnNames()
{
    return Names;
}

const TColumnName* FindColumnName(std::string_view Folded)
{
    for (const TColumnName& Each : Names)
        if (Each.Name == Folded)
            return &Each;
    return nullptr;
}

} // namespace Voltmere
