// The command-line tool's --csv mode: arbitrary bytes through the streaming
// CSV reader and the row conversion. No row is lost or invented: the rows the
// reader hands over match an independent count by the CSV grammar, however the
// stream is cut into pieces, and every row comes out of the conversion again.
//
// Input: one mode byte, four bytes that cut the stream into pieces (1 to 64
// bytes each, in turn), then the payload.
//   bit 0 of the mode: the payload is not a CSV stream but rows of fields
//     ('\n' between rows, '\x1f' between fields) that the tool's own writer
//     turns into one; reading that back must give the same fields
//   bit 1: rows written with "\r\n" instead of "\n"
//   bit 2: the system separator is "," (else "."), set as the tool's main does

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CsvReader.h"
#include "CsvTable.h"
#include "FuzzCheck.h"
#include "Common/NumberText.h"
#include "Platform/Failure.h"
#include "Platform/FloatText.h"

using namespace Voltmere;
using namespace VoltmereFuzz;

namespace {

constexpr std::size_t MaxInput = 64 * 1024;

using TRows = std::vector<std::vector<std::string>>;

struct TCollected {
    TRows Rows;               // the kept fields of each row
    std::vector<std::size_t> Counts; // how many fields each row had
};

void Collect(const TCsvReader::TRow& Row, void* Context)
{
    auto* Out = static_cast<TCollected*>(Context);
    Out->Rows.emplace_back(Row.Fields, Row.Fields + Row.Kept);
    Out->Counts.push_back(Row.Count);
}

std::vector<std::size_t> Pieces(const std::uint8_t* Cuts)
{
    return {Cuts[0] % 64u + 1u, Cuts[1] % 64u + 1u, Cuts[2] % 64u + 1u, Cuts[3] % 64u + 1u};
}

template <typename TFeeder>
void FeedInPieces(TFeeder& Feeder, std::string_view Stream, const std::vector<std::size_t>& Sizes)
{
    std::size_t At = 0;
    for (std::size_t I = 0; At < Stream.size(); ++I) {
        const std::size_t Size = std::min(Sizes[I % Sizes.size()], Stream.size() - At);
        Check(Feeder.Feed(Stream.data() + At, Size), "a short stream is read to its end", Stream);
        At += Size;
    }
    Feeder.Finish();
}

TCollected Read(std::string_view Stream, const std::vector<std::size_t>& Sizes)
{
    TCollected Out;
    TCsvReader Reader(Collect, &Out);
    FeedInPieces(Reader, Stream, Sizes);
    return Out;
}

// The field count of each row by the grammar the reader follows: rows end at
// an unquoted CR or LF; a line of nothing but spaces and tabs is no row; a
// field that opens with a quote runs to a closing quote that is followed by a
// comma, a line break or the end (spaces may stand between), "" inside it is
// a quote; any other quote is an ordinary character.
std::vector<std::size_t> CountByGrammar(std::string_view Stream)
{
    enum TState { RowNotBegun, FieldNotBegun, Unquoted, Quoted, QuoteSeen };
    std::vector<std::size_t> Counts;
    TState State = RowNotBegun;
    std::size_t Fields = 0;
    bool SpaceAfterQuote = false;
    const auto EndRow = [&] {
        Counts.push_back(Fields + 1);
        Fields = 0;
        State = RowNotBegun;
    };
    for (const char C : Stream) {
        const bool Space = C == ' ' || C == '\t';
        const bool Break = C == '\r' || C == '\n';
        switch (State) {
        case RowNotBegun:
        case FieldNotBegun:
            if (Space)
                break;
            if (Break) {
                if (State == FieldNotBegun)
                    EndRow();
            } else if (C == ',') {
                ++Fields;
                State = FieldNotBegun;
            } else {
                State = C == '"' ? Quoted : Unquoted;
            }
            break;
        case Unquoted:
            if (C == ',') {
                ++Fields;
                State = FieldNotBegun;
            } else if (Break) {
                EndRow();
            }
            break;
        case Quoted:
            if (C == '"') {
                State = QuoteSeen;
                SpaceAfterQuote = false;
            }
            break;
        case QuoteSeen:
            if (C == ',') {
                ++Fields;
                State = FieldNotBegun;
            } else if (Break) {
                EndRow();
            } else if (Space) {
                SpaceAfterQuote = true;
            } else if (C == '"' && SpaceAfterQuote) {
                SpaceAfterQuote = false; // a stray quote, still maybe the end
            } else {
                State = Quoted; // "" or a character after a stray quote
            }
            break;
        }
    }
    if (State != RowNotBegun)
        EndRow();
    return Counts;
}

bool IsTwoDecimals(std::string_view Text) { return IsFixedPoint(Text, 2); }

// What the result column of a converted row may hold.
bool IsKnownResult(std::string_view N)
{
    if (N.empty() || N == "n" || IsTwoDecimals(N))
        return true;
    for (const std::string_view Message : {MsgInvalidOp, MsgOverflow, MsgZeroDivide})
        if (N == std::string(Message) + ".")
            return true;
    constexpr std::string_view Conversion = "' is not a valid floating point value.";
    if (N.size() > Conversion.size() && N.front() == '\'' && N.ends_with(Conversion))
        return true;
    if (N.starts_with("Expected 4 values but found "))
        return true;
    for (const std::string_view Name : {"t1", "C1", "t2", "C2"})
        if (N == std::string(Name) + " is empty")
            return true;
    return false;
}

void CheckConversion(std::string_view Stream, const std::vector<std::size_t>& Sizes, std::size_t Rows)
{
    TCsvTable Table;
    FeedInPieces(Table, Stream, Sizes);
    Check(Table.Rows() == Rows, "every row read is converted", Stream, std::to_string(Table.Rows()));

    // Every row comes out, with its three new columns.
    const TCollected Out = Read(Table.Output(), {4096});
    Check(Out.Rows.size() == Rows, "every row comes out", Stream, Table.Output());
    std::size_t Failed = 0;
    for (std::size_t I = 0; I < Out.Rows.size(); ++I) {
        Check(Out.Counts[I] == 7, "a row comes out with seven columns", Stream, Table.Output());
        const std::string& N = Out.Rows[I][6];
        Check(IsKnownResult(N), "a row's result is a number or a known message", Stream, N);
        if (!N.empty() && N != "n" && !IsTwoDecimals(N))
            ++Failed;
    }
    Check(Failed == Table.FailedRows(), "the failed rows are counted", Stream, std::to_string(Table.FailedRows()));
}

// Rows of fields through the tool's own writer and back through the reader.
void CheckWrittenRows(std::string_view Payload, bool CrLf, const std::vector<std::size_t>& Sizes)
{
    TRows Rows(1);
    Rows.back().emplace_back();
    for (const char C : Payload) {
        if (C == '\n') {
            Rows.emplace_back(1);
        } else if (C == '\x1f') {
            Rows.back().emplace_back();
        } else {
            Rows.back().back() += C;
        }
    }
    std::string Stream;
    TRows Expected;
    for (const auto& Row : Rows) {
        // A row of one empty field is an empty line, which no reader keeps;
        // the tool never writes one (its rows have seven columns).
        if (Row.size() == 1 && Row[0].empty())
            continue;
        for (std::size_t I = 0; I < Row.size(); ++I) {
            if (I > 0)
                Stream += ',';
            AppendCsvField(Stream, Row[I]);
        }
        Stream += CrLf ? "\r\n" : "\n";
        Expected.emplace_back(Row.begin(), Row.begin() + std::min(Row.size(), TCsvReader::MaxKeptFields));
    }
    const TCollected Got = Read(Stream, Sizes);
    Check(Got.Rows.size() == Expected.size(), "every written row is read back", Stream,
          std::to_string(Got.Rows.size()) + " of " + std::to_string(Expected.size()));
    for (std::size_t I = 0; I < Expected.size(); ++I)
        Check(Got.Rows[I] == Expected[I], "a written row reads back with the same fields", Stream,
              std::to_string(I));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size < 5 || Size > MaxInput)
        return -1;
    const unsigned Mode = Data[0];
    SystemDecimalChar = DecimalSeparator = (Mode & 4) ? ',' : '.';
    const std::vector<std::size_t> Sizes = Pieces(Data + 1);
    const std::string_view Payload(reinterpret_cast<const char*>(Data + 5), Size - 5);

    if (Mode & 1) {
        CheckWrittenRows(Payload, (Mode & 2) != 0, Sizes);
        return 0;
    }

    const TCollected InPieces = Read(Payload, Sizes);
    const TCollected Whole = Read(Payload, {Payload.size() + 1});
    Check(InPieces.Rows == Whole.Rows && InPieces.Counts == Whole.Counts,
          "the rows do not depend on how the stream is cut", Payload);
    Check(InPieces.Counts == CountByGrammar(Payload), "the reader yields the rows and fields of the grammar",
          Payload, std::to_string(InPieces.Counts.size()) + " rows");
    CheckConversion(Payload, Sizes, InPieces.Rows.size());
    return 0;
}
