#pragma once
// The records of a CSV stream, read strictly and with flat memory.
//
// A record is one line, or more when a quoted field holds line breaks. A
// field that opens with a quote (spaces and tabs may stand before it) runs
// to a closing quote, "" inside it being a quote, and only a comma, a line
// break or the end may follow the closing quote (spaces and tabs again
// allowed). Any other quote is a fault of the record. Lines end in "\n" or
// "\r\n".
//
// The input is held in one buffer of fixed size; fields are views into it,
// so a line of plain fields is split where it lies, and only a quoted field
// with "" in it is copied. A record that is malformed is handed over with
// its fault and the line where it began, and reading resumes on the line
// after that one: a stray or open quote costs its own line, never the rest
// of the stream. Nothing grows with the length of a line or of the stream: a
// field longer than MaxFieldLength, or a record longer than the buffer, is
// a fault of its record and the bytes up to the next line are skipped.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Voltmere {

enum class TCsvFault {
    None,
    TextAfterQuote,   // something other than a comma or a line end after a closing quote
    QuoteInField,     // a quote inside a field that did not open with one
    QuoteOpenAtEnd,   // the input ended inside a quoted field
    FieldTooLong,     // a field beyond MaxFieldLength
    QuotedTooLong,    // a quoted field beyond MaxFieldLength, likely an open quote
    RecordTooLong,    // a record beyond the buffer
};

struct TCsvRecord {
    // The fields read; for a malformed record, the ones read before the
    // fault. Views into the reader's buffers, valid until the next record.
    std::vector<std::string_view> Fields;
    std::size_t Line = 0;  // the line it began on, from 1
    TCsvFault Fault = TCsvFault::None;
    std::size_t FaultField = 0; // the field with the fault, from 1

    // An empty line: a single empty field that was not quoted.
    bool BlankLine = false;

    // The reader's buffer size, the longest record it can hold.
    std::size_t Longest = 0;
};

// Where the bytes come from: fills Buffer with up to Size bytes and gives
// how many, 0 at the end, -1 on an error (errno set).
using TCsvSource = long (*)(void* Context, char* Buffer, std::size_t Size);

class TCsvReader {
public:
    static constexpr std::size_t MaxFieldLength = 65535;
    static constexpr std::size_t DefaultBufferSize = std::size_t(1) << 20;

    // A buffer far smaller than the default only suits a fuzzer, which
    // wants to reach the record that does not fit.
    TCsvReader(TCsvSource Source, void* Context, std::size_t BufferSize = DefaultBufferSize);

    // The next record; false at the end of the input or when the source
    // failed (then SourceFailed, with errno as the source left it in
    // SourceErrno).
    bool Next(TCsvRecord& Record);

    bool SourceFailed() const { return Failed; }
    int SourceErrno() const { return FailedErrno; }

private:
    enum class TParse { Complete, NeedMore, Fault };
    TParse Parse(TCsvRecord& Record);
    void StartRecord(TCsvRecord& Record);
    TParse ParseSlowly(TCsvRecord& Record);
    TParse FaultIn(TCsvRecord& Record, TCsvFault Kind);
    TParse Unquote(TCsvRecord& Record, const char* Piece, const char* Last, const char*& Closing);
    bool Refill();
    // After a fault: on to the line after the one the record began on.
    void SkipFirstLine();

    TCsvSource Source;
    void* Context;
    std::vector<char> Buffer;
    std::size_t Begin = 0, End = 0; // unread bytes
    bool AtEnd = false;
    bool Failed = false;
    int FailedErrno = 0;
    bool Skipping = false; // dropping bytes up to the next line break
    std::size_t Line = 1;  // the line the next record begins on
    std::size_t Consumed = 0; // bytes of the record just parsed
    std::size_t LinesInRecord = 0;
    std::string Unquoted; // quoted fields with "" in them, unescaped
};

// The message for a malformed record, naming the fault and its line.
std::string FaultMessage(const TCsvRecord& Record);

} // namespace Voltmere
