/*
 * Feeds bytes to libcsv and hands each finished row to a handler. Feed and Finish pass the reader
 * itself as callback data; OnField stores each field as it ends, and OnRowEnd calls the handler
 * and resets the count. Finish has to follow the last Feed, as the destructor does not deliver a
 * pending row.
 */
#include "CsvReader.h"

#include <csv.h>

#include <cstdlib>
#include <new>

namespace Voltmere {

namespace {

// libcsv grows its field buffer with this; refusing makes csv_parse stop.
void* LimitedRealloc(void* Block, std::size_t Size)
{
    // On refusal the old block stays allocated and is still the parser's to free.
    if (Size > TCsvReader::MaxFieldLength + 1)
        return nullptr;
    return std::realloc(Block, Size);
}

} // namespace

TCsvReader::TCsvReader(TRowHandler OnRow, void* Context)
    : Parser(new csv_parser), OnRow(OnRow), Context(Context)
{
    if (csv_init(Parser, 0) != 0) {
        // The destructor does not run when the constructor throws.
        delete Parser;
        throw std::bad_alloc();
    }
    csv_set_realloc_func(Parser, LimitedRealloc);
    Fields.reserve(MaxKeptFields);
}

TCsvReader::~TCsvReader()
{
    csv_free(Parser);
    delete Parser;
}

bool TCsvReader::Feed(const char* Data, std::size_t Length)
{
    // csv_parse returns how many bytes it consumed; fewer than Length means it stopped on an
    // error.
    return csv_parse(Parser, Data, Length, OnField, OnRowEnd, this) == Length;
}

void TCsvReader::Finish()
{
    csv_fini(Parser, OnField, OnRowEnd, this);
}

void TCsvReader::OnField(void* Data, std::size_t Length, void* Self)
{
    auto* Reader = static_cast<TCsvReader*>(Self);
    if (Reader->Count < MaxKeptFields) {
        // The strings keep their capacity from row to row, so a steady
        // stream of short rows allocates nothing here.
        if (Reader->Count == Reader->Fields.size())
            Reader->Fields.emplace_back();
        Reader->Fields[Reader->Count].assign(static_cast<const char*>(Data), Length);
    }
    ++Reader->Count;
}

void TCsvReader::OnRowEnd(int, void* Self)
{
    auto* Reader = static_cast<TCsvReader*>(Self);
    // A row of 20 fields gives Kept 16 and Count 20; strings past Kept may still hold an earlier
    // row's text.
    const std::size_t Kept = Reader->Count < MaxKeptFields ? Reader->Count : MaxKeptFields;
    Reader->OnRow(TRow{Reader->Fields.data(), Kept, Reader->Count}, Reader->Context);
    Reader->Count = 0;
}

void AppendCsvField(std::string& Out, std::string_view Field)
{
    bool Quote = !Field.empty() && (Field.front() == ' ' || Field.front() == '\t' || Field.back() == ' '
                                    || Field.back() == '\t');
    for (const char C : Field)
        if (C == ',' || C == '"' || C == '\r' || C == '\n') {
            Quote = true;
            break;
        }
    if (!Quote) {
        Out += Field;
        return;
    }
    const std::size_t Start = Out.size();
    // Without a destination csv_write only measures: a"b needs 6 characters, counting the outer
    // quotes and the doubled one.
    const std::size_t Needed = csv_write(nullptr, 0, Field.data(), Field.size());
    Out.resize(Start + Needed);
    csv_write(Out.data() + Start, Needed, Field.data(), Field.size());
}

} // namespace Voltmere
