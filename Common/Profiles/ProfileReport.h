#pragma once
// A load profile's answers as plain text: what peukert --profile and
// --audit print and what the window's "Copy summary" puts on the
// clipboard.
//
// The first line is the number a script wants, the runtime by the
// per-sample method ("Runtime = 7.07 h", with days when it runs past one
// period of the profile); then the other two methods with their distance
// from it, the bank to buy when days are asked, the temperature, the notes.
// With Explain, the steps with the numbers in them.

#include <optional>
#include <string>
#include <vector>

#include "Common/Profiles/Profile.h"
#include "Common/Profiles/Replay.h"

namespace Voltmere {

// Where a profile came from, as the report describes it.
struct TProfileSource {
    std::string Name;                   // "day.csv", "the audit"
    std::vector<std::string> Described; // with Explain: the layout read, the audit's loads
    std::vector<std::string> Notes;     // from the reading: gaps, charging, a day overrun
    // Sentences the plain report says after its figures: which way the
    // current was read, where the day starts.
    std::vector<std::string> Said;
};

// What is asked of the profile besides the runtimes.
struct TProfileAsk {
    std::optional<long double> Days;    // the days the bank must last
    std::optional<long double> UnitC20; // the C20 of one battery, to count them
    // One battery's voltage, when not the bank's nominal voltage: the
    // batteries go in series to make it (SeriesOf, BankValues.h).
    std::optional<long double> UnitVolts;
};

struct TProfileAnswers {
    TProfileRuntimes Runtimes;
    std::optional<TBankSize> Size;
    std::uint64_t Series = 1;           // batteries in series, with UnitC20
    std::optional<long double> UnitVolts; // one battery's voltage, when known
    bool UnitVoltsGiven = false;        // said apart from the bank's voltage
};
// Fails when the bank's voltage is no whole multiple of the battery's.
TProfileAnswers AnswerProfile(const TProfile& Profile, const TBank& Bank, const TProfileAsk& Ask);

// The note every profile's answers carry: what the law assumes. Where the
// per-sample runtime is a tenth or more beyond the linear one, the law
// credits the battery at the profile's small currents with more than its
// 20-hour capacity counted as drawn, without a ceiling: the note then says
// that the linear runtime is the cautious one, with the two runtimes,
// rather than that the battery may last longer than the per-sample one.
std::string LawAssumptionNote(const TProfileRuntimes& Runtimes);

// Where the profile draws beyond the currents the law was found over: the
// share of its ampere-hours below the lowest and above the highest, and a
// mean current outside them, each said to be extrapolated. Empty when the
// law covers no range (a published n) or the profile stays within it.
std::vector<std::string> ExtrapolationNotes(const TProfileRuntimes& Runtimes);

// The kinetic model's figures, for --explain and the window:
// "qmax = 112.3 Ah, c = 0.6155, k = 1.234 /h".
std::string KineticMethodText(const TKinetic& Model);

// "Runtime", or "Runtime to 50 % depth" when the runtime stops short of
// the battery's whole capacity.
std::string RuntimeCaption(const TBank& Bank);

// A count of batteries: "2 in series × 3 in parallel = 6 batteries of 12 V
// 100 Ah" (Long), "2 × 3 = 6 of 12 V 100 Ah" for a field; without a battery
// voltage apart from the bank's, the field's "3 of 100 Ah".
std::string BankCountText(const TProfileAnswers& Answers, std::uint64_t Parallel, bool Long);

// "7.07 h", "for ever"; "7.07 h = 2.3 days" with Days.
std::string RuntimeText(const TRuntime& Runtime, bool Days = false);
// "+19 %": how far a method's answer is from the per-sample one; empty
// when either is for ever.
std::string DistanceText(long double Value, long double PerSample);

// "Worst 2 days of 10: day 4 to day 5 (mean current 12.5 A, against 8.1 A
// over the whole log)": the run of days a long log's bank is sized on.
std::string WorstDaysText(const TWorstDays& Worst, long double Days);

std::string ProfileReport(const TProfileSource& Source, const TProfile& Profile, const TBank& Bank,
                          const TProfileAsk& Ask, bool Explain);
// The same from answers already worked out.
std::string ProfileReport(const TProfileSource& Source, const TProfile& Profile, const TBank& Bank,
                          const TProfileAnswers& Answers, bool Explain);

} // namespace Voltmere
