// Battery files: any bytes are read as JSON and as a battery document.
// Besides "no crash", a text is either refused with a message that names
// its place (or its size), or it is read, and then:
//
//   - JSON: what is written reads back as the same value, and writing that
//     again gives the same text (read -> write -> read is stable);
//   - a battery document: written, it reads back; written again, it is the
//     same text; every field keeps its value to the last bit (a number's
//     digits may lose a "+" or gain a "0", never change what they say);
//   - the law it names is made, or refused with a message; its report
//     prints or fails with an arithmetic message or one of the workbench's
//     own (an n no battery has);
//   - the pages' texts taken from it and put back give a file that reads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Common/Battery/BatteryFile.h"
#include "Common/Battery/BatteryLaw.h"
#include "Common/Battery/Json.h"
#include "Common/Text/Quantity.h"
#include "FuzzCheck.h"
#include "Platform/Characters.h"
#include "Platform/Failure.h"

using namespace Voltmere;
using namespace VoltmereFuzz;

namespace {

bool NamesItsPlace(std::string_view Message)
{
    return Message.starts_with("line ") || Message.starts_with("the text is larger than ")
        || Message.starts_with("larger than ");
}

void CheckJson(std::string_view Input)
{
    TJson Value;
    try {
        Value = ReadJson(Input);
    } catch (const TFailure& Failure) {
        Check(NamesItsPlace(Failure.what()), "a refused text is told with its place", Input, Failure.what());
        return;
    }
    const std::string Written = WriteJson(Value);
    TJson Again;
    try {
        Again = ReadJson(Written);
    } catch (const TFailure& Failure) {
        Fail("what is written reads back", Input, std::string(Failure.what()) + " in " + Written);
    }
    Check(Again == Value, "what is written reads back as the same value", Input, Written);
    Check(WriteJson(Again) == Written, "writing what was read back gives the same text", Input, Written);
}

// The same value to the last bit, or both no number at all.
bool SameValue(const std::string& Before, const std::string& After)
{
    // A blank text is an empty field, whatever spaces it held.
    if (IsBlank(Before, CellSpaces) && IsBlank(After, CellSpaces))
        return true;
    const std::optional<long double> A = ReadQuantity(Before), B = ReadQuantity(After);
    if (!A || !B)
        return !A && !B && Before == After;
    return *A == *B;
}

std::string FieldsOf(const TBatteryDocument& D)
{
    std::string Texts = D.NominalVolts + "|" + D.Exponent + "|" + D.Load.Hours + "|" + D.Load.Capacity + "|"
                      + D.Load.Load + "|" + D.Load.Volts;
    for (const TTestEntry& Test : D.Tests)
        Texts += "|" + Test.Texts.Amperes + "|" + Test.Texts.Hours;
    for (const TRatingEntry& Row : D.Datasheet)
        Texts += "|" + Row.Texts.Hours + "|" + Row.Texts.Capacity;
    return Texts;
}

void CheckFields(const TBatteryDocument& Before, const TBatteryDocument& After, std::string_view Input)
{
    const auto Same = [&](const std::string& A, const std::string& B) {
        Check(SameValue(A, B), "every field keeps its value", Input, A + " -> " + B);
    };
    Check(Before.Tests.size() == After.Tests.size() && Before.Datasheet.size() == After.Datasheet.size(),
          "every test and row is kept", Input, FieldsOf(After));
    Same(Before.NominalVolts, After.NominalVolts);
    Same(Before.Exponent, After.Exponent);
    Same(Before.Load.Hours, After.Load.Hours);
    Same(Before.Load.Capacity, After.Load.Capacity);
    Same(Before.Load.Load, After.Load.Load);
    Same(Before.Load.Volts, After.Load.Volts);
    for (std::size_t I = 0; I < Before.Tests.size(); ++I) {
        Same(Before.Tests[I].Texts.Amperes, After.Tests[I].Texts.Amperes);
        Same(Before.Tests[I].Texts.Hours, After.Tests[I].Texts.Hours);
    }
    for (std::size_t I = 0; I < Before.Datasheet.size(); ++I) {
        Same(Before.Datasheet[I].Texts.Hours, After.Datasheet[I].Texts.Hours);
        Same(Before.Datasheet[I].Texts.Capacity, After.Datasheet[I].Texts.Capacity);
    }
    Check(Before.Name == After.Name && Before.Notes == After.Notes && Before.Chemistry == After.Chemistry
              && Before.Law == After.Law && Before.Load.Watts == After.Load.Watts,
          "the battery's own texts are kept", Input);
    Check(Before.Logs == After.Logs && Before.Day.Texts == After.Day.Texts, "the other pages' sections are kept", Input);
}

void CheckLaw(const TBatteryDocument& Document, std::string_view Input)
{
    TBatteryLaw Law;
    try {
        Law = BatteryLaw(Document);
    } catch (const TFailure& Failure) {
        Check(std::string_view(Failure.what()).size() > 0, "a law refused says why", Input);
        return;
    }
    TLawUses Uses;
    Uses.Amperes = 2;
    Uses.RateHours = 20;
    Uses.Monitor = true;
    try {
        const std::string Report = BatteryLawReport(Law, Uses, true);
        Check(Report.find("nan") == std::string::npos && Report.find("inf") == std::string::npos,
              "the report shows no NaN or infinity", Input, Report);
    } catch (const TFailure& Failure) {
        Check(IsWorkbenchFault(Failure.what()), "the law at work fails with a known message", Input,
              Failure.what());
    }
}

void CheckDocument(std::string_view Input)
{
    TBatteryDocument Document;
    try {
        Document = ReadBatteryDocument(Input);
    } catch (const TFailure& Failure) {
        Check(NamesItsPlace(Failure.what()), "a refused file is told with its place", Input, Failure.what());
        return;
    }
    std::string Written;
    try {
        Written = WriteBatteryDocument(Document);
    } catch (const TFailure& Failure) {
        Fail("a battery that was read is written", Input, Failure.what());
    }
    TBatteryDocument Again;
    try {
        Again = ReadBatteryDocument(Written);
    } catch (const TFailure& Failure) {
        Fail("a battery written reads back", Input, std::string(Failure.what()) + " in " + Written);
    }
    CheckFields(Document, Again, Input);
    Check(WriteBatteryDocument(Again) == Written, "a battery written twice is the same text", Input, Written);
    CheckLaw(Again, Input);

    TBatteryDocument FromPages = Again;
    TakePages(FromPages, PagesOf(Again));
    try {
        ReadBatteryDocument(WriteBatteryDocument(FromPages));
    } catch (const TFailure& Failure) {
        Fail("the pages' texts put back give a file that reads", Input, Failure.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string_view Input(reinterpret_cast<const char*>(Data), Size);
    CheckJson(Input);
    CheckDocument(Input);
    return 0;
}
