#pragma once
// Rows of a CSV stream as a spreadsheet writes them, read in pieces of any
// size: quoting, doubled quotes and line breaks inside quotes are libcsv's
// business. Memory stays flat however long the stream is: a row's fields are
// reused for the next row, and a single field may not grow beyond
// MaxFieldLength (an unterminated quote would otherwise swallow the rest of
// the stream into one field).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct csv_parser;

namespace Voltmere {

class TCsvReader {
public:
    static constexpr std::size_t MaxFieldLength = 1 << 20;
    // The fields a row keeps; a longer row is counted but not kept.
    static constexpr std::size_t MaxKeptFields = 16;

    // One row: Fields[0] to Fields[Kept - 1] are its first fields, Count
    // is how many it has (Kept is Count up to MaxKeptFields). The handler may
    // take the field strings over (swap them out); the reader overwrites
    // them for the next row either way.
    struct TRow {
        std::string* Fields;
        std::size_t Kept;
        std::size_t Count;
    };
    using TRowHandler = void (*)(const TRow& Row, void* Context);

    TCsvReader(TRowHandler OnRow, void* Context);
    ~TCsvReader();
    TCsvReader(const TCsvReader&) = delete;
    TCsvReader& operator=(const TCsvReader&) = delete;

    // False when the data cannot be read on (a field beyond MaxFieldLength);
    // the rows before it have been handed over.
    bool Feed(const char* Data, std::size_t Length);
    // Hands over a last row that has no line break after it.
    void Finish();

private:
    static void OnField(void* Data, std::size_t Length, void* Self);
    static void OnRowEnd(int Terminator, void* Self);

    csv_parser* Parser;
    TRowHandler OnRow;
    void* Context;
    std::vector<std::string> Fields;
    std::size_t Count = 0;
};

// Appends Field to Out as one CSV field, quoted only where a reader would
// otherwise split or trim it.
void AppendCsvField(std::string& Out, std::string_view Field);

} // namespace Voltmere
