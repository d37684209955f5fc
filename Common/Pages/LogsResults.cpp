#include "Common/Pages/LogsResults.h"

#include "Common/Law/Law.h"
#include "Common/Logs/LogsReport.h"
#include "Common/Text/Quantity.h"
#include "Platform/Characters.h"
#include "Platform/Failure.h"
#include "Platform/Message.h"

#include <algorithm>
#include <charconv>

namespace Voltmere {

namespace {

// A result as the battery file keeps it, without the arithmetic's noise,
// so a log read again gives the same texts.
std::string Kept(double Value)
{
    return StoredText(Value);
}

std::string Joined(const std::vector<std::string>& Lines)
{
    std::string Text;
    for (const std::string& Line : Lines)
        Text += (Text.empty() ? "" : "; ") + Line;
    return Text;
}

// A kept figure written as a read log's is (LogRowTexts), so a log shows
// the same whether its file is there or not; a kept text that is no
// figure is shown as it is.
std::string KeptFigure(const std::string& Text, bool Volts = false)
{
    const std::optional<long double> Value = ReadQuantity(Text);
    if (!Value)
        return Text;
    return Volts ? LogVoltsCellText(static_cast<double>(*Value)) : LogCellText(static_cast<double>(*Value));
}

// A log whose file was not found, from what the battery file kept.
TLogsRow MissingRow(const TLogsEntry& Entry)
{
    const TLogTexts& R = Entry.Kept;
    TLogsRow Row;
    Row.Kept = R;
    Row.Layout = R.Layout;
    Row.LayoutTip = R.Path + " was not found; its results are those the battery file kept";
    Row.Test = R.LeftOut.empty() ? "file not found" : "file not found, left out";
    Row.Current = KeptFigure(R.Amperes);
    Row.Hours = KeptFigure(R.Hours);
    Row.AmpHours = KeptFigure(R.AmpereHours);
    Row.WattHours = KeptFigure(R.WattHours);
    Row.OwnEnd = KeptFigure(R.EndVolts, true);
    Row.Warnings = Joined(R.Warnings);
    return Row;
}

// A log read: left out, refused, or its test at the common end voltage
// (none yet when the end voltage does not read).
TLogsRow ReadRow(const TLogsEntry& Entry, const TLogTest* Test)
{
    const TLogRead& Log = *Entry.Log;
    TLogsRow Row;
    Row.Kept = Entry.Kept;
    Row.Layout = Log.Layout;
    Row.LayoutTip = Log.LayoutDescription.empty() ? Log.Layout : Log.LayoutDescription;
    if (!Entry.Used) {
        Row.Test = Log.Refusal.empty() ? "left out" : "refused";
        Row.Warnings = Log.Refusal;
        return Row;
    }
    if (Test == nullptr)
        return Row;
    const TLogRowTexts Texts = LogRowTexts(*Test);
    if (Texts.LeftOut) {
        Row.Kept.Amperes = Row.Kept.Hours = Row.Kept.AmpereHours = Row.Kept.WattHours = std::string();
        Row.Kept.EndVolts = Kept(Log.Discharge.EndVolts);
        Row.Kept.Layout = Log.Layout;
        Row.Kept.Warnings = Test->Warnings;
        Row.Kept.LeftOut = Test->LeftOut;
        Row.Test = "left out";
        Row.OwnEnd = LogVoltsCellText(Log.Discharge.EndVolts);
        Row.Warnings = Joined(Test->Warnings);
        return Row;
    }
    if (Texts.Refused) {
        Row.Test = "refused";
        Row.Warnings = Test->Refusal;
        return Row;
    }
    const TCutDischarge& Cut = Test->Cut;
    Row.Kept.Amperes = Kept(Cut.Amperes);
    Row.Kept.Hours = Kept(Cut.Hours);
    Row.Kept.AmpereHours = Kept(Cut.AmpHours);
    Row.Kept.WattHours = Kept(Cut.WattHours);
    Row.Kept.EndVolts = Kept(Log.Discharge.EndVolts);
    Row.Kept.Layout = Log.Layout;
    Row.Kept.Warnings = Test->Warnings;
    Row.Kept.LeftOut.clear();
    Row.Test = Texts.Kind;
    Row.Current = Texts.Current;
    Row.Hours = Texts.Hours;
    Row.AmpHours = Texts.AmpHours;
    Row.WattHours = Texts.WattHours;
    Row.OwnEnd = Texts.OwnEnd;
    Row.Counter = Texts.Counter;
    Row.Temperature = Texts.Temperature;
    Row.Warnings = Joined(Test->Warnings);
    return Row;
}

// Which logs count: those read and used are compared, the used ones whose
// files were not found count with their kept tests. TestOf: each entry's
// index among the compared, or -1.
struct TCounting {
    std::vector<const TLogRead*> Used;
    std::vector<int> TestOf;
    TLogsSettings Settings;
    std::optional<double> HighestKeptEnd; // of the used missing logs
    std::size_t Counted() const { return Used.size() + Settings.Kept.size(); }
};

TCounting CountLogs(const TLogsPageInput& Input)
{
    TCounting C;
    C.TestOf.assign(Input.Entries.size(), -1);
    C.Settings.RestVolts = Input.RestVolts;
    C.Settings.KeepNotFromFull = Input.AllDischarges;
    for (std::size_t I = 0; I < Input.Entries.size(); ++I) {
        const TLogsEntry& Entry = Input.Entries[I];
        if (!Entry.Used)
            continue;
        if (Entry.Log != nullptr) {
            C.TestOf[I] = static_cast<int>(C.Used.size());
            C.Used.push_back(Entry.Log);
        } else if (Entry.Missing && Entry.Kept.LeftOut.empty()) {
            const std::optional<long double> Amperes = ReadQuantity(Entry.Kept.Amperes);
            const std::optional<long double> Hours = ReadQuantity(Entry.Kept.Hours);
            if (Amperes && Hours)
                C.Settings.Kept.push_back({*Amperes, *Hours});
            // The missing logs were cut at the highest own end voltage with
            // the others: theirs still counts toward it.
            if (const std::optional<long double> Own = ReadQuantity(Entry.Kept.EndVolts))
                if (!C.HighestKeptEnd || static_cast<double>(*Own) > *C.HighestKeptEnd)
                    C.HighestKeptEnd = static_cast<double>(*Own);
        }
    }
    return C;
}

void ShowRows(const TLogsPageInput& Input, const TCounting& Counting, const TLogTests* Tests, TLogsResults& Results)
{
    for (std::size_t I = 0; I < Input.Entries.size(); ++I) {
        const TLogsEntry& Entry = Input.Entries[I];
        if (Entry.Missing) {
            Results.Rows.push_back(MissingRow(Entry));
        } else if (Entry.Log == nullptr) {
            TLogsRow Row;
            Row.Reading = true;
            Row.Kept = Entry.Kept;
            Results.Rows.push_back(std::move(Row));
        } else {
            const int Test = Counting.TestOf[I];
            Results.Rows.push_back(
                ReadRow(Entry, Tests != nullptr && Test >= 0 ? &Tests->Logs[static_cast<std::size_t>(Test)] : nullptr));
        }
    }
}

// The end voltage the logs are cut at; false when a typed one does not read.
bool ChooseEndVolts(const TLogsPageInput& Input, TCounting& Counting, TLogsResults& Results)
{
    if (Input.Automatic) {
        std::optional<double> Highest = DefaultEndVolts(Counting.Used, Input.AllDischarges);
        if (Counting.HighestKeptEnd) {
            if (!Highest || *Counting.HighestKeptEnd > *Highest)
                Highest = Counting.HighestKeptEnd;
            Counting.Settings.EndVolts = Highest;
        }
        return true;
    }
    const TQuantityReading Reading = ReadQuantity("End voltage", Input.EndVoltage, TQuantityKind::Volts);
    if (!Input.EndVoltage.empty())
        Results.EndVoltageProblem = Reading.Problem;
    if (!Results.EndVoltageProblem.empty())
        Results.Problems.push_back(MessageText(Results.EndVoltageProblem));
    if (!Reading.Value)
        return false;
    Counting.Settings.EndVolts = static_cast<double>(*Reading.Value);
    return true;
}

// Whether every log that counts was refused while reading (none has a
// discharge to cut), with no kept test from a missing log beside them.
bool EveryLogRefused(const TCounting& Counting)
{
    if (Counting.Used.empty() || !Counting.Settings.Kept.empty() || Counting.HighestKeptEnd)
        return false;
    return std::all_of(Counting.Used.begin(), Counting.Used.end(),
                       [](const TLogRead* Log) { return !Log->Refusal.empty(); });
}

// The colour of each log compared, from its entry.
std::vector<std::size_t> PlotColours(const TLogsPageInput& Input, const TCounting& Counting)
{
    std::vector<std::size_t> Colours(Counting.Used.size());
    for (std::size_t I = 0; I < Input.Entries.size(); ++I)
        if (Counting.TestOf[I] >= 0)
            Colours[static_cast<std::size_t>(Counting.TestOf[I])] = Input.Entries[I].Colour;
    return Colours;
}

// n and what goes with it, once the logs are compared. A plot needs one
// log read whole at least: refused ones have no curve to draw.
void ShowLaw(const TLogsPageInput& Input, const TCounting& Counting, TLogsResults& Results)
{
    const TLogTests& Tests = Results.Tests;
    const bool AnyCurve = std::any_of(Tests.Logs.begin(), Tests.Logs.end(),
                                      [](const TLogTest& Test) { return Test.Log->Refusal.empty(); });
    if (Input.Plotting && AnyCurve) {
        Results.Plotted = true;
        Results.Plot = LogsPlot(Tests, Input.ByHours, Input.PlotColumns);
        for (const TLogTest& Test : Tests.Logs)
            Results.PlotNames.push_back(Test.Log->Name);
        Results.PlotColours = PlotColours(Input, Counting);
        Results.PlotDescription = LogsPlotDescription(Tests, Input.ByHours);
    }
    if (!Tests.Law)
        return;
    Results.Warnings = std::string(Trimmed(LogsWarnings(Tests), " \t\n"));
    Results.N = ExponentTwoDecimals(Tests.Law->N);
    Results.RSquared = Tests.Fit ? RSquaredText(Tests.Fit->RSquared) : std::string();
    Results.Interval = Tests.Fit ? IntervalText(*Tests.Fit, "tests") : IntervalText(*Tests.Law, "tests");
    Results.Summary = LogsReport(Tests, TLawUses{}, true);
    Results.FoundN = ExponentTwoDecimals(*Tests.Law);
}

} // namespace

TLogsResults LogsResults(const TLogsPageInput& Input)
{
    TLogsResults Results;
    TCounting Counting = CountLogs(Input);
    if (!ChooseEndVolts(Input, Counting, Results)) {
        ShowRows(Input, Counting, nullptr, Results);
        return Results;
    }
    std::vector<TColumn> Map;
    Results.ColumnsProblem = ReadColumnsText(Input.Columns, Map);
    if (!Results.ColumnsProblem.empty())
        Results.Problems.push_back(MessageText(Results.ColumnsProblem));

    Results.Tests = CompareLogs(Counting.Used, Counting.Settings);
    Results.EveryLogRefused = EveryLogRefused(Counting);
    if (Input.Automatic)
        Results.EndVoltage = (Results.Tests.AnyCut || !Counting.Settings.Kept.empty()) && !Results.EveryLogRefused
                                 ? QuantityText(Results.Tests.EndVolts, 3)
                                 : std::string();
    ShowRows(Input, Counting, &Results.Tests, Results);
    for (const std::string& Refusal : Results.Tests.Refusals)
        Results.Problems.push_back(MessageText(Refusal));
    const std::size_t Counted = Counting.Counted();
    if (Results.EveryLogRefused) {
        // The refusals above say why; an end voltage or a count of logs
        // would only send the user to the wrong field.
        if (!Input.Reading)
            Results.Problems.push_back(Counted == 1 ? "The log cannot be read, so there is no end voltage and no n."
                                                    : "No log can be read, so there is no end voltage and no n.");
    } else {
        if (!Results.Tests.Law && Counted >= 2 && !Results.Tests.Failure.empty())
            Results.Problems.push_back(MessageText(Results.Tests.Failure));
        if (!Input.Entries.empty() && Counted < 2 && !Input.Reading)
            Results.Problems.push_back("Add two logs at least, at different currents.");
    }
    Results.Counted = Counted > 0;
    if (Results.Counted)
        ShowLaw(Input, Counting, Results);
    return Results;
}

std::string ReadColumnsText(std::string_view Text, std::vector<TColumn>& Map)
{
    Map.clear();
    if (IsBlank(Text, CellSpaces))
        return {};
    return ReadColumnsMap(Text, Map);
}

TLogsTexts LogsPageTexts(const TLogsPageInput& Input)
{
    TLogsTexts Logs;
    for (const TLogsEntry& Entry : Input.Entries) {
        TLogTexts Log = Entry.Kept;
        Log.Used = Entry.Used;
        Logs.Logs.push_back(std::move(Log));
    }
    if (!Input.Automatic)
        Logs.EndVoltage = Input.EndVoltage;
    Logs.Columns = Input.Columns;
    return Logs;
}

} // namespace Voltmere
