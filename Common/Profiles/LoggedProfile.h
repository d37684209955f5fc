#pragma once
// A load profile logged by a battery monitor, a shunt or a data logger: a
// file of times and currents (A, mA) or powers (W, with a voltage column or
// the bank's nominal voltage), read by the same reader as discharge logs
// (Common/Logs/SampleReader.h: its layouts, units, --columns maps and rules)
// and never held whole.
//
//   bytes -> TSampleReader -> TProfileSampler -> TProfileBuilder -> TProfile
//
// Each sample's current holds until the next sample's time, as a monitor
// counts it; the last sample holds for the interval before it, or to the
// end of its day where that would run past it, so a day logged each second
// from 00:00:00 to 23:59:59, or written as a few changes of load with a
// last row at 23:59:59, is a period of 24 h. The period repeats. A duplicate time replaces the sample before it. A sample
// without a current (an empty cell) is a problem named by its line, and the
// current before it holds on. Charging (a negative current, after the
// reader has turned a file that logs discharge as negative) counts as no
// load, and the profile says so (ProfileNotes).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Common/Logs/LogLayout.h"
#include "Common/Logs/LogRead.h"
#include "Common/Logs/Samples.h"
#include "Common/Profiles/Profile.h"

namespace Voltmere {

// A sample's current, or power, beyond this is no battery's load: the row
// is a problem.
inline constexpr double MostAmperes = 100000;
inline constexpr double MostWatts = 10000000;
// A profile's period at most: a year and a day.
inline constexpr double MostProfileSeconds = 366 * 86400.0;

struct TProfileRead {
    std::string Name;                  // as the front end shows it
    std::string Layout;                // "header, ','"
    std::string LayoutDescription;     // each quantity's column and unit
    std::string Quantity;              // "current", "power at the logged voltage", "power"
    std::vector<std::string> Problems; // rows that could not be read, the first few
    std::size_t ProblemCount = 0;
    std::uint64_t DataRows = 0;
    bool LastLineCut = false;
    std::string Refusal;               // why the file gives no profile; empty when it does
    std::vector<std::string> Notes;    // gaps, charging, merged steps
    TProfile Profile;
    std::uint64_t Bytes = 0;
};

// Samples in, steps out. Told the layout once the reader has found it.
class TProfileSampler {
public:
    explicit TProfileSampler(std::size_t StepLimit = TProfileBuilder::MaxSteps);

    void Feed(std::span<const TSample> Samples, const TLogLayout* Layout);
    // The profile, its notes, the problems of its own (after the reader's)
    // and a refusal when it cannot be one.
    void Finish(TProfileRead& Read);

private:
    bool Choose(const TLogLayout& Layout);
    void Problem(std::string Text);

    enum class TSource { Unknown, Current, PowerAtVolts, Power, None };
    TSource Source = TSource::Unknown;
    TProfileBuilder Builder;
    std::size_t StepLimit;
    bool Pending = false;
    double PendingSeconds = 0, PendingValue = 0;
    std::uint64_t PendingLine = 0;
    double LastInterval = 0, Longest = 0;
    std::uint64_t LongestLine = 0, Intervals = 0;
    std::vector<std::string> Problems;
    std::size_t ProblemCount = 0;
};

TProfileRead ReadProfile(const TReadBytes& Read, const std::vector<TColumn>& Columns,
                         const TReadProgress& Progress = {});
// A file that cannot be opened is refused with the system's reason.
TProfileRead ReadProfileFile(const std::string& Path, const std::vector<TColumn>& Columns,
                             const TReadProgress& Progress = {});
// A profile in one text, as tests and the fuzzer give it; StepLimit as the builder's.
TProfileRead ReadProfileText(std::string_view Text, const std::vector<TColumn>& Columns = {},
                             std::size_t StepLimit = TProfileBuilder::MaxSteps);

} // namespace Voltmere
