#include "Modes.h"

#include "Save.h"
#include "Status.h"
#include "Uses.h"

#include "Common/Battery/BatteryFile.h"
#include "Common/Battery/BatteryLaw.h"
#include "Common/Text/Sentences.h"
#include "Platform/Characters.h"
#include "Platform/Failure.h"

namespace Voltmere {

namespace {

// --models: the models as kept in the battery file, set against the ratings
// the file's law is made from, and said when a refit of those gives other
// figures; a file that keeps none has them refitted. Two tests count as two
// ratings. A published exponent has no ratings to fit, and says so.
std::string ModelsOfBattery(const TOptions& Options, const TBatteryDocument& Document, const TBatteryLaw& Law,
                            const TLawUses& Uses)
{
    if (!Options.Models)
        return {};
    std::vector<TRating> Ratings = Law.Ratings;
    if (Ratings.empty() && (Law.Choice == TLawChoice::Tests || Law.Choice == TLawChoice::Logs))
        Ratings = {RatingOfTest(Law.First), RatingOfTest(Law.Second)};
    if (Ratings.empty())
        return "\nModels: a published exponent has no ratings to fit the kinetic and ceiling models to.\n";
    const TBatteryModels Models = BatteryModels(Document, Ratings);
    std::string Lines = ModelsLines(Models.Fits, Uses, Options.Explain,
                                    Models.Kept ? "the battery file's ratings, as kept in the battery file"
                                                : "the battery file's ratings, refitted");
    for (const std::string& Note : Models.Notes)
        Lines += "Note: " + CapitalSentence(Note) + "\n";
    return Lines;
}

} // namespace

int RunBattery(const TOptions& Options)
{
    TLawUses Uses;
    if (const std::string Problem = ReadUses(Options, Uses); !Problem.empty())
        return UsageError(Problem);
    TBatteryDocument Document;
    std::string Name;
    if (!ReadBatteryFile(Options.Values[0], Document, Name))
        return ExitFailure;
    // The battery's own temperature table and coefficient band (with the
    // day page's reference), unless the line gives them.
    const TDayPageTexts& Day = Document.Day.Texts;
    TOptions WithKept = Options;
    if (!Options.HasTemperatureTable && !IsBlank(Day.TemperatureTable, CellSpaces)) {
        WithKept.HasTemperatureTable = true;
        WithKept.TemperatureTable = Day.TemperatureTable;
    }
    if (!Options.HasCoefficientBand && WithKept.HasTemperatureTable && !IsBlank(Day.CoefficientBand, CellSpaces)) {
        WithKept.HasCoefficientBand = true;
        WithKept.CoefficientBand = Day.CoefficientBand;
    }
    if (WithKept.HasCoefficientBand && !Options.HasReference && !IsBlank(Day.Reference, CellSpaces)) {
        WithKept.HasReference = true;
        WithKept.Reference = Day.Reference;
    }
    if (WithKept.HasCoefficientBand && !WithKept.HasTemperatureTable) {
        Complain(Name + ": --coefficient-band needs a temperature table, and the battery holds none");
        return ExitFailure;
    }
    if (WithKept.HasTemperatureTable != Options.HasTemperatureTable
        || WithKept.HasCoefficientBand != Options.HasCoefficientBand || WithKept.HasReference != Options.HasReference) {
        Uses = TLawUses();
        if (const std::string Problem = ReadUses(WithKept, Uses); !Problem.empty()) {
            const char* Whose = WithKept.HasCoefficientBand != Options.HasCoefficientBand ? ": its temperature table and band: "
                                : WithKept.HasTemperatureTable != Options.HasTemperatureTable ? ": its temperature table: "
                                                                                                : ": its reference temperature: ";
            Complain(Name + Whose + Problem);
            return ExitFailure;
        }
    }
    // A file that names no law it can make says so with its name; a law
    // that fails as it is worked out (equal currents) fails as its mode does.
    TBatteryLaw Law;
    try {
        Law = BatteryLaw(Document);
    } catch (const TFailure& Failure) {
        Complain(Name + ": " + Failure.what());
        return ExitFailure;
    }
    return EmitReport(
        [&] {
            const std::string Line = Options.Explain ? BatteryLine(Name, Document, Law.Choice) : std::string();
            return Line + BatteryLawReport(Law, Uses, Options.Explain) + ModelsOfBattery(Options, Document, Law, Uses);
        },
        SaveStep(Options, [&](TBatteryDocument& Saved) { Saved = Document; }));
}

} // namespace Voltmere
