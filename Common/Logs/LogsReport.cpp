#include "Common/Logs/LogsReport.h"

#include "Common/Text/Quantity.h"
#include "Platform/Failure.h"

#include <algorithm>

namespace Voltmere {

namespace {

// Rows of cells as columns two spaces apart, each line indented by two.
std::string Columns(const std::vector<std::vector<std::string>>& Rows)
{
    std::vector<std::size_t> Widths;
    const auto Width = [](const std::string& Text) {
        std::size_t Characters = 0;
        for (const char C : Text)
            Characters += (static_cast<unsigned char>(C) & 0xC0) != 0x80;
        return Characters;
    };
    for (const auto& Row : Rows)
        for (std::size_t I = 0; I < Row.size(); ++I) {
            if (Widths.size() <= I)
                Widths.push_back(0);
            Widths[I] = std::max(Widths[I], Width(Row[I]));
        }
    std::string Lines;
    for (const auto& Row : Rows) {
        std::string Line = " ";
        for (std::size_t I = 0; I < Row.size(); ++I) {
            Line += " " + Row[I];
            if (I + 1 < Row.size())
                Line += std::string(Widths[I] - Width(Row[I]) + 1, ' ');
        }
        while (!Line.empty() && Line.back() == ' ')
            Line.pop_back();
        Lines += Line + '\n';
    }
    return Lines;
}

} // namespace

std::string LogCellText(double Value)
{
    return FigureText(Value);
}

std::string LogVoltsCellText(double Volts)
{
    return QuantityText(Volts, 3);
}

TLogRowTexts LogRowTexts(const TLogTest& Test)
{
    TLogRowTexts Texts;
    if (!Test.LeftOut.empty()) {
        Texts.LeftOut = true;
        return Texts;
    }
    if (!Test.Refusal.empty() || !Test.Cut.Problem.empty()) {
        Texts.Refused = true;
        return Texts;
    }
    const TCutDischarge& C = Test.Cut;
    Texts.Kind = TestKindText(C.Kind);
    Texts.Current = LogCellText(C.Amperes);
    Texts.Hours = LogCellText(C.Hours);
    Texts.AmpHours = LogCellText(C.AmpHours);
    Texts.WattHours = LogCellText(C.WattHours);
    Texts.OwnEnd = LogVoltsCellText(Test.Log->Discharge.EndVolts);
    if (Has(C.CounterDifference)) {
        Texts.Counter = SignedPercentText(C.CounterDifference, 1);
        if (Texts.Counter.ends_with(" %"))
            Texts.Counter.resize(Texts.Counter.size() - 2);
    } else {
        Texts.Counter = "-";
    }
    if (Has(C.Celsius))
        Texts.Temperature = FixedText(C.Celsius, 1)
                          + (Has(C.PeakCelsius) ? ", peak " + FixedText(C.PeakCelsius, 1) : std::string());
    return Texts;
}

std::string EndVoltsLine(const TLogTests& Tests)
{
    std::size_t Counted = 0;
    for (const TLogTest& Test : Tests.Logs)
        Counted += Test.Refusal.empty() && Test.LeftOut.empty();
    return "At " + VoltsText(Tests.EndVolts) + ", " + std::to_string(Counted) + (Counted == 1 ? " test" : " tests")
         + (Tests.EndGiven ? " (as given)" : " (the highest end voltage of the logs that reached a cut)") + '\n';
}

std::string LogsTable(const TLogTests& Tests)
{
    std::string Lines = !Tests.AnyCut ? std::string("Logs read (none was cut):\n")
                                      : "Logs cut at " + VoltsText(Tests.EndVolts)
                                            + (Tests.EndGiven ? " (as given)"
                                                              : " (the highest end voltage of the logs that reached a cut)")
                                            + ":\n";
    bool AnyTemperature = false;
    for (const TLogTest& Test : Tests.Logs)
        AnyTemperature = AnyTemperature || !LogRowTexts(Test).Temperature.empty();
    std::vector<std::vector<std::string>> Rows;
    Rows.push_back({std::begin(LogColumnNames), std::end(LogColumnNames)});
    if (AnyTemperature)
        Rows.back().push_back(LogTemperatureColumnName);
    for (const TLogTest& Test : Tests.Logs) {
        const TLogRead& Log = *Test.Log;
        std::vector<std::string> Row{EchoText(Log.Name), Log.Layout.empty() ? "-" : Log.Layout};
        const TLogRowTexts Texts = LogRowTexts(Test);
        if (Texts.LeftOut) {
            Row.push_back("left out");
            Row.insert(Row.end(), 4, "-");
            Row.push_back(Log.Refusal.empty() ? LogVoltsCellText(Log.Discharge.EndVolts) : "-");
        } else if (Texts.Refused) {
            Row.push_back("refused");
        } else {
            Row.insert(Row.end(), {Texts.Kind, Texts.Current, Texts.Hours, Texts.AmpHours, Texts.WattHours,
                                   Texts.OwnEnd, Texts.Counter});
            if (AnyTemperature)
                Row.push_back(Texts.Temperature.empty() ? "-" : Texts.Temperature);
        }
        Rows.push_back(Row);
    }
    Lines += Columns(Rows);
    for (const TLogTest& Test : Tests.Logs) {
        const TLogRead& Log = *Test.Log;
        if (!Test.Refusal.empty()) {
            Lines += "  " + EchoText(Log.Name) + ": refused: " + Sentence(Test.Refusal) + '\n';
            continue;
        }
        const TDischarge& D = Log.Discharge;
        Lines += "  " + EchoText(Log.Name) + ": " + Log.LayoutDescription + "; the discharge starts on line "
               + std::to_string(D.StartLine) + " at " + AmperesText(D.FirstAmperes) + ", " + VoltsText(D.FirstVolts)
               + (Has(D.RestVolts) ? " (rested at " + VoltsText(D.RestVolts) + ")" : std::string());
        if (!Test.LeftOut.empty()) {
            Lines += ", ends at " + VoltsText(D.EndVolts) + "; " + D.EndReason + "; left out: " + Sentence(Test.LeftOut) + '\n';
            continue;
        }
        Lines += ", reaches " + VoltsText(Tests.EndVolts) + " on line " + std::to_string(Test.Cut.Line) + "; " + D.EndReason
               + (Has(Test.Cut.Celsius) ? "; mean " + QuantityText(Test.Cut.Celsius, 1) + " °C" : std::string()) + ".\n";
    }
    if (Tests.AnyCut)
        Lines += "Each log is a test: I = Ah / hours to " + VoltsText(Tests.EndVolts) + ", the mean current.\n";
    return Lines;
}

std::string LogsWarnings(const TLogTests& Tests)
{
    std::string Lines;
    for (const TLogTest& Test : Tests.Logs)
        for (const std::string& Warning : Test.Warnings)
            Lines += "Warning: " + EchoText(Test.Log->Name) + ": " + Sentence(Warning) + '\n';
    for (const std::string& Warning : Tests.Warnings)
        Lines += "Warning: " + CapitalSentence(Warning) + '\n';
    return Lines;
}

std::string LogsReport(const TLogTests& Tests, const TLawUses& Uses, bool Explain)
{
    if (!Tests.Law)
        throw TFailure(Tests.Failure);
    std::string Mode = Explain ? LogsTable(Tests) : std::string();
    // The end voltage on the second line: the first is n alone.
    const auto WithEndVolts = [&](std::string Report) {
        if (Explain)
            return Report;
        const std::size_t FirstLine = Report.find('\n');
        return FirstLine == std::string::npos ? Report
                                              : Report.insert(FirstLine + 1, EndVoltsLine(Tests));
    };
    if (Tests.Fit) {
        Mode += WithEndVolts(FitReport(*Tests.Fit, Explain, Tests.TestNames));
        Mode += LogsWarnings(Tests);
        return ReportWithUses(std::move(Mode), *Tests.Fit, Uses, Explain);
    }
    // Two tests say what a fit of more would: how far their n is known.
    std::string TwoTests = TestsReport(Tests.Tests[0], Tests.Tests[1], Explain);
    const std::string Interval = IntervalText(*Tests.Law, "tests") + '\n';
    // After n's line: the first without Explain, the formula's with it.
    const std::size_t NLine = Explain ? TwoTests.find("\nRating of the second test") : TwoTests.find('\n');
    if (NLine == std::string::npos)
        TwoTests += Interval;
    else
        TwoTests.insert(NLine + 1, Interval);
    Mode += WithEndVolts(std::move(TwoTests));
    Mode += LogsWarnings(Tests);
    // Without a use and without Explain the first line is n alone; with a use,
    // "n = " goes before it, as ReportWithUses writes it.
    return ReportWithUses(std::move(Mode), *Tests.Law, Uses, Explain);
}

} // namespace Voltmere
