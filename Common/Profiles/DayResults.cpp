#include "Common/Profiles/DayResults.h"

#include "Common/Law/Report.h"
#include "Common/Profiles/BankValues.h"
#include "Common/Tables/PastedTable.h"
#include "Common/Text/Quantity.h"
#include "Platform/Characters.h"

#include <cstdint>

namespace Voltmere {

namespace {

// A field with a range, empty for its default.
TFieldReading ReadRanged(std::string_view Name, std::string_view Text, const TValueRange& Range)
{
    return ReadFieldInRange(Name, Text, Range);
}

} // namespace

TDayReading ReadDayTexts(const TDayTexts& T)
{
    TDayReading R;
    R.N = ReadField("n", T.N, TQuantityKind::Exponent);
    R.Hours = ReadField("H", T.Hours, TQuantityKind::Hours);
    R.Capacity = ReadField("C", T.Capacity, TQuantityKind::AmpereHours);
    R.Volts = ReadField("the nominal voltage", T.Volts, TQuantityKind::Volts);
    R.Depth = ReadRanged("the depth of discharge", T.Depth, DepthRange);
    R.Days = ReadRanged("the days", T.Days, DaysRange);
    R.BatteryC20 = ReadRanged("the battery's C20", T.BatteryC20, BatteryC20Range);
    R.Temperature = ReadRanged("the temperature", T.Temperature, TemperatureRange);
    R.Coefficient = ReadRanged("the coefficient", T.Coefficient, CoefficientRange);
    R.Reference = ReadRanged("the reference", T.Reference, ReferenceRange);
    R.BatteryVolts = ReadField("the battery's voltage", T.BatteryVolts, TQuantityKind::Volts);
    R.InverterEfficiency = ReadRanged("the inverter's efficiency", T.InverterEfficiency, InverterEfficiencyRange);
    if (R.BatteryVolts.Value && R.BatteryVolts.Problem.empty()) {
        if (!R.Volts.Value)
            R.BatteryVolts.Problem = "a battery's voltage needs the bank's nominal voltage, which the batteries make "
                                     "in series";
        else
            R.BatteryVolts.Problem = SeriesOf(*R.Volts.Value, *R.BatteryVolts.Value).Problem;
    }
    for (const TFieldReading* F : {&R.N, &R.Hours, &R.Capacity, &R.Volts, &R.Depth, &R.Days, &R.BatteryC20,
                                   &R.Temperature, &R.Coefficient, &R.Reference, &R.BatteryVolts,
                                   &R.InverterEfficiency})
        if (R.Status.empty() && !F->Problem.empty())
            R.Status = F->Problem;
    R.Table = ReadTemperatureTable("the temperature table", T.TemperatureTable);
    if (R.Status.empty())
        R.Status = R.Table.Problem;
    R.DischargeProblem = ReadDischargeSign("the direction", T.Discharge, R.Discharge);
    R.StartProblem = ReadDayStart("the start", T.Start, R.Start);
    R.AuditSettings.DayStartHours = R.Start.value_or(0) / 3600;
    for (const std::string* Problem : {&R.DischargeProblem, &R.StartProblem})
        if (R.Status.empty() && !Problem->empty())
            R.Status = CapitalSentence(*Problem);
    if (!R.Status.empty())
        return R;
    if (!R.N.Value || !R.Hours.Value || !R.Capacity.Value) {
        R.Status = "Type the law: n, and a rating of H hours giving C Ah.";
        return R;
    }
    TBank Bank;
    Bank.Law = LawFromExponent(*R.N.Value, TRating{*R.Hours.Value, *R.Capacity.Value});
    Bank.Volts = R.Volts.Value.value_or(0);
    Bank.DepthPercent = R.Depth.Value.value_or(100);
    if (R.Temperature.Value) {
        TTemperature Temperature;
        Temperature.Celsius = *R.Temperature.Value;
        Temperature.PercentPerDegree = R.Coefficient.Value.value_or(Temperature.PercentPerDegree);
        Temperature.ReferenceCelsius = R.Reference.Value.value_or(Temperature.ReferenceCelsius);
        Temperature.Table = R.Table.Points;
        if (std::string Problem = TemperatureProblem(Temperature); !Problem.empty()) {
            R.Coefficient.Problem = Problem;
            R.Status = Problem;
            return R;
        }
        Bank.Temperature = Temperature;
    }
    R.Ask.Days = R.Days.Value;
    if (R.Days.Value) {
        R.Ask.UnitC20 = R.BatteryC20.Value;
        R.Ask.UnitVolts = R.BatteryVolts.Value;
    }
    R.AuditSettings.InverterPercent = static_cast<double>(R.InverterEfficiency.Value.value_or(DefaultInverterPercent));
    R.Bank = Bank;
    return R;
}

TAuditTableReading ReadAuditTable(std::span<const TAuditRowTexts> Rows)
{
    TAuditTableReading T;
    for (std::size_t Row = 0; Row < Rows.size(); ++Row) {
        TAuditRowReading Read = ReadAuditRow(Rows[Row]);
        if (T.Status.empty() && !Read.Problems().empty())
            T.Status = "row " + std::to_string(Row + 1) + ": " + Read.Problems().front();
        if (Read.Load)
            T.Loads.push_back(*Read.Load);
        T.Rows.push_back(std::move(Read));
    }
    if (T.Status.empty() && T.Loads.empty())
        T.Status = "Type a load at least: its name, its power in W or current in A, and its hours a day.";
    T.Complete = T.Status.empty();
    return T;
}

TAuditTable ReadPastedAudit(std::string_view Text)
{
    TAuditTable Named = ReadAuditText(Text);
    // The window's table shows six cells a load: a quantity or an AC load
    // pasted into it would be lost from sight, and from the day.
    if (Named.Refusal.empty())
        for (const TAuditRowTexts& Row : Named.Rows) {
            const bool Many = !IsBlank(Row.Count, CellSpaces) && Trimmed(Row.Count, CellSpaces) != "1";
            if (Many || IsAcText(Row.Kind)) {
                Named.Refusal = "line " + std::to_string(Row.Line) + " gives " + (Many ? "a quantity" : "an AC load")
                              + ", which this table has no column for: give each load's whole power (an AC load's "
                                "divided by the inverter's efficiency), or read the file with peukert --audit";
                Named.Rows.clear();
                return Named;
            }
        }
    if (Named.Refusal.empty() || Named.Refusal.find("names no column") == std::string::npos) {
        // A bare number from an amps column keeps its unit in the table,
        // where a bare number is watts.
        for (TAuditRowTexts& Row : Named.Rows)
            if (Row.Unit == 'A') {
                if (!Row.Load.empty() && Row.Load.find_first_of("aAwW") == std::string::npos)
                    Row.Load += " A";
                Row.Unit = 'W';
            }
        return Named;
    }
    // No header: the cells by their place, as the table's columns stand.
    TAuditTable Table;
    const TPastedTable Pasted = ParsePastedTable(Text);
    for (const TPastedRow& Row : Pasted.Rows) {
        if (Table.Rows.size() >= MostAuditLoads) {
            Table.Refusal = "the audit holds more than " + std::to_string(MostAuditLoads) + " loads";
            Table.Rows.clear();
            return Table;
        }
        TAuditRowTexts Texts;
        Texts.Line = Row.Line;
        std::string* Cells[] = {&Texts.Name, &Texts.Load, &Texts.Hours, &Texts.Start, &Texts.On, &Texts.Period};
        for (std::size_t I = 0; I < Row.Cells.size() && I < std::size(Cells); ++I)
            *Cells[I] = Row.Cells[I];
        if (Row.Cells.size() > std::size(Cells))
            Texts.Problem = "line " + std::to_string(Row.Line) + " has " + std::to_string(Row.Cells.size())
                          + " cells; a load is name, load, hours, start, minutes on, period";
        Table.Rows.push_back(std::move(Texts));
    }
    if (Table.Rows.empty())
        Table.Refusal = "the clipboard holds no table of loads";
    return Table;
}

TAuditProfile AuditProfile(std::span<const TAuditLoad> Loads, double Volts, const std::string& Name,
                           const TAuditSettings& Settings)
{
    TAuditDay Day = AuditDay(Loads, Volts, Settings);
    TAuditProfile A;
    A.Source.Name = Name;
    A.Source.Described = AuditLines(Loads, Day, Settings);
    A.Source.Notes = Day.Notes;
    A.Profile = std::move(Day.Profile);
    return A;
}

TProfileSource LoggedSource(const TProfileRead& Read)
{
    TProfileSource Source;
    Source.Name = Read.Name;
    Source.Described.push_back(Read.LayoutDescription + "; the load is the " + Read.Quantity);
    Source.Notes = Read.Notes;
    if (!Read.Direction.empty())
        Source.Said.push_back(Read.Direction);
    if (Read.ProblemCount > 0)
        Source.Notes.push_back(std::to_string(Read.ProblemCount) + (Read.ProblemCount == 1 ? " row" : " rows")
                               + " could not be read and were left out, the first: " + Read.Problems.front());
    return Source;
}

TDayResults SolveDay(const TProfile& Profile, const TProfileSource& Source, const TBank& Bank, const TProfileAsk& Ask)
{
    TDayResults D;
    const TProfileAnswers Answers = AnswerProfile(Profile, Bank, Ask);
    const TProfileRuntimes& R = Answers.Runtimes;
    const bool Days = !R.PerSample.Forever && R.PerSample.Hours > R.PeriodHours;
    D.RuntimeCaption = RuntimeCaption(Bank);
    D.PerSample = RuntimeText(R.PerSample, Days);
    const auto Other = [&](const TRuntime& Method) {
        std::string Text = RuntimeText(Method);
        if (!Method.Forever && !R.PerSample.Forever)
            Text += ", " + DistanceText(Method.Hours, R.PerSample.Hours);
        return Text;
    };
    D.MeanCurrent = Other(R.MeanCurrent);
    D.Linear = Other(R.Linear);
    if (R.Kinetic)
        D.Kinetic = Other(*R.Kinetic);
    D.MeanAmperes = FigureText(R.MeanAmperes, "A");
    if (Answers.Size) {
        const TBankSize& S = *Answers.Size;
        if (S.Worst)
            D.WorstDays = WorstDaysText(*S.Worst, S.Days) + ".";
        D.C20PerSample = FigureText(S.PerSample, "Ah");
        D.C20MeanCurrent = FigureText(S.MeanCurrent, "Ah");
        D.C20Linear = FigureText(S.Linear, "Ah");
        if (S.PerSample > 0) {
            D.C20MeanCurrent += ", " + DistanceText(S.MeanCurrent, S.PerSample);
            D.C20Linear += ", " + DistanceText(S.Linear, S.PerSample);
        }
        if (S.Kinetic) {
            D.C20Kinetic = FigureText(*S.Kinetic, "Ah");
            if (S.PerSample > 0)
                D.C20Kinetic += ", " + DistanceText(*S.Kinetic, S.PerSample);
        }
        if (S.UnitC20) {
            const auto Count = [&](std::uint64_t Batteries) { return BankCountText(Answers, Batteries, false); };
            D.BatteriesPerSample = Count(S.Batteries);
            D.BatteriesMeanCurrent = Count(S.BatteriesMean);
            D.BatteriesLinear = Count(S.BatteriesLinear);
            if (S.Kinetic)
                D.BatteriesKinetic = Count(S.BatteriesKinetic);
        }
    }
    if (R.PerSample.Forever)
        D.Notes.push_back("The profile draws no current: the battery lasts for ever.");
    for (const std::string& Line : Source.Said)
        if (!Line.empty())
            D.Notes.push_back(Line);
    if (!D.WorstDays.empty())
        D.Notes.push_back(D.WorstDays);
    for (const std::string& Note : Source.Notes)
        D.Notes.push_back(CapitalSentence(Note));
    D.Notes.push_back(LawAssumptionNote(R).substr(6)); // without its "Note: "
    for (std::string& Note : ExtrapolationNotes(R))
        D.Notes.push_back(std::move(Note));

    D.Series = SocSeries(Profile, Bank, SeriesEndHours(R, Ask.Days), DayPlotPoints);
    D.PlotDescription = "State of charge against hours, from 100 % down to the depth of discharge at "
                      + QuantityText(D.Series.FloorPercent, 2) + " %: per sample the battery reaches it at "
                      + RuntimeText(R.PerSample) + ", through the mean current at " + RuntimeText(R.MeanCurrent)
                      + ", linear at " + RuntimeText(R.Linear)
                      + (R.Kinetic ? ", by the kinetic model at " + RuntimeText(*R.Kinetic) : std::string()) + ".";
    D.Summary = ExponentReport(Bank.Law.N, TRating{Bank.Law.Hours, Bank.Law.Capacity}, true)
              + ProfileReport(Source, Profile, Bank, Answers, true);
    return D;
}

} // namespace Voltmere
