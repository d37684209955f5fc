#include "CsvTable.h"

#include "Common/Exponent.h"
#include "Common/Fields.h"
#include "Common/NumberText.h"
#include "Platform/Failure.h"

#include <sched.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace Voltmere {

namespace {

constexpr std::size_t BlockSize = 1 << 16;
constexpr std::size_t BatchRows = 4096;
constexpr unsigned MostWorkers = 4;
constexpr const char* ColumnNames[4] = {"t1", "C1", "t2", "C2"};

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
    while (Count > 0 && Count <= Row.Kept && IsBlankField(Row.Fields[Count - 1]))
        --Count;
    return Count;
}

void WriteRow(std::string& Out, const std::string* Columns, std::size_t Count)
{
    for (std::size_t I = 0; I < Count; ++I) {
        if (I > 0)
            Out += ',';
        AppendCsvField(Out, Columns[I]);
    }
    Out += '\n';
}

// The cores this process may run on (taskset, a container's share), which
// can be fewer than the machine has.
unsigned UsableCores()
{
    cpu_set_t Set;
    if (sched_getaffinity(0, sizeof Set, &Set) == 0)
        return static_cast<unsigned>(CPU_COUNT(&Set));
    return std::thread::hardware_concurrency();
}

} // namespace

TCsvRowConverter::TCsvRowConverter()
    : Normalised{TTextMemo(10), TTextMemo(10), TTextMemo(10), TTextMemo(10)}
    , Currents{TTextMemo(15), TTextMemo(15)}
{
}

bool TCsvRowConverter::Convert(const TCsvRow& Row, std::string& Out)
{
    if (Row.Kind != TCsvRow::TKind::Data) {
        for (std::size_t I = 0; I < 4; ++I)
            Columns[I] = Row.Fields[I];
        const bool Header = Row.Kind == TCsvRow::TKind::Header;
        // A spreadsheet's empty line keeps its place in the output.
        Columns[4] = Header ? "I1" : "";
        Columns[5] = Header ? "I2" : "";
        Columns[6] = Header ? "n" : "";
        WriteRow(Out, Columns, 7);
        return false;
    }

    std::string& Result = Columns[6];
    Result.clear();
    if (Row.Values != 4) {
        Result = "Expected 4 values but found " + std::to_string(Row.Values);
    } else {
        for (std::size_t I = 0; I < 4 && Result.empty(); ++I)
            if (IsBlankField(Row.Fields[I]))
                Result = std::string(ColumnNames[I]) + " is empty";
    }

    // The same steps and order as the window's fields: t1, C1, t2, C2, then
    // the currents and the exponent. A row's failure is that row's result;
    // the rows after it go on.
    std::string_view Values[6];
    std::size_t Done = 0;
    bool Failed = !Result.empty();
    if (!Failed) {
        try {
            for (; Done < 4; ++Done) {
                const std::string& Typed = Row.Fields[Done];
                Values[Done] = Normalised[Done].Get(Typed, Columns[Done], [&](std::string& Text) {
                    Text = Done % 2 == 0 ? NormaliseTime(Typed) : NormaliseCapacity(Typed);
                });
            }
            for (; Done < 6; ++Done) {
                const std::size_t Rating = Done - 4;
                const std::string_view Time = Values[2 * Rating];
                const std::string_view Capacity = Values[2 * Rating + 1];
                Key.assign(Time).append(1, ',').append(Capacity);
                Values[Done] = Currents[Rating].Get(Key, Columns[Done], [&](std::string& Text) {
                    Text = CurrentText(Time, Capacity, Rating == 0 ? "I1" : "I2");
                });
            }
            Result = ExponentText(Values[0], Values[1], Values[2], Values[3]);
        } catch (const TFailure& Failure) {
            Result = ReportText(Failure.what());
            Failed = true;
        }
    }

    if (!Failed) {
        // Everything here is the core's own text: digits, ".", "-", no
        // character that needs quoting. The line is put together in place
        // and added in one piece; the texts are a few characters each.
        char Line[128];
        std::size_t Length = 0;
        const auto Put = [&](std::string_view Text, char After) {
            for (const char C : Text)
                Line[Length++] = C;
            Line[Length++] = After;
        };
        std::size_t Needed = Result.size() + 7;
        for (std::size_t I = 0; I < 6; ++I)
            Needed += Values[I].size();
        if (Needed <= sizeof Line) {
            for (std::size_t I = 0; I < 6; ++I)
                Put(Values[I], ',');
            Put(Result, '\n');
            Out.append(Line, Length);
            return false;
        }
        for (std::size_t I = 0; I < 6; ++I) {
            Out += Values[I];
            Out += ',';
        }
        Out += Result;
        Out += '\n';
        return false;
    }
    // A failed row: what was worked out, then the rest as read.
    for (std::size_t I = 0; I < 6; ++I) {
        if (I < Done)
            Columns[I] = Values[I];
        else if (I < 4)
            Columns[I] = Row.Fields[I];
        else
            Columns[I].clear();
    }
    WriteRow(Out, Columns, 7);
    return true;
}

TCsvTable::TCsvTable(unsigned WorkerCount) : Reader(OnRow, this)
{
    Out.reserve(BlockSize * 2);
    // Enough batches that every worker has one at hand while the reader
    // fills the next and the oldest waits to be written.
    Pool.resize(WorkerCount == 0 ? 1 : 2 * WorkerCount + 2);
    for (TBatch& Batch : Pool)
        Batch.Rows.resize(BatchRows);
    if (WorkerCount == 0)
        Inline = std::make_unique<TCsvRowConverter>();
    for (unsigned I = 0; I < WorkerCount; ++I)
        Workers.emplace_back(&TCsvTable::Work, this);
}

TCsvTable::~TCsvTable()
{
    {
        std::lock_guard<std::mutex> Guard(Lock);
        Stopping = true;
    }
    WorkArrived.notify_all();
    for (std::thread& Worker : Workers)
        Worker.join();
}

bool TCsvTable::Feed(const char* Data, std::size_t Length)
{
    return Reader.Feed(Data, Length);
}

void TCsvTable::Finish(bool ReadLastRow)
{
    if (ReadLastRow)
        Reader.Finish();
    if (Pool[Filling].Count > 0)
        Submit();
    while (InFlight > 0)
        Collect(true);
}

void TCsvTable::OnRow(const TCsvReader::TRow& Row, void* Self)
{
    static_cast<TCsvTable*>(Self)->TakeRow(Row);
}

void TCsvTable::TakeRow(const TCsvReader::TRow& Row)
{
    ++RowCount;
    TBatch& Batch = Pool[Filling];
    TCsvRow& Taken = Batch.Rows[Batch.Count++];
    Taken.Values = ValueCount(Row);
    Taken.Kind = TCsvRow::TKind::Data;
    if (Taken.Values == 0) {
        // A spreadsheet's empty line keeps its place in the output.
        Taken.Kind = TCsvRow::TKind::Blank;
    } else if (!SeenValues) {
        // Only the first row with values can name the columns. Any later row
        // is data, whatever it holds, so no row is ever skipped.
        SeenValues = true;
        for (std::size_t I = 0; I < Row.Kept; ++I)
            if (HasLetter(Row.Fields[I]))
                Taken.Kind = TCsvRow::TKind::Header;
    }
    // The reader is done with its fields: swapping hands them over without
    // a copy, and both sides keep their storage for the rows to come.
    for (std::size_t I = 0; I < 4; ++I) {
        if (I < Row.Kept)
            Taken.Fields[I].swap(Row.Fields[I]);
        else
            Taken.Fields[I].clear();
    }
    if (Batch.Count == BatchRows)
        Submit();
}

void TCsvTable::ConvertBatch(TCsvRowConverter& Converter, TBatch& Batch)
{
    Batch.Out.clear();
    Batch.Failed = 0;
    for (std::size_t I = 0; I < Batch.Count; ++I)
        if (Converter.Convert(Batch.Rows[I], Batch.Out))
            ++Batch.Failed;
}

void TCsvTable::Submit()
{
    TBatch& Batch = Pool[Filling];
    if (Workers.empty()) {
        ConvertBatch(*Inline, Batch);
        Out += Batch.Out;
        FailedCount += Batch.Failed;
        Batch.Count = 0;
        return;
    }
    {
        std::lock_guard<std::mutex> Guard(Lock);
        Batch.Ready = false;
        Queue.push_back(&Batch);
    }
    WorkArrived.notify_one();
    ++InFlight;
    Filling = (Filling + 1) % Pool.size();
    // The batch to fill next is the oldest one still out when all are out.
    if (InFlight == Pool.size())
        Collect(true);
    // Rows that are done go out as soon as they can, in order.
    while (InFlight > 0 && Collect(false)) {
    }
}

bool TCsvTable::Collect(bool Wait)
{
    TBatch& Batch = Pool[Oldest];
    {
        std::unique_lock<std::mutex> Guard(Lock);
        if (!Batch.Ready) {
            if (!Wait)
                return false;
            BatchReady.wait(Guard, [&] { return Batch.Ready; });
        }
    }
    // The caller drains Out between feeds, so taking the batch's text over
    // whole is the usual case.
    if (Out.empty())
        Out.swap(Batch.Out);
    else
        Out += Batch.Out;
    FailedCount += Batch.Failed;
    Batch.Count = 0;
    Batch.Ready = false;
    Oldest = (Oldest + 1) % Pool.size();
    --InFlight;
    return true;
}

void TCsvTable::Work()
{
    TCsvRowConverter Converter;
    for (;;) {
        TBatch* Batch = nullptr;
        {
            std::unique_lock<std::mutex> Guard(Lock);
            WorkArrived.wait(Guard, [&] { return Stopping || !Queue.empty(); });
            if (Queue.empty())
                return;
            Batch = Queue.front();
            Queue.pop_front();
        }
        ConvertBatch(Converter, *Batch);
        {
            std::lock_guard<std::mutex> Guard(Lock);
            Batch->Ready = true;
        }
        BatchReady.notify_all();
    }
}

TCsvOutcome ConvertCsv(std::FILE* In, std::FILE* Out)
{
    TCsvOutcome Outcome;
    const unsigned Cores = UsableCores();
    TCsvTable Table(Cores < 2 ? 0 : Cores < MostWorkers ? Cores : MostWorkers);
    std::vector<char> Block(BlockSize);

    const auto Drain = [&](bool Force) {
        std::string& Text = Table.Output();
        if (Text.size() < BlockSize && !Force)
            return true;
        const bool Written = std::fwrite(Text.data(), 1, Text.size(), Out) == Text.size();
        Text.clear();
        return Written;
    };

    bool Readable = true;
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
    // After a fault the rows before it still come out, but not the broken
    // piece the reader holds.
    Table.Finish(Outcome.Error.empty());
    if (Writable)
        Writable = Drain(true) && std::fflush(Out) == 0;
    if (!Writable && Outcome.Error.empty())
        Outcome.Error = std::string("cannot write: ") + std::strerror(errno);

    Outcome.Rows = Table.Rows();
    Outcome.FailedRows = Table.FailedRows();
    return Outcome;
}

} // namespace Voltmere
