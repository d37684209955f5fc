#pragma once
// The --csv mode: rows t1,C1,t2,C2 in, each row out again with its values
// normalised as the window's fields would hold them, the two currents and the
// exponent appended, or the failure message where the exponent would stand.
// Every row comes out, failed or not, in the order it came in; a header row
// goes through with the three new column names added.
//
// Rows are converted in batches, on worker threads when asked for: the rows
// do not depend on each other, and the core's arithmetic is the bulk of the
// work. A fixed pool of batches keeps memory flat and the output in order.
// Plain C++ and no Qt, so a fuzzer can drive it with bytes.

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CsvReader.h"
#include "TextMemo.h"

namespace Voltmere {

// A row as read, with what the reading already told about it.
struct TCsvRow {
    enum class TKind { Blank, Header, Data };
    TKind Kind = TKind::Data;
    std::size_t Values = 0; // fields up to the last one that is not blank
    std::string Fields[4];  // the first four, as read
};

// Converts data rows; one per thread, since its memos are its own.
class TCsvRowConverter {
public:
    TCsvRowConverter();
    // Appends the row's line to Out; true when the row failed.
    bool Convert(const TCsvRow& Row, std::string& Out);

private:
    // t1, C1, t2, C2, I1, I2, n of the row at hand; kept to reuse their storage.
    std::string Columns[7];
    std::string Key;
    // One memo per value column, one per current.
    TTextMemo Normalised[4];
    TTextMemo Currents[2];
};

class TCsvTable {
public:
    // Workers 0 converts on the calling thread.
    explicit TCsvTable(unsigned Workers = 0);
    ~TCsvTable();
    TCsvTable(const TCsvTable&) = delete;
    TCsvTable& operator=(const TCsvTable&) = delete;

    // False when the stream cannot be read on (see TCsvReader::Feed).
    bool Feed(const char* Data, std::size_t Length);
    // Converts what is left; afterwards Output() holds every row. A stream
    // that broke off leaves out the row it broke off in.
    void Finish(bool ReadLastRow = true);

    // The converted rows so far, in order; the caller writes and clears it.
    std::string& Output() { return Out; }

    std::size_t Rows() const { return RowCount; }
    std::size_t FailedRows() const { return FailedCount; }

private:
    struct TBatch {
        std::vector<TCsvRow> Rows;
        std::size_t Count = 0;
        std::string Out;
        std::size_t Failed = 0;
        bool Ready = false;
    };

    static void OnRow(const TCsvReader::TRow& Row, void* Self);
    void TakeRow(const TCsvReader::TRow& Row);
    static void ConvertBatch(TCsvRowConverter& Converter, TBatch& Batch);
    void Submit();
    bool Collect(bool Wait);
    void Work();

    TCsvReader Reader;
    std::string Out;
    bool SeenValues = false;
    std::size_t RowCount = 0;
    std::size_t FailedCount = 0;

    std::vector<TBatch> Pool;
    std::size_t Filling = 0;  // the batch rows go into
    std::size_t Oldest = 0;   // the batch whose rows come out next
    std::size_t InFlight = 0; // batches handed to the workers, not yet out
    std::unique_ptr<TCsvRowConverter> Inline; // without workers only

    std::vector<std::thread> Workers;
    std::mutex Lock;
    std::condition_variable WorkArrived, BatchReady;
    std::deque<TBatch*> Queue;
    bool Stopping = false;
};

// What went wrong with the stream as a whole, apart from failed rows.
struct TCsvOutcome {
    std::size_t Rows = 0;
    std::size_t FailedRows = 0;
    std::string Error; // empty when the whole stream was read and written
};

// Reads In to its end and writes the converted rows to Out as they come, in
// blocks, so memory does not grow with the length of the stream. Converts on
// as many threads as the machine has cores, four at most.
TCsvOutcome ConvertCsv(std::FILE* In, std::FILE* Out);

} // namespace Voltmere
