#include "CsvRecords.h"

#include "Platform/Characters.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace Voltmere {

namespace {

std::size_t CountLineBreaks(const char* From, const char* To)
{
    std::size_t Count = 0;
    while (From < To) {
        const void* Found = std::memchr(From, '\n', static_cast<std::size_t>(To - From));
        if (Found == nullptr)
            break;
        ++Count;
        From = static_cast<const char*>(Found) + 1;
    }
    return Count;
}

// The first comma, line break or quote from At on, or Last. Fields are
// short: eight bytes at a time as one 64-bit word while eight remain (a
// byte is one of the three where it equals the byte of a word filled with
// it, found exactly, without a carry from one byte into the next), then a
// plain scan; either beats a library call per field.
const char* NextStop(const char* At, const char* Last)
{
    static_assert(std::endian::native == std::endian::little, "the first byte in memory is the lowest");
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t Low7 = 0x7f7f7f7f7f7f7f7fULL;
    // The high bit of each byte that is zero in X.
    const auto ZeroBytes = [](std::uint64_t X) { return ~(((X & Low7) + Low7) | X) & ~Low7; };
    while (Last - At >= 8) {
        std::uint64_t Word;
        std::memcpy(&Word, At, sizeof Word);
        const std::uint64_t Found =
            ZeroBytes(Word ^ (Ones * ',')) | ZeroBytes(Word ^ (Ones * '\n')) | ZeroBytes(Word ^ (Ones * '"'));
        if (Found != 0)
            return At + std::countr_zero(Found) / 8;
        At += 8;
    }
    while (At < Last && *At != ',' && *At != '\n' && *At != '"')
        ++At;
    return At;
}

} // namespace

TCsvReader::TCsvReader(TCsvSource Source, void* Context, std::size_t BufferSize)
    : Source(Source), Context(Context), Buffer(BufferSize)
{
    // Unescaped quoted fields are never longer than the record they come
    // from, so views into this string stay valid for the whole record.
    Unquoted.reserve(BufferSize);
}

bool TCsvReader::Refill()
{
    if (Begin == End)
        Begin = End = 0;
    for (;;) {
        const long Got = Source(Context, Buffer.data() + End, Buffer.size() - End);
        if (Got > 0) {
            End += static_cast<std::size_t>(Got);
            return true;
        }
        if (Got == 0) {
            AtEnd = true;
            return true;
        }
        if (errno == EINTR)
            continue;
        Failed = true;
        FailedErrno = errno;
        return false;
    }
}

void TCsvReader::SkipFirstLine()
{
    const char* From = Buffer.data() + Begin;
    const void* Found = std::memchr(From, '\n', End - Begin);
    if (Found != nullptr) {
        Begin = static_cast<std::size_t>(static_cast<const char*>(Found) + 1 - Buffer.data());
    } else {
        Begin = End;
        Skipping = !AtEnd;
    }
    ++Line;
}

bool TCsvReader::Next(TCsvRecord& Record)
{
    for (;;) {
        if (Skipping) {
            const void* Found = std::memchr(Buffer.data() + Begin, '\n', End - Begin);
            if (Found != nullptr) {
                Begin = static_cast<std::size_t>(static_cast<const char*>(Found) + 1 - Buffer.data());
                Skipping = false;
            } else {
                Begin = End;
                if (AtEnd)
                    return false;
                if (!Refill())
                    return false;
                continue;
            }
        }
        if (Begin == End) {
            if (AtEnd || !Refill())
                return false;
            if (Begin == End)
                return false;
            continue;
        }
        const TParse Result = Parse(Record);
        Record.Line = Line;
        Record.Longest = Buffer.size();
        if (Result == TParse::Complete) {
            Begin += Consumed;
            Line += LinesInRecord;
            return true;
        }
        if (Result == TParse::Fault) {
            SkipFirstLine();
            return true;
        }
        // The record goes on past the bytes at hand.
        if (Begin > 0) {
            std::memmove(Buffer.data(), Buffer.data() + Begin, End - Begin);
            End -= Begin;
            Begin = 0;
        }
        if (End == Buffer.size()) {
            Record.Fields.clear();
            Record.BlankLine = false;
            Record.Fault = TCsvFault::RecordTooLong;
            Record.FaultField = 0;
            SkipFirstLine();
            return true;
        }
        if (!Refill())
            return false;
    }
}

TCsvReader::TParse TCsvReader::Parse(TCsvRecord& Record)
{
    // A whole line without a quote is split where it lies, in one pass that
    // stops at each comma and at the line break. A quote anywhere, or the
    // end of the bytes at hand before a line break, leaves the record to
    // ParseSlowly, which starts it afresh.
    const char* const First = Buffer.data() + Begin;
    const char* const Last = Buffer.data() + End;
    Record.Fields.clear();
    Record.Fault = TCsvFault::None;
    const char* Field = First;
    const char* At = First;
    for (;;) {
        At = NextStop(At, Last);
        if (At == Last || *At == '"')
            return ParseSlowly(Record);
        const char* Stop = At;
        if (*At == '\n' && Stop > Field && Stop[-1] == '\r')
            --Stop;
        if (static_cast<std::size_t>(Stop - Field) > MaxFieldLength) {
            Record.Fault = TCsvFault::FieldTooLong;
            Record.FaultField = Record.Fields.size() + 1;
            Record.BlankLine = false;
            return TParse::Fault;
        }
        Record.Fields.emplace_back(Field, static_cast<std::size_t>(Stop - Field));
        if (*At == '\n')
            break;
        Field = ++At;
    }
    Record.BlankLine = Record.Fields.size() == 1 && Record.Fields[0].empty();
    Consumed = static_cast<std::size_t>(At + 1 - First);
    LinesInRecord = 1;
    return TParse::Complete;
}

TCsvReader::TParse TCsvReader::FaultIn(TCsvRecord& Record, TCsvFault Kind)
{
    Record.Fault = Kind;
    Record.FaultField = Record.Fields.size() + 1;
    return TParse::Fault;
}

// A quoted field from just after its opening quote: copied out to the end
// of Unquoted, "" read as one quote; Closing is its closing quote.
TCsvReader::TParse TCsvReader::Unquote(TCsvRecord& Record, const char* Piece, const char* Last, const char*& Closing)
{
    const std::size_t Offset = Unquoted.size();
    for (;;) {
        const auto* Quote = static_cast<const char*>(std::memchr(Piece, '"', static_cast<std::size_t>(Last - Piece)));
        const char* PieceEnd = Quote != nullptr ? Quote : Last;
        Unquoted.append(Piece, static_cast<std::size_t>(PieceEnd - Piece));
        LinesInRecord += CountLineBreaks(Piece, PieceEnd);
        if (Unquoted.size() - Offset > MaxFieldLength)
            return FaultIn(Record, TCsvFault::QuotedTooLong);
        if (Quote == nullptr)
            return AtEnd ? FaultIn(Record, TCsvFault::QuoteOpenAtEnd) : TParse::NeedMore;
        if (Quote + 1 == Last && !AtEnd)
            return TParse::NeedMore; // it may be the first of ""
        if (Quote + 1 < Last && Quote[1] == '"') {
            Unquoted += '"';
            Piece = Quote + 2;
            continue;
        }
        Closing = Quote;
        return TParse::Complete;
    }
}

void TCsvReader::StartRecord(TCsvRecord& Record)
{
    Record.Fields.clear();
    Record.Fault = TCsvFault::None;
    Record.BlankLine = false;
    Unquoted.clear();
    LinesInRecord = 1;
}

TCsvReader::TParse TCsvReader::ParseSlowly(TCsvRecord& Record)
{
    const char* const First = Buffer.data() + Begin;
    const char* const Last = Buffer.data() + End;
    StartRecord(Record);

    const auto Fault = [&](TCsvFault Kind) { return FaultIn(Record, Kind); };
    const auto Complete = [&](const char* After) {
        Consumed = static_cast<std::size_t>(After - First);
        return TParse::Complete;
    };

    const char* At = First;
    for (;;) {
        const char* Start = At;
        while (Start < Last && IsCellSpace(*Start))
            ++Start;
        if (Start < Last && *Start == '"') {
            const std::size_t Offset = Unquoted.size();
            const char* Closing = nullptr;
            if (const TParse Read = Unquote(Record, Start + 1, Last, Closing); Read != TParse::Complete)
                return Read;
            Record.Fields.emplace_back(Unquoted.data() + Offset, Unquoted.size() - Offset);
            const char* After = Closing + 1;
            while (After < Last && IsCellSpace(*After))
                ++After;
            if (After == Last)
                return AtEnd ? Complete(After) : TParse::NeedMore;
            if (*After == ',') {
                At = After + 1;
                continue;
            }
            if (*After == '\n')
                return Complete(After + 1);
            if (*After == '\r') {
                if (After + 1 == Last)
                    return AtEnd ? Complete(After + 1) : TParse::NeedMore;
                if (After[1] == '\n')
                    return Complete(After + 2);
            }
            Record.Fields.pop_back(); // the fault names this field
            return Fault(TCsvFault::TextAfterQuote);
        }

        // A plain field: up to the next comma or line break.
        const char* End = At;
        while (End < Last && *End != ',' && *End != '\n' && *End != '"')
            ++End;
        if (static_cast<std::size_t>(End - At) > MaxFieldLength)
            return Fault(TCsvFault::FieldTooLong);
        if (End == Last) {
            if (!AtEnd)
                return TParse::NeedMore;
            const char* Stop = End > At && End[-1] == '\r' ? End - 1 : End;
            Record.Fields.emplace_back(At, static_cast<std::size_t>(Stop - At));
            return Complete(End);
        }
        if (*End == '"')
            return Fault(TCsvFault::QuoteInField);
        if (*End == ',') {
            Record.Fields.emplace_back(At, static_cast<std::size_t>(End - At));
            At = End + 1;
            continue;
        }
        const char* Stop = End > At && End[-1] == '\r' ? End - 1 : End;
        Record.Fields.emplace_back(At, static_cast<std::size_t>(Stop - At));
        return Complete(End + 1);
    }
}

std::string FaultMessage(const TCsvRecord& Record)
{
    const std::string Field = std::to_string(Record.FaultField);
    const std::string Line = " (line " + std::to_string(Record.Line) + ")";
    switch (Record.Fault) {
    case TCsvFault::TextAfterQuote:
        return "Text after the closing quote of field " + Field + Line;
    case TCsvFault::QuoteInField:
        return "Quote inside field " + Field + " that does not begin with one" + Line;
    case TCsvFault::QuoteOpenAtEnd:
        return "Quote of field " + Field + " left open at the end of the input" + Line;
    case TCsvFault::FieldTooLong:
        return "Field " + Field + " is longer than " + std::to_string(TCsvReader::MaxFieldLength) + " characters"
             + Line;
    case TCsvFault::QuotedTooLong:
        return "Quoted field " + Field + " runs past " + std::to_string(TCsvReader::MaxFieldLength)
             + " characters: is its quote left open?" + Line;
    case TCsvFault::RecordTooLong:
        return "Record longer than " + std::to_string(Record.Longest) + " bytes" + Line;
    case TCsvFault::None:
        break;
    }
    return {};
}

} // namespace Voltmere
