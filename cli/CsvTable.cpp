#include "CsvTable.h"

#include "Common/Exponent.h"
#include "Common/Fields.h"
#include "Common/NumberText.h"
#include "Platform/Failure.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace Voltmere {

namespace {

constexpr std::size_t BlockSize = 1 << 16;
constexpr const char* RatingNames[4] = {"t1", "C1", "t2", "C2"};

bool IsBlank(std::string_view Field)
{
    return Field.find_first_not_of(" \t") == std::string_view::npos;
}

// Column names hold letters; the values of a datasheet table do not.
bool HasLetter(std::string_view Field)
{
    for (const char C : Field)
        if ((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'))
            return true;
    return false;
}

// Fields a spreadsheet pads a short row with do not count.
std::size_t ValueCount(const TCsvReader::TRow& Row)
{
    std::size_t Count = Row.Count;
    while (Count > 0 && Count <= Row.Kept && IsBlank(Row.Fields[Count - 1]))
        --Count;
    return Count;
}

} // namespace

TCsvTable::TCsvTable()
    : Reader(OnRow, this)
    , Normalised{TTextMemo(4096), TTextMemo(4096), TTextMemo(4096), TTextMemo(4096)}
    , Currents{TTextMemo(1024), TTextMemo(1024)}
{
    Out.reserve(BlockSize * 2);
}

bool TCsvTable::Feed(const char* Data, std::size_t Length)
{
    return Reader.Feed(Data, Length);
}

void TCsvTable::Finish()
{
    Reader.Finish();
}

void TCsvTable::OnRow(const TCsvReader::TRow& Row, void* Self)
{
    static_cast<TCsvTable*>(Self)->ConvertRow(Row);
}

void TCsvTable::WriteRow(const std::string* Row, std::size_t Count)
{
    for (std::size_t I = 0; I < Count; ++I) {
        if (I > 0)
            Out += ',';
        AppendCsvField(Out, Row[I]);
    }
    Out += '\n';
}

void TCsvTable::ConvertRow(const TCsvReader::TRow& Row)
{
    ++RowCount;
    const std::size_t Values = ValueCount(Row);
    for (std::size_t I = 0; I < 4; ++I) {
        if (I < Row.Kept)
            Columns[I] = Row.Fields[I];
        else
            Columns[I].clear();
    }
    for (std::size_t I = 4; I < 7; ++I)
        Columns[I].clear();

    // A spreadsheet's empty line keeps its place in the output.
    if (Values == 0) {
        WriteRow(Columns, 7);
        return;
    }

    // Only the first row with values can name the columns; it does so when
    // one of its fields holds a letter. Any later row is data, whatever it
    // holds, so no row is ever skipped.
    if (!SeenValues) {
        SeenValues = true;
        bool Header = false;
        for (std::size_t I = 0; I < Row.Kept && !Header; ++I)
            Header = HasLetter(Row.Fields[I]);
        if (Header) {
            Columns[4] = "I1";
            Columns[5] = "I2";
            Columns[6] = "n";
            WriteRow(Columns, 7);
            return;
        }
    }

    std::string& Result = Columns[6];
    if (Values != 4) {
        Result = "Expected 4 values but found " + std::to_string(Values);
    } else {
        for (std::size_t I = 0; I < 4 && Result.empty(); ++I)
            if (IsBlank(Columns[I]))
                Result = std::string(RatingNames[I]) + " is empty";
    }
    if (Result.empty()) {
        // The same steps and order as the window's fields: t1, C1, t2, C2,
        // then the currents and the exponent. A row's failure is that row's
        // result; the rows after it go on.
        try {
            for (std::size_t I = 0; I < 4; ++I) {
                Key = Columns[I];
                Normalised[I].Get(Key, Columns[I], [&](std::string& Out) {
                    Out = I % 2 == 0 ? NormaliseTime(Key) : NormaliseCapacity(Key);
                });
            }
            for (std::size_t I = 0; I < 2; ++I) {
                const std::string& Time = Columns[2 * I];
                const std::string& Capacity = Columns[2 * I + 1];
                Key.assign(Time).append(1, ',').append(Capacity);
                Currents[I].Get(Key, Columns[4 + I], [&](std::string& Out) {
                    Out = CurrentText(Time, Capacity, I == 0 ? "I1" : "I2");
                });
            }
            Result = ExponentText(Columns[0], Columns[1], Columns[2], Columns[3]);
        } catch (const TFailure& Failure) {
            Result = ReportText(Failure.what());
            ++FailedCount;
        }
    } else {
        ++FailedCount;
    }
    WriteRow(Columns, 7);
}

TCsvOutcome ConvertCsv(std::FILE* In, std::FILE* Out)
{
    TCsvOutcome Outcome;
    TCsvTable Table;
    std::vector<char> Block(BlockSize);
    bool Readable = true;

    const auto Drain = [&](bool Force) {
        std::string& Text = Table.Output();
        if (Text.size() < BlockSize && !Force)
            return true;
        const bool Written = std::fwrite(Text.data(), 1, Text.size(), Out) == Text.size();
        Text.clear();
        return Written;
    };

    bool Writable = true;
    while (Readable && Writable) {
        const std::size_t Got = std::fread(Block.data(), 1, Block.size(), In);
        if (Got == 0)
            break;
        if (!Table.Feed(Block.data(), Got)) {
            Outcome.Error = "a field is longer than " + std::to_string(TCsvReader::MaxFieldLength)
                          + " bytes (is a quote left open?)";
            Readable = false;
        }
        Writable = Drain(false);
    }
    if (Outcome.Error.empty() && std::ferror(In))
        Outcome.Error = std::string("cannot read: ") + std::strerror(errno);
    if (Outcome.Error.empty())
        Table.Finish();
    if (Writable)
        Writable = Drain(true) && std::fflush(Out) == 0;
    if (!Writable && Outcome.Error.empty())
        Outcome.Error = std::string("cannot write: ") + std::strerror(errno);

    Outcome.Rows = Table.Rows();
    Outcome.FailedRows = Table.FailedRows();
    return Outcome;
}

} // namespace Voltmere
