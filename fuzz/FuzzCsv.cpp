// The command-line tool's --csv mode: arbitrary bytes through the strict
// record reader and the row conversion. No record is lost or invented: the
// records do not depend on how the stream is cut or how large the reader's
// buffer is beyond the longest record, a stream without quotes gives one
// record per line, every record comes out again as one valid CSV record,
// what the tool writes reads back field for field, and the stream, with its
// rows in batches, writes what the records converted one by one write.
//
// Input: one mode byte, four bytes that cut the stream into pieces (1 to 64
// bytes each, in turn), then the payload.
//   bit 0 of the mode: the payload is not a CSV stream but rows of fields
//     ('\n' between rows, '\x1f' between fields) that the tool's own writer
//     turns into one; reading that back must give the same fields
//   bit 1: a small reader buffer (64 bytes and up), so records that do not
//     fit are reached; otherwise one that holds the whole stream
//   bit 2: the decimal separator is "," (else "."), set as the tool's main does

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "CsvRecords.h"
#include "CsvRow.h"
#include "CsvStream.h"
#include "HeaderChoice.h"
#include "Output.h"
#include "FuzzCheck.h"
#include "Platform/Locale.h"

using namespace Voltmere;
using namespace VoltmereFuzz;

namespace {

constexpr std::size_t MaxInput = 64 * 1024;

struct TPieces {
    std::string_view Data;
    std::vector<std::size_t> Sizes;
    std::size_t At = 0;
    std::size_t Turn = 0;
};

long ReadPieces(void* Context, char* Buffer, std::size_t Size)
{
    auto* P = static_cast<TPieces*>(Context);
    const std::size_t Count =
        std::min({P->Data.size() - P->At, P->Sizes[P->Turn++ % P->Sizes.size()], Size});
    std::memcpy(Buffer, P->Data.data() + P->At, Count);
    P->At += Count;
    return static_cast<long>(Count);
}

struct TRead {
    std::vector<std::string> Fields;
    std::size_t Line = 0;
    TCsvFault Fault = TCsvFault::None;
    std::size_t FaultField = 0;
    bool BlankLine = false;
    bool operator==(const TRead&) const = default;
};

std::vector<TRead> Read(std::string_view Stream, const std::vector<std::size_t>& Sizes, std::size_t BufferSize,
                        std::string* Converted = nullptr)
{
    TPieces Pieces{Stream, Sizes};
    TCsvReader Reader(ReadPieces, &Pieces, BufferSize);
    TCsvRecord Record;
    std::vector<TRead> Out;
    while (Reader.Next(Record)) {
        TRead R;
        for (const std::string_view Field : Record.Fields)
            R.Fields.emplace_back(Field);
        R.Line = Record.Line;
        R.Fault = Record.Fault;
        R.FaultField = Record.FaultField;
        R.BlankLine = Record.BlankLine;
        Out.push_back(std::move(R));
        if (Converted != nullptr)
            ConvertRecord(Record, Out.size() == 1 ? TRowRole::Header : TRowRole::Data, *Converted);
    }
    Check(!Reader.SourceFailed(), "a memory source never fails", Stream);
    return Out;
}

std::size_t LongestLine(std::string_view Stream)
{
    std::size_t Longest = 0, Start = 0;
    for (std::size_t I = 0; I <= Stream.size(); ++I)
        if (I == Stream.size() || Stream[I] == '\n') {
            Longest = std::max(Longest, I - Start + 1);
            Start = I + 1;
        }
    return Longest;
}

void CheckStream(std::string_view Payload, const std::vector<std::size_t>& Sizes, std::size_t BufferSize)
{
    std::string Converted;
    const std::vector<TRead> InPieces = Read(Payload, Sizes, BufferSize, &Converted);
    const std::vector<TRead> Whole = Read(Payload, {Payload.size() + 1}, BufferSize);
    Check(InPieces == Whole, "the records do not depend on how the stream is cut", Payload);
    if (Payload.size() + 1 < BufferSize) {
        const std::vector<TRead> Roomy = Read(Payload, Sizes, Payload.size() + 2);
        Check(InPieces == Roomy, "a buffer that holds the stream reads the same records", Payload);
    }

    for (std::size_t I = 1; I < InPieces.size(); ++I)
        Check(InPieces[I].Line > InPieces[I - 1].Line, "records begin on later and later lines", Payload);

    // Without a quote every line is a record, faulty or not.
    if (Payload.find('"') == std::string_view::npos) {
        std::size_t Lines = static_cast<std::size_t>(std::count(Payload.begin(), Payload.end(), '\n'));
        if (!Payload.empty() && Payload.back() != '\n')
            ++Lines;
        Check(InPieces.size() == Lines, "a stream without quotes gives one record per line", Payload,
              std::to_string(InPieces.size()) + " of " + std::to_string(Lines));
        for (std::size_t I = 0; I < InPieces.size(); ++I)
            Check(InPieces[I].Line == I + 1, "the record of a line names that line", Payload);
    }

    // Every record comes out as one record the reader takes without fault.
    const std::vector<TRead> Out = Read(Converted, {Converted.size() + 1}, Converted.size() + 2);
    Check(Out.size() == InPieces.size(), "every record comes out once", Payload,
          std::to_string(Out.size()) + " of " + std::to_string(InPieces.size()));
    for (std::size_t I = 0; I < Out.size(); ++I) {
        Check(Out[I].Fault == TCsvFault::None, "the output is valid CSV", Payload, Converted);
        if (!InPieces[I].BlankLine)
            Check(Out[I].Fields.size() >= 7, "a record comes out with its three result columns", Payload,
                  Converted);
        if (InPieces[I].Fault == TCsvFault::None && InPieces[I].Fields.size() > 4)
            Check(std::equal(InPieces[I].Fields.begin() + 4, InPieces[I].Fields.end(), Out[I].Fields.begin() + 7),
                  "the columns after the fourth stay in place", Payload, Converted);
    }
}

// The stream, which holds rows of values in batches and converts them
// together, writes what the records converted one by one write, and counts
// the same failures. (Compared while the output stays within one block,
// which is written only when full.)
void CheckBatches(std::string_view Payload, const std::vector<std::size_t>& Sizes, std::size_t BufferSize)
{
    std::string OneByOne;
    std::size_t Records = 0, Failed = 0;
    {
        TPieces Pieces{Payload, Sizes};
        TCsvReader Reader(ReadPieces, &Pieces, BufferSize);
        TCsvRecord Record;
        bool Decided = false;
        while (Reader.Next(Record)) {
            TRowRole Role = TRowRole::Data;
            if (!Decided && (Record.Fault != TCsvFault::None || HasValues(Record))) {
                Decided = true;
                if (Record.Fault == TCsvFault::None)
                    Role = TRowRole::Header;
            }
            ++Records;
            Failed += ConvertRecord(Record, Role, OneByOne) ? 1 : 0;
        }
    }
    if (OneByOne.size() >= TOutput::BlockSize)
        return;
    TPieces Pieces{Payload, Sizes};
    TCsvReader Reader(ReadPieces, &Pieces, BufferSize);
    TOutput Out(-1);
    const TCsvOutcome Outcome = ConvertCsv(Reader, Out, THeaderChoice::Header);
    Check(Out.Text() == OneByOne, "the stream writes what the records converted one by one write", Payload,
          Out.Text());
    Check(Outcome.Records == Records && Outcome.FailedRecords == Failed, "the stream counts the records and failures",
          Payload, std::to_string(Outcome.Records) + " records, " + std::to_string(Outcome.FailedRecords) + " failed");
}

// Rows of fields through the tool's own writer and back through the reader.
void CheckWrittenRows(std::string_view Payload, bool SmallBuffer, const std::vector<std::size_t>& Sizes)
{
    std::vector<std::vector<std::string>> Rows(1, std::vector<std::string>(1));
    for (const char C : Payload) {
        if (C == '\n')
            Rows.emplace_back(1);
        else if (C == '\x1f')
            Rows.back().emplace_back();
        else
            Rows.back().back() += C;
    }
    std::string Stream;
    for (const auto& Row : Rows) {
        for (std::size_t I = 0; I < Row.size(); ++I) {
            if (I > 0)
                Stream += ',';
            AppendCsvField(Stream, Row[I]);
        }
        Stream += '\n';
    }
    const std::vector<TRead> Got =
        Read(Stream, Sizes, SmallBuffer ? std::max<std::size_t>(64, LongestLine(Stream) + 1) : Stream.size() + 2);
    Check(Got.size() == Rows.size(), "every written row is read back", Stream,
          std::to_string(Got.size()) + " of " + std::to_string(Rows.size()));
    for (std::size_t I = 0; I < Rows.size(); ++I)
        Check(Got[I].Fault == TCsvFault::None && Got[I].Fields == Rows[I],
              "a written row reads back with the same fields", Stream, std::to_string(I));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size < 5 || Size > MaxInput)
        return -1;
    const unsigned Mode = Data[0];
    SetDecimalSeparator((Mode & 4) ? ',' : '.');
    const std::vector<std::size_t> Sizes = {Data[1] % 64u + 1u, Data[2] % 64u + 1u, Data[3] % 64u + 1u,
                                            Data[4] % 64u + 1u};
    const std::string_view Payload(reinterpret_cast<const char*>(Data + 5), Size - 5);
    const bool SmallBuffer = (Mode & 2) != 0;

    if (Mode & 1) {
        CheckWrittenRows(Payload, SmallBuffer, Sizes);
        return 0;
    }
    // A buffer that holds the whole stream reads as the tool's megabyte
    // does, at a fraction of the cost per run.
    CheckStream(Payload, Sizes, SmallBuffer ? 64 + (Mode >> 3) * 16 : Payload.size() + 2);
    CheckBatches(Payload, Sizes, SmallBuffer ? 64 + (Mode >> 3) * 16 : Payload.size() + 2);
    return 0;
}
