#pragma once
// Data records of the --csv mode converted together. Their values are
// worked out as they are read and held; when the batch is full, or a record
// comes that is not such a row, or the input ends, the exponents of all of
// them are worked out in one go (ExponentHundredthsInDouble, loops the
// compiler vectorises) and their lines written in their order: the lines
// ConvertRecord writes, byte for byte. Memory is bounded by the batch, never
// by the stream: a fixed number of rows and of bytes of later columns.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "CsvRecords.h"
#include "CsvRow.h"
#include "CsvStream.h"
#include "Output.h"

namespace Voltmere {

class TRowBatch {
public:
    static constexpr std::size_t MostRows = 4096;
    static constexpr std::size_t MostLaterBytes = std::size_t(1) << 20;

    TRowBatch();

    // Holds a data record whose values TryRowValues works out: true. False
    // for any other record, which stays the caller's to convert, after the
    // held ones are emitted.
    bool TryAdd(const TCsvRecord& Record);

    bool Full() const { return Count == MostRows || Later.size() >= MostLaterBytes; }

    // Writes the held rows' lines, in order, counting them into Outcome as
    // the stream counts a record, flushing Out as it goes. False once a
    // write has failed: the rows after the one whose line was being written
    // are dropped uncounted, as the stream stops reading there. Empties the
    // batch either way.
    bool Emit(TOutput& Out, TCsvOutcome& Outcome);

private:
    // Room for MostRows each, allocated once.
    std::size_t Count = 0;
    std::unique_ptr<TRowValues[]> Rows;
    std::unique_ptr<TRatingTenths[]> Ratings;
    std::unique_ptr<std::size_t[]> Lines;     // where each record began
    std::unique_ptr<std::size_t[]> LaterEnds; // each row's later columns end here in Later
    std::unique_ptr<std::int64_t[]> Hundredths;
    std::unique_ptr<bool[]> Certain;
    std::string Later;
    static constexpr std::size_t ChunkSize = std::size_t(1) << 16;
    std::unique_ptr<char[]> Chunk;
};

} // namespace Voltmere
