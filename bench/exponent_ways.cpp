// Which way the exponents of a --csv file take: how many rows of plain
// values the double-precision way settles, and how many it leaves to the
// extended chain, and why. The same reader and row values as peukert --csv.
//
// Usage: bench_exponent_ways FILE     (bench/generate.sh or bench/hard-rows.py rows)

#include "CsvRecords.h"
#include "CsvRow.h"

#include "Common/Calculator/ExponentInDouble.h"
#include "Common/Calculator/Fields.h"
#include "Platform/Locale.h"

#include <cstdio>

using namespace Voltmere;

namespace {

long ReadFile(void* File, char* Buffer, std::size_t Size)
{
    const std::size_t Got = std::fread(Buffer, 1, Size, static_cast<std::FILE*>(File));
    return Got == 0 && std::ferror(static_cast<std::FILE*>(File)) ? -1 : static_cast<long>(Got);
}

bool Within(std::int64_t Value, std::int64_t Min, std::int64_t Max)
{
    return Value >= Min && Value <= Max;
}

} // namespace

int main(int Count, char** Arguments)
{
    if (Count != 2) {
        std::fprintf(stderr, "usage: bench_exponent_ways FILE\n");
        return 2;
    }
    std::FILE* File = std::fopen(Arguments[1], "rb");
    if (File == nullptr) {
        std::perror(Arguments[1]);
        return 1;
    }
    SetDecimalSeparator('.');
    TCsvReader Reader(ReadFile, File);
    TCsvRecord Record;
    std::size_t Records = 0, Rows = 0, Short = 0, Outside = 0, Equal = 0, NearHalf = 0;
    while (Reader.Next(Record)) {
        ++Records;
        TRowValues Values;
        if ((Records == 1 && LooksLikeHeader(Record)) || !TryRowValues(Record, Values))
            continue;
        ++Rows;
        const TRatingTenths& R = Values.Ratings;
        if (std::int64_t Hundredths = 0; TryExponentHundredthsInDouble(R, Hundredths))
            ++Short;
        else if (!Within(R.T1, MinTime, MaxTime) || !Within(R.T2, MinTime, MaxTime) || !Within(R.C1, 1, MaxCapacity)
                 || !Within(R.C2, 1, MaxCapacity))
            ++Outside;
        else if (R.C1 * R.T2 == R.C2 * R.T1)
            ++Equal;
        else
            ++NearHalf;
    }
    std::printf("records %zu, rows of values %zu\n"
                "  the double-precision way: %zu\n"
                "  the extended chain: %zu (outside the ranges or a capacity of zero %zu, equal currents %zu, near a half %zu)\n",
                Records, Rows, Short, Rows - Short, Outside, Equal, NearHalf);
    return 0;
}
