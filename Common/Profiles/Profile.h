#pragma once
// A load profile: what a battery feeds over one period of its use (a day of
// an energy audit, or the span of a logger's file), as steps in order of
// time, each a current (or a power) held for some seconds. The period
// repeats: a battery that outlasts it starts the profile again.
//
//   audit rows (Audit.h) or a logger's samples (LoggedProfile.h)
//     -> TProfileBuilder::Add, step by step -> Finish -> TProfile
//     -> the runtimes, the bank to buy, the state of charge (Replay.h)
//
// Memory is bounded by MaxSteps, not by the length of the file: steps in a
// row with the same value are one step, and a profile that would hold more
// than MaxSteps has its steps merged in pairs (their mean, so the ampere-
// hours stay exact), as often as needed, and says so.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace Voltmere {

// What a profile's values are: amperes, or watts for a file that logged
// power without a voltage (the bank's nominal voltage turns them into amperes
// when the profile is used, so that voltage can change without reading the
// file again).
enum class TProfileUnit : unsigned char { Amperes, Watts };

struct TProfile {
    TProfileUnit Unit = TProfileUnit::Amperes;
    // The steps, as two arrays the replay runs through in one pass: how long
    // each lasts, in seconds, and its value, discharge positive. Floats: the
    // loggers' figures have fewer digits, and a profile of millions of steps
    // stays small; sums are kept in doubles.
    std::vector<float> Seconds;
    std::vector<float> Values;

    double PeriodSeconds = 0; // the steps' durations added up
    double ValueSeconds = 0;  // the values times their durations: A s (or W s)
    double Peak = 0;          // the largest value

    // What was done on the way in, for the notes.
    std::uint64_t Samples = 0;        // the samples (or the audit's seconds) taken
    std::uint64_t ChargingSteps = 0;  // steps that charged the battery, counted as no load
    double ChargingSeconds = 0;
    double ChargingValueSeconds = 0;  // what they charged, as a positive A s (or W s)
    unsigned Halvings = 0;            // times the steps were merged in pairs to stay within MaxSteps

    std::size_t Steps() const { return Values.size(); }
    bool Empty() const { return Values.empty(); }
    // The mean value over the period: amperes (or watts).
    double MeanValue() const { return PeriodSeconds > 0 ? ValueSeconds / PeriodSeconds : 0; }
};

class TProfileBuilder {
public:
    // A day sampled each second is 86,400 steps; this is 24 such days, 16 MB.
    static constexpr std::size_t MaxSteps = std::size_t(1) << 21;

    // Limit: the steps kept at most (tests give a small one).
    explicit TProfileBuilder(TProfileUnit Unit = TProfileUnit::Amperes, std::size_t Limit = MaxSteps);

    // Value held for Seconds (not below zero). A negative value charges the
    // battery: it is counted, and taken as no load.
    void Add(double Seconds, double Value);
    // One sample more was taken, whether or not it made a step of its own.
    void CountSample() { ++Profile.Samples; }

    TProfile Finish();

private:
    void Store();
    void Halve();

    TProfile Profile;
    std::size_t Limit;
    // The group of steps not yet stored.
    std::uint64_t GroupCount = 0;
    double GroupSeconds = 0, GroupValueSeconds = 0, GroupValue = 0;
};

// The profile turned to begin Offset seconds into it (0 < Offset < its
// period; otherwise left as it is): the steps from there on first, those
// before it after them, the step Offset falls in cut in two. The period,
// the ampere-hours and the peak stay; memory grows by one step.
void TurnProfile(TProfile& Profile, double Offset);

// The part of a profile from From to To seconds into it, steps cut at both
// ends: a run of days of a longer log.
TProfile ProfileSpan(const TProfile& Profile, double From, double To);

// Where the day starts, with the battery full. A typed audit's day starts
// at 00:00, a log at its first sample, unless a start is given: then the
// replay begins at the first moment the log reaches that time of day (for
// a log whose times are not clock times, that long after its first
// sample), and what comes before it is replayed after the rest, never
// dropped. Line says it in a sentence; Problem, when the log never reaches
// the start, says why (Name is what it calls the start: "--start").
struct TDayStart {
    double Offset = 0; // seconds into the profile as read
    std::string Line;
    std::string Problem;
};
TDayStart PlanDayStart(std::string_view Name, bool Logged, std::optional<double> FirstClock, double PeriodSeconds,
                       std::optional<double> Start);

// A time of day typed for the start: "08:00", "8:30:15", or hours ("17");
// in seconds from midnight. A problem, or empty; an empty text gives none.
std::string ReadDayStart(std::string_view Name, std::string_view Text, std::optional<double>& Seconds);

// "08:00", or "10:00:07" with seconds.
std::string TimeOfDayText(double Seconds);

// The notes a profile carries from its making: charging taken as no load,
// steps merged; each a sentence without its full stop.
std::vector<std::string> ProfileNotes(const TProfile& Profile);

} // namespace Voltmere
