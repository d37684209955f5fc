#include "CsvRow.h"

#include "Echo.h"

#include "Common/Calculator/Exponent.h"
#include "Common/Calculator/Fields.h"
#include "Common/Calculator/NumberText.h"
#include "Platform/Characters.h"
#include "Platform/Failure.h"

#include <cstdint>

namespace Voltmere {

void AppendCsvField(std::string& Out, std::string_view Field)
{
    bool Quote = !Field.empty() && (IsCellSpace(Field.front()) || IsCellSpace(Field.back()));
    if (!Quote)
        for (const char C : Field)
            if (C == ',' || C == '"' || C == '\r' || C == '\n') {
                Quote = true;
                break;
            }
    if (!Quote) {
        Out += Field;
        return;
    }
    Out += '"';
    for (const char C : Field) {
        if (C == '"')
            Out += '"';
        Out += C;
    }
    Out += '"';
}

namespace {

constexpr const char* ColumnNames[4] = {"t1", "C1", "t2", "C2"};

// Fields a spreadsheet pads a short row with do not count as values.
std::size_t ValueCount(const TCsvRecord& Record)
{
    std::size_t Count = Record.Fields.size();
    while (Count > 0 && IsBlankField(Record.Fields[Count - 1]))
        --Count;
    return Count;
}

// The general line: four value columns (missing ones empty), the currents,
// the result, then the columns after the fourth, each quoted as needed.
void WriteLine(std::string& Out, const std::string_view (&Values)[4], std::string_view I1, std::string_view I2,
               std::string_view Result, const TCsvRecord& Record)
{
    for (const std::string_view Value : Values) {
        AppendCsvField(Out, Value);
        Out += ',';
    }
    AppendCsvField(Out, I1);
    Out += ',';
    AppendCsvField(Out, I2);
    Out += ',';
    AppendCsvField(Out, Result);
    for (std::size_t I = 4; I < Record.Fields.size(); ++I) {
        Out += ',';
        AppendCsvField(Out, Record.Fields[I]);
    }
    Out += '\n';
}

void AsRead(const TCsvRecord& Record, std::string_view (&Values)[4])
{
    for (std::size_t I = 0; I < 4; ++I)
        Values[I] = I < Record.Fields.size() ? Record.Fields[I] : std::string_view();
}

} // namespace

bool HasValues(const TCsvRecord& Record)
{
    return ValueCount(Record) > 0;
}

bool IsPlainNumber(std::string_view Field)
{
    std::size_t I = 0;
    const std::size_t Size = Field.size();
    while (I < Size && Field[I] == ' ')
        ++I;
    if (I < Size && (Field[I] == '+' || Field[I] == '-'))
        ++I;
    while (I < Size && Field[I] == ' ')
        ++I;
    bool Digit = false;
    bool Mark = false;
    for (; I < Size; ++I) {
        if (IsDigit(Field[I]))
            Digit = true;
        else if ((Field[I] == '.' || Field[I] == ',') && !Mark)
            Mark = true;
        else
            break;
    }
    while (I < Size && Field[I] == ' ')
        ++I;
    return Digit && I == Size;
}

bool LooksLikeHeader(const TCsvRecord& Record)
{
    for (const std::string_view Field : Record.Fields)
        if (IsPlainNumber(Field))
            return false;
    return true;
}

bool HeaderHoldsNumbers(const TCsvRecord& Record)
{
    for (const std::string_view Field : Record.Fields) {
        const std::size_t First = Field.find_first_not_of(" +-");
        if (First != std::string_view::npos && IsDigit(Field[First]))
            return true;
    }
    return false;
}

bool ConvertRecord(const TCsvRecord& Record, TRowRole Role, std::string& Out)
{
    std::string_view Values[4];
    if (Record.Fault != TCsvFault::None) {
        AsRead(Record, Values);
        WriteLine(Out, Values, {}, {}, FaultMessage(Record), Record);
        return true;
    }
    if (Record.BlankLine) {
        Out += '\n';
        return false;
    }
    if (Role == TRowRole::Header) {
        AsRead(Record, Values);
        WriteLine(Out, Values, "I1", "I2", "n", Record);
        return false;
    }

    const std::size_t Count = ValueCount(Record);
    if (Count == 0) {
        AsRead(Record, Values);
        WriteLine(Out, Values, {}, {}, {}, Record);
        return false;
    }
    if (Count < 4) {
        AsRead(Record, Values);
        WriteLine(Out, Values, {}, {},
                  "Expected 4 values but found " + std::to_string(Count) + " (line " + std::to_string(Record.Line) + ")",
                  Record);
        return true;
    }
    for (std::size_t I = 0; I < 4; ++I) {
        if (IsBlankField(Record.Fields[I])) {
            AsRead(Record, Values);
            WriteLine(Out, Values, {}, {}, std::string(ColumnNames[I]) + " is empty", Record);
            return true;
        }
    }

    // The steps and order of the window's fields: t1, C1, t2, C2, then the
    // currents and the exponent, each from the values in tenths.
    std::int64_t Tenths[4];
    std::int64_t Currents[2];
    std::size_t Done = 0;
    try {
        for (; Done < 4; ++Done)
            Tenths[Done] = Done % 2 == 0 ? NormaliseTimeTenths(Record.Fields[Done])
                                         : NormaliseCapacityTenths(Record.Fields[Done]);
        for (; Done < 6; ++Done)
            Currents[Done - 4] = CurrentTenths(Tenths[2 * (Done - 4)], Tenths[2 * (Done - 4) + 1]);
        const std::int64_t Hundredths =
            ExponentHundredthsOfTenths(TRatingTenths{Tenths[0], Tenths[1], Tenths[2], Tenths[3]});

        // Everything up to here is the core's own text: digits, ".", "-",
        // nothing that needs quoting. The line is put together in place.
        char Line[8 * ScaledCharsMax];
        std::size_t Length = 0;
        for (std::size_t I = 0; I < 4; ++I) {
            Length += TenthsToChars(Tenths[I], Line + Length);
            Line[Length++] = ',';
        }
        for (std::size_t I = 0; I < 2; ++I) {
            Length += TenthsToChars(Currents[I], Line + Length);
            Line[Length++] = ',';
        }
        Length += ScaledToChars(2, Hundredths, Line + Length);
        Out.append(Line, Length);
        for (std::size_t I = 4; I < Record.Fields.size(); ++I) {
            Out += ',';
            AppendCsvField(Out, Record.Fields[I]);
        }
        Out += '\n';
        return false;
    } catch (const TFailure& Failure) {
        // What was worked out, then the rest as read.
        char Texts[6][ScaledCharsMax];
        std::string_view Shown[6];
        for (std::size_t I = 0; I < 6; ++I) {
            if (I < Done) {
                const std::int64_t Value = I < 4 ? Tenths[I] : Currents[I - 4];
                Shown[I] = std::string_view(Texts[I], TenthsToChars(Value, Texts[I]));
            } else if (I < 4) {
                Shown[I] = Record.Fields[I];
            }
        }
        for (std::size_t I = 0; I < 4; ++I)
            Values[I] = Shown[I];
        WriteLine(Out, Values, Shown[4], Shown[5], ShortenQuoted(ReportText(Failure.what())), Record);
        return true;
    }
}

} // namespace Voltmere
