#pragma once
// The --csv mode: rows t1,C1,t2,C2 in, each row out again with its values
// normalised as the window's fields would hold them, the two currents and the
// exponent appended, or the failure message where the exponent would stand.
// Every row comes out, failed or not, in the order it came in; a header row
// goes through with the three new column names added.
//
// Plain C++ and no Qt, so a fuzzer can drive it with bytes.

#include <cstddef>
#include <cstdio>
#include <string>

#include "CsvReader.h"
#include "TextMemo.h"

namespace Voltmere {

class TCsvTable {
public:
    TCsvTable();

    // False when the stream cannot be read on (see TCsvReader::Feed).
    bool Feed(const char* Data, std::size_t Length);
    void Finish();

    // The converted rows so far; the caller writes and clears it as it likes.
    std::string& Output() { return Out; }

    std::size_t Rows() const { return RowCount; }
    std::size_t FailedRows() const { return FailedCount; }

private:
    static void OnRow(const TCsvReader::TRow& Row, void* Self);
    void ConvertRow(const TCsvReader::TRow& Row);
    void WriteRow(const std::string* Columns, std::size_t Count);

    TCsvReader Reader;
    std::string Out;
    bool SeenValues = false;
    std::size_t RowCount = 0;
    std::size_t FailedCount = 0;
    // t1, C1, t2, C2, I1, I2, n of the row at hand; kept to reuse their storage.
    std::string Columns[7];
    std::string Key;
    // One memo per value column, one per current.
    TTextMemo Normalised[4];
    TTextMemo Currents[2];
};

// What went wrong with the stream as a whole, apart from failed rows.
struct TCsvOutcome {
    std::size_t Rows = 0;
    std::size_t FailedRows = 0;
    std::string Error; // empty when the whole stream was read and written
};

// Reads In to its end and writes the converted rows to Out as they come, in
// blocks, so memory does not grow with the length of the stream.
TCsvOutcome ConvertCsv(std::FILE* In, std::FILE* Out);

} // namespace Voltmere
