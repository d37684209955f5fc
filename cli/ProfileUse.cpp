#include "ProfileUse.h"

#include "Input.h"
#include "Status.h"

#include "Common/Logs/LogLayout.h"
#include "Common/Profiles/Audit.h"
#include "Common/Profiles/KineticReplay.h"
#include "Common/Profiles/BankValues.h"
#include "Common/Profiles/LoggedProfile.h"
#include "Common/Profiles/ProfileReport.h"
#include "Common/Text/Quantity.h"
#include "Platform/Failure.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace Voltmere {

namespace {

// What the options ask, and the profile once read.
struct TProfileRequest {
    bool Audit = false;
    std::string Path;
    std::vector<TColumn> Columns;
    long double Volts = 0;
    long double Depth = 100;
    std::optional<TTemperature> Temperature;
    TProfileAsk Ask;
    TAuditSettings AuditSettings;
    TDischargeSign Sign = TDischargeSign::FromFile;
    std::optional<double> Start; // where the day starts, seconds from midnight

    bool Read = false;
    TProfile Profile;
    TProfileSource Source;
};

// Says the file's failure and ends the report with nothing more to say.
[[noreturn]] void Refuse(const std::string& Name, const std::string& Why)
{
    Complain(Name + ": " + Why);
    throw TFailure(std::string());
}

void ReadLogged(TProfileRequest& R)
{
    TInput In(R.Path);
    if (!In.Opened())
        throw TFailure(std::string());
    TProfileRead Read = ReadProfile([&In](char* Buffer, std::size_t Size) { return In.Read(Buffer, Size); },
                                    R.Columns, {}, R.Sign);
    if (Read.ProblemCount > 0)
        LeftRowsOut();
    for (const std::string& Problem : Read.Problems)
        Complain(In.Name() + ": " + Problem);
    if (Read.ProblemCount > Read.Problems.size())
        Complain(In.Name() + ": and " + std::to_string(Read.ProblemCount - Read.Problems.size())
                 + " more rows that cannot be read");
    if (!Read.Refusal.empty())
        Refuse(In.Name(), Read.Refusal);
    if (Read.Profile.Unit == TProfileUnit::Watts && !(R.Volts > 0))
        Refuse(In.Name(), "the profile logs power without a voltage; give the bank's nominal voltage with --volts");
    const TDayStart Day = PlanDayStart("--start", true, Read.FirstClock, Read.Profile.PeriodSeconds, R.Start);
    if (!Day.Problem.empty())
        Refuse(In.Name(), Day.Problem);
    R.Source.Name = In.Name();
    R.Source.Described.push_back(Read.LayoutDescription + "; the load is the " + Read.Quantity);
    R.Source.Notes = Read.Notes;
    R.Source.Said = {Read.Direction, Day.Line};
    R.Profile = std::move(Read.Profile);
    TurnProfile(R.Profile, Day.Offset);
}

void ReadAuditFile(TProfileRequest& R)
{
    TInput In(R.Path);
    if (!In.Opened())
        throw TFailure(std::string());
    // An audit is a page of loads: read whole, up to a size no audit reaches.
    std::string Text;
    if (const TPiecesRead Pieces = ReadBounded(In.Bytes(), MostAuditBytes, Text); Pieces.Error != 0)
        Refuse(In.Name(), Pieces.Refusal());
    const TAudit Audit = ReadAudit(Text);
    for (const std::string& Problem : Audit.Problems)
        Complain(In.Name() + ": " + Problem);
    if (!Audit.Refusal.empty())
        Refuse(In.Name(), Audit.Refusal);
    if (!Audit.Problems.empty())
        Refuse(In.Name(), "nothing is worked out while a load cannot be read");
    if (AuditNeedsVolts(Audit.Loads) && !(R.Volts > 0))
        Refuse(In.Name(), "a load in watts needs the bank's nominal voltage: give it with --volts");
    TAuditDay Day = AuditDay(Audit.Loads, static_cast<double>(R.Volts), R.AuditSettings);
    R.Source.Name = In.Name();
    R.Source.Described = AuditLines(Audit.Loads, Day, R.AuditSettings);
    R.Source.Notes = Day.Notes;
    for (std::string& Note : ProfileNotes(Day.Profile))
        R.Source.Notes.push_back(std::move(Note));
    const TDayStart Start = PlanDayStart("--start", false, std::nullopt, Day.Profile.PeriodSeconds, R.Start);
    R.Source.Said = {Start.Line};
    R.Profile = std::move(Day.Profile);
    TurnProfile(R.Profile, Start.Offset);
}

std::string Lines(TProfileRequest& R, const TLaw& Law, const TFit* Fit, bool Explain)
{
    if (!R.Read) {
        R.Read = true;
        if (R.Audit)
            ReadAuditFile(R);
        else
            ReadLogged(R);
    }
    TBank Bank;
    Bank.Law = Law;
    Bank.Volts = R.Volts;
    Bank.DepthPercent = R.Depth;
    Bank.Temperature = R.Temperature;
    // A law fitted to three ratings or more brings the kinetic model fitted
    // to the same ratings, the fourth method.
    TProfileSource Source = R.Source;
    if (Fit) {
        TProfileKinetic Kinetic = ProfileKinetic(Fit->Ratings);
        Bank.Kinetic = Kinetic.Model;
        if (!Kinetic.Why.empty())
            Source.Notes.push_back(std::move(Kinetic.Why));
    }
    return ProfileReport(Source, R.Profile, Bank, R.Ask, Explain);
}

} // namespace

std::string ReadProfileUse(const TOptions& Options, TLawUses& Uses)
{
    if (!Options.HasProfile && !Options.HasAudit)
        return {};
    auto Request = std::make_shared<TProfileRequest>();
    Request->Audit = Options.HasAudit;
    Request->Path = Options.HasAudit ? Options.Audit : Options.Profile;
    if (Options.HasColumns)
        if (const std::string Problem = ReadColumnsMap(Options.Columns, Request->Columns); !Problem.empty())
            return "--columns: " + Problem;
    if (Options.HasVolts) {
        const TQuantityReading Volts = ReadQuantity("--volts", Options.Volts, TQuantityKind::Volts);
        if (!Volts.Value)
            return Volts.Problem;
        Request->Volts = *Volts.Value;
    }
    long double Value = 0;
    if (Options.HasDepth) {
        if (std::string Problem = ReadInRange("--dod", Options.Depth, DepthRange, Value); !Problem.empty())
            return Problem;
        Request->Depth = Value;
    }
    if (Options.HasDays) {
        if (std::string Problem = ReadInRange("--days", Options.Days, DaysRange, Value); !Problem.empty())
            return Problem;
        Request->Ask.Days = Value;
    }
    if (Options.HasDischarge)
        if (std::string Problem = ReadDischargeSign("--discharge", Options.Discharge, Request->Sign); !Problem.empty())
            return Problem;
    if (Options.HasStart) {
        if (std::string Problem = ReadDayStart("--start", Options.Start, Request->Start); !Problem.empty())
            return Problem;
        Request->AuditSettings.DayStartHours = *Request->Start / 3600;
    }
    if (Options.HasBatteryC20) {
        if (std::string Problem = ReadInRange("--battery-c20", Options.BatteryC20, BatteryC20Range, Value);
            !Problem.empty())
            return Problem;
        Request->Ask.UnitC20 = Value;
    }
    if (Options.HasBatteryVolts) {
        const TQuantityReading Volts = ReadQuantity("--battery-voltage", Options.BatteryVolts, TQuantityKind::Volts);
        if (!Volts.Value)
            return Volts.Problem;
        // The system's voltage made of batteries in series: said before any file is read.
        if (const TSeries Series = SeriesOf(Request->Volts, *Volts.Value); !Series.Problem.empty())
            return "--battery-voltage " + QuotedText(Options.BatteryVolts) + ": " + Series.Problem;
        Request->Ask.UnitVolts = *Volts.Value;
    }
    if (Options.HasInverterEfficiency) {
        if (std::string Problem = ReadInRange("--inverter-efficiency", Options.InverterEfficiency,
                                              InverterEfficiencyRange, Value);
            !Problem.empty())
            return Problem;
        Request->AuditSettings.InverterPercent = static_cast<double>(Value);
    }
    if (Options.HasTemperature) {
        TTemperature T;
        if (std::string Problem = ReadInRange("--temperature", Options.Temperature, TemperatureRange, T.Celsius);
            !Problem.empty())
            return Problem;
        if (Options.HasCoefficient)
            if (std::string Problem = ReadInRange("--temp-coeff", Options.Coefficient, CoefficientRange,
                                                  T.PercentPerDegree);
                !Problem.empty())
                return Problem;
        if (Options.HasReference)
            if (std::string Problem = ReadInRange("--temp-ref", Options.Reference, ReferenceRange,
                                                  T.ReferenceCelsius);
                !Problem.empty())
                return Problem;
        if (Options.HasTemperatureTable) {
            TTemperatureTableReading Table = ReadTemperatureTable("--temperature-table", Options.TemperatureTable);
            if (!Table.Problem.empty())
                return Table.Problem;
            T.Table = std::move(Table.Points);
        }
        // A coefficient that leaves nothing is the user's values, said before any file is read.
        if (std::string Problem = TemperatureProblem(T); !Problem.empty())
            return Problem;
        Request->Temperature = T;
        // With a table the coefficient is not used: a monitor's is fitted to
        // the table over a band (--coefficient-band).
        if (T.Table.empty())
            Uses.MonitorCoefficient = T.PercentPerDegree;
    }
    Uses.Profile = [Request](const TLaw& Law, const TFit* Fit, bool Explain) {
        return Lines(*Request, Law, Fit, Explain);
    };
    return {};
}

} // namespace Voltmere
