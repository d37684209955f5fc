#pragma once
// A load profile put to a battery's law: how long the battery lasts on it,
// the bank it takes to last some days, and its state of charge over time,
// each by three methods side by side, and by a fourth, the kinetic model,
// when the bank brings one.
//
// - Per sample, a battery monitor's way: each step's current I counts as
//   I * (I / I_H)^(n - 1), I_H = C / H being the rating's current; the
//   battery is empty when these add up to its capacity C. Written in the
//   rating's own time, the steps add up (I / I_H)^n * dt until they make H
//   hours, which holds for any rating on the law, so the answer does not
//   depend on which rating the law was given by.
// - Through the mean current, as many calculators do: the law at the
//   profile's mean current, t = H * (C / (I * H))^n.
// - Linear, without the law: the capacity at the 20-hour rate drawn at
//   the currents as they come (Ah counted as Ah).
// - Kinetic, when the law comes from three ratings or more: the kinetic
//   battery model fitted to them replays the profile step by step
//   (Profiles/KineticReplay.h), and a rest gives back to the available
//   charge part of what a heavy load took.
//
// The law is made for a constant current at one temperature; the methods
// differ exactly where a profile is not that, and a battery rested between
// loads gives back part of what a heavy load left behind. Capacity is taken
// at the battery's temperature (TTemperature) and to a depth of discharge;
// both scale every answer.
//
// The profile repeats: a runtime past one period goes on into the next.
// The replay is one pass of one power and one multiply per step (doubles);
// the runtime's last, partial period takes part of a second pass.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Common/Law/Kinetic.h"
#include "Common/Law/Law.h"
#include "Common/Profiles/Profile.h"
#include "Common/Profiles/Temperature.h"

namespace Voltmere {

struct TBank {
    TLaw Law;
    long double Volts = 0;           // nominal: turns a profile in watts into amperes
    long double DepthPercent = 100;  // how far the battery may be discharged
    std::optional<TTemperature> Temperature;
    // The kinetic model fitted to the ratings the law comes from, when it
    // comes from three or more; without it the fourth method is not worked.
    std::optional<TKinetic> Kinetic;
};

struct TRuntime {
    bool Forever = false; // the profile draws no current
    long double Hours = 0;
};

struct TProfileRuntimes {
    long double Scale = 1;          // a profile value times this is amperes
    long double MeanAmperes = 0, PeakAmperes = 0;
    long double PeriodHours = 0;
    long double RatingAmperes = 0;  // I_H = C / H
    long double C20 = 0;            // the law's capacity at 20 h, for the linear method
    long double Factor = 1;         // of the temperature
    long double UsableAh = 0;       // C * depth * factor, at the law's rating
    long double CountedAh = 0;      // what a monitor counts over one period, sum I * (I / I_H)^(n - 1) * dt
    long double DrawnAh = 0;        // the ampere-hours drawn over one period
    TRuntime PerSample, MeanCurrent, Linear;
    std::optional<TRuntime> Kinetic; // with the bank's kinetic model
    // The currents the law was found over (TLaw::Covers), and the shares of
    // the ampere-hours a period draws below and above them: there the law
    // is extrapolated.
    std::optional<TCurrentRange> Covers;
    long double ShareBelow = 0, ShareAbove = 0;
    long double LeastAmperes = 0; // the smallest current a step draws, 0 for none
};
TProfileRuntimes ProfileRuntimes(const TProfile& Profile, const TBank& Bank);

// The C20 capacity it takes to last Days on the profile to the bank's depth
// of discharge, by each method, and how many batteries of UnitC20 that makes
// in parallel. The per-sample count over Days grows as C20^(1 - n) while the
// capacity grows as C20, so the capacity needed is the one root of an
// equation in one power of C20, found at once.
// A log longer than the days asked sizes the bank on its worst run of that
// many days, each run starting where a day of the log starts (with the
// battery full): the run whose per-sample count is largest. Every method,
// the mean current's too, is worked on that run alone.
struct TWorstDays {
    std::size_t FirstDay = 1;      // the run's first day, from 1
    long double LastDay = 1;       // its last, whole or in part
    long double LogDays = 0;       // the log's length in days
    long double MeanAmperes = 0;   // over the run
    long double LogMeanAmperes = 0; // over the whole log
};

struct TBankSize {
    long double Days = 0;
    std::optional<TWorstDays> Worst; // when the log is longer than the days
    long double PerSample = 0, MeanCurrent = 0, Linear = 0; // C20, Ah
    std::optional<long double> UnitC20;
    std::uint64_t Batteries = 0, BatteriesMean = 0, BatteriesLinear = 0;
    // By the kinetic model: qmax scaled until the replay lasts the days,
    // given as the scaled model's capacity at 20 h (which scales with it).
    std::optional<long double> Kinetic;
    std::uint64_t BatteriesKinetic = 0;
};
TBankSize SizeBank(const TProfile& Profile, const TBank& Bank, long double Days,
                   std::optional<long double> UnitC20 = std::nullopt);

// The state of charge against time, in percent of the capacity at the
// battery's temperature, at Points times spread evenly from 0 to EndHours
// (each exact, so a plot drawn through them can only miss between them,
// where the state of charge falls monotonically). Below 0 % it stays at 0.
struct TSocPoint {
    double Hours = 0;
    double Percent = 0;
};
struct TSocSeries {
    std::vector<TSocPoint> PerSample, MeanCurrent, Linear;
    std::vector<TSocPoint> Kinetic; // empty without the bank's kinetic model (KineticSocPercents)
    double EndHours = 0;
    double FloorPercent = 0; // 100 - the depth of discharge
};
TSocSeries SocSeries(const TProfile& Profile, const TBank& Bank, double EndHours, std::size_t Points = 400);

// Where a plot of the runtimes ends: Days when they are asked, otherwise
// the longest finite runtime of the methods, or one period when the battery
// lasts for ever.
double SeriesEndHours(const TProfileRuntimes& Runtimes, std::optional<long double> Days);

// The replay itself, on a profile's own values: the sum of v^N * dt over
// one period, and the seconds into the period at which the running sum
// first reaches Target (0 < Target <= that sum). Exposed for the benchmarks.
double PowerSum(const TProfile& Profile, double N);
double TimeToReach(const TProfile& Profile, double N, double Target);

} // namespace Voltmere
