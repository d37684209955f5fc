#include "CsvRow.h"

#include "Echo.h"

#include "Common/Calculator/Exponent.h"
#include "Common/Calculator/Fields.h"
#include "Common/Calculator/NumberText.h"
#include "Platform/Characters.h"
#include "Platform/Failure.h"

#include <cstdint>
#include <optional>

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

// The steps and order of the window's fields: t1, C1, t2, C2, then the
// currents, each from the values in tenths. Gives how many of the six it
// worked out, all six or up to the one that failed, whose message it leaves
// in Message.
std::size_t WorkOutValues(const TCsvRecord& Record, TRowValues& Values, std::string& Message)
{
    std::int64_t* const Tenths[4] = {&Values.Ratings.T1, &Values.Ratings.C1, &Values.Ratings.T2, &Values.Ratings.C2};
    std::size_t Done = 0;
    try {
        for (; Done < 4; ++Done)
            *Tenths[Done] = Done % 2 == 0 ? NormaliseTimeTenths(Record.Fields[Done])
                                          : NormaliseCapacityTenths(Record.Fields[Done]);
        Values.I1 = CurrentTenths(Values.Ratings.T1, Values.Ratings.C1);
        ++Done;
        Values.I2 = CurrentTenths(Values.Ratings.T2, Values.Ratings.C2);
        ++Done;
    } catch (const TFailure& Failure) {
        Message = ShortenQuoted(ReportText(Failure.what()));
    }
    return Done;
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

namespace {

// A record that gives no four values to work out, written as read with what
// it lacks: a fault, a blank line, the header, too few values, an empty
// one. Nothing when the record holds four values; otherwise whether it
// failed.
std::optional<bool> WriteWithoutValues(const TCsvRecord& Record, TRowRole Role, std::string& Out)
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
    return std::nullopt;
}

// A row whose six values were worked out: with its n, or the failure of
// the exponent's arithmetic. Whether it failed.
bool WriteWorkedRow(const TCsvRecord& Record, const TRowValues& Row, std::string& Out)
{
    std::int64_t Hundredths = 0;
    try {
        Hundredths = ExponentHundredthsOfTenths(Row.Ratings);
    } catch (const TFailure& Failure) {
        AppendFailedRow(Out, Row, ShortenQuoted(ReportText(Failure.what())));
        AppendLaterColumns(Out, Record);
        Out += '\n';
        return true;
    }
    char Line[RowCharsMax];
    Out.append(Line, RowToChars(Row, Hundredths, Line));
    AppendLaterColumns(Out, Record);
    Out += '\n';
    return false;
}

// A row that stopped at its Done-th value: what was worked out, then the
// rest as read, and why.
void WritePartRow(const TCsvRecord& Record, const TRowValues& Row, std::size_t Done, const std::string& Message,
                  std::string& Out)
{
    const std::int64_t Worked[6] = {Row.Ratings.T1, Row.Ratings.C1, Row.Ratings.T2, Row.Ratings.C2, Row.I1, Row.I2};
    char Texts[6][ScaledCharsMax];
    std::string_view Shown[6];
    for (std::size_t I = 0; I < 6; ++I) {
        if (I < Done)
            Shown[I] = std::string_view(Texts[I], TenthsToChars(Worked[I], Texts[I]));
        else if (I < 4)
            Shown[I] = Record.Fields[I];
    }
    std::string_view Values[4];
    for (std::size_t I = 0; I < 4; ++I)
        Values[I] = Shown[I];
    WriteLine(Out, Values, Shown[4], Shown[5], Message, Record);
}

} // namespace

bool ConvertRecord(const TCsvRecord& Record, TRowRole Role, std::string& Out)
{
    if (const std::optional<bool> Failed = WriteWithoutValues(Record, Role, Out))
        return *Failed;
    TRowValues Row;
    std::string Message;
    const std::size_t Done = WorkOutValues(Record, Row, Message);
    if (Done == 6)
        return WriteWorkedRow(Record, Row, Out);
    WritePartRow(Record, Row, Done, Message, Out);
    return true;
}

bool TryRowValues(const TCsvRecord& Record, TRowValues& Values)
{
    if (Record.Fault != TCsvFault::None || Record.Fields.size() < 4)
        return false;
    // Nearly every row of a large file: four values in their plain form,
    // read without a call. Such a value is not blank, so there are four.
    const std::string_view* const Fields = Record.Fields.data();
    TRatingTenths& R = Values.Ratings;
    if (TryPlainTimeTenths(Fields[0], R.T1) && TryPlainCapacityTenths(Fields[1], R.C1)
        && TryPlainTimeTenths(Fields[2], R.T2) && TryPlainCapacityTenths(Fields[3], R.C2)) {
        Values.I1 = CurrentTenths(R.T1, R.C1);
        Values.I2 = CurrentTenths(R.T2, R.C2);
        return true;
    }
    if (Record.BlankLine || ValueCount(Record) < 4)
        return false;
    for (std::size_t I = 0; I < 4; ++I)
        if (IsBlankField(Record.Fields[I]))
            return false;
    std::string Message;
    return WorkOutValues(Record, Values, Message) == 6;
}

std::size_t RowToChars(const TRowValues& Values, std::int64_t Hundredths, char* Out)
{
    // Everything here is the core's own text: digits, ".", "-", nothing that
    // needs quoting.
    const std::int64_t Tenths[6] = {Values.Ratings.T1, Values.Ratings.C1, Values.Ratings.T2,
                                    Values.Ratings.C2, Values.I1,         Values.I2};
    std::size_t Length = 0;
    TTenthsDigits Digits[6];
    THundredthsDigits Exponent;
    bool Quick = TryHundredthsDigits(Hundredths, Exponent);
    // Two values in one word where both fit four digits, as a row's values
    // nearly always do.
    for (std::size_t I = 0; I < 6; I += 2)
        if (!TryTenthsDigitsOfTwo(Tenths[I], Tenths[I + 1], Digits[I], Digits[I + 1]))
            Quick = TryTenthsDigits(Tenths[I], Digits[I]) && TryTenthsDigits(Tenths[I + 1], Digits[I + 1]) && Quick;
    if (Quick) {
        // All digits first, then their places: no text waits for the length
        // of the one before it to be worked out.
        for (const TTenthsDigits& Value : Digits) {
            Length += PutTenthsDigits(Value, Out + Length);
            Out[Length++] = ',';
        }
        return Length + PutHundredthsDigits(Exponent, Out + Length);
    }
    for (const std::int64_t Value : Tenths) {
        Length += TenthsToChars(Value, Out + Length);
        Out[Length++] = ',';
    }
    return Length + ScaledToChars(2, Hundredths, Out + Length);
}

void AppendFailedRow(std::string& Out, const TRowValues& Values, std::string_view Message)
{
    char Line[RowCharsMax];
    // The line up to the exponent's column, its comma included.
    std::size_t Length = RowToChars(Values, 0, Line);
    while (Line[Length - 1] != ',')
        --Length;
    Out.append(Line, Length);
    AppendCsvField(Out, Message);
}

void AppendLaterColumns(std::string& Out, const TCsvRecord& Record)
{
    for (std::size_t I = 4; I < Record.Fields.size(); ++I) {
        Out += ',';
        AppendCsvField(Out, Record.Fields[I]);
    }
}

} // namespace Voltmere
