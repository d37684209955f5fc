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
// current before it holds on.
//
// Which sign is discharge is decided on the whole file, never on where it
// starts: what the file says first (a state column's charge or discharge
// for its rows; a current named for what is drawn, "discharge current",
// positive), else the balance of the whole log: over a day or more a
// battery cannot give more than it is charged with, so where both signs
// carry charge the sign that carries more is charging; a log with one sign
// (but for less than 1 % of its Ah) is a discharge. A log that runs both
// ways and is shorter than a day, or whose two ways lie within 1 % of each
// other, is refused: the caller says which sign is discharge (TDischargeSign).
// While the direction is not known the profile is built both ways at once,
// so the file is read once and memory stays bounded. TProfileRead::Direction
// says which way was taken and why, in one sentence.
//
// The load: where the file logs the loads' own current, that; where it logs
// the battery's current and a charger's (or the panels'), the battery's
// discharge and the charger's current added, sample by sample; otherwise
// the battery's net current, whose charging counts as no load and is said
// (ProfileNotes): the loads that ran while it charged are netted away.

#include <cstdint>
#include <optional>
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

// Which sign of the current (or power) is discharge: decided from the
// file, or given.
enum class TDischargeSign : unsigned char { FromFile, Positive, Negative };

// "positive", "negative", or empty (or "file") for the file's own choice;
// Name is what the problem calls it ("--discharge"). A problem, or empty.
std::string ReadDischargeSign(std::string_view Name, std::string_view Text, TDischargeSign& Sign);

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
    // Which way the current was read and why, a sentence: "Discharge is
    // negative current (the balance over the whole log: 142 Ah charged,
    // 119.7 Ah drawn)."
    std::string Direction;
    // The time of day of the first sample, in seconds from midnight, where
    // the file's times are clock times or date-times.
    std::optional<double> FirstClock;
    TDischargeSign Sign = TDischargeSign::FromFile; // as the reading was asked
    TProfile Profile;
    std::uint64_t Bytes = 0;
};

// Samples in, steps out. Told the layout once the reader has found it.
class TProfileSampler {
public:
    explicit TProfileSampler(std::size_t StepLimit = TProfileBuilder::MaxSteps,
                             TDischargeSign Sign = TDischargeSign::FromFile);

    void Feed(std::span<const TSample> Samples, const TLogLayout* Layout);
    // The profile, its notes, the problems of its own (after the reader's)
    // and a refusal when it cannot be one.
    void Finish(TProfileRead& Read);
    TDischargeSign Sign() const { return Given; }

private:
    bool Choose(const TLogLayout& Layout);
    void Problem(std::string Text);
    // The load of the pending sample, read with discharge positive (Way 0)
    // or negative (Way 1).
    double LoadOf(int Way) const;
    void Hold(double Seconds);
    std::string Decide(TProfileRead& Read, int& Way) const;

    // Current, PowerAtVolts, Power: the battery's own (net) current or power;
    // Loads: the loads' current column; WithCharger: the battery's current
    // and a charger's beside it.
    enum class TSource { Unknown, Current, PowerAtVolts, Power, Loads, WithCharger, None };
    TSource Source = TSource::Unknown;
    TDischargeSign Given;
    // Built both ways while the file has not said which; otherwise Way's only.
    TProfileBuilder Builders[2];
    bool BothWays = true;
    int FixedWay = 0;
    std::string ColumnName; // the load's column, as the header names it
    bool NamedDrawn = false; // the current's name says what is drawn is positive
    std::size_t StepLimit;
    bool Pending = false;
    double PendingSeconds = 0, PendingValue = 0, PendingCharger = 0;
    bool PendingStated = false; // a state column gave its direction
    std::uint64_t PendingLine = 0;
    // The charge each sign of the current as written carries (A s, or W s),
    // the rows whose direction a state column gave left out.
    double PositiveSum = 0, NegativeSum = 0;
    bool AnyStated = false;
    std::string StateColumn;
    // Loads that came out below zero (the charger's current beyond the
    // battery's charge), each way: how many, and the lowest.
    std::uint64_t BelowZero[2] = {0, 0};
    double Lowest[2] = {0, 0};
    double LastInterval = 0, Longest = 0;
    std::uint64_t LongestLine = 0, Intervals = 0;
    std::vector<std::string> Problems;
    std::size_t ProblemCount = 0;
};

TProfileRead ReadProfile(const TReadBytes& Read, const std::vector<TColumn>& Columns,
                         const TReadProgress& Progress = {}, TDischargeSign Sign = TDischargeSign::FromFile);
// A file that cannot be opened is refused with the system's reason.
TProfileRead ReadProfileFile(const std::string& Path, const std::vector<TColumn>& Columns,
                             const TReadProgress& Progress = {}, TDischargeSign Sign = TDischargeSign::FromFile);
// A profile in one text, as tests and the fuzzer give it; StepLimit as the builder's.
TProfileRead ReadProfileText(std::string_view Text, const std::vector<TColumn>& Columns = {},
                             std::size_t StepLimit = TProfileBuilder::MaxSteps,
                             TDischargeSign Sign = TDischargeSign::FromFile);

} // namespace Voltmere
