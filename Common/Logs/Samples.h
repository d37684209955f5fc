#pragma once
// One timed sample of a logger's file, in the units every log is read into:
// seconds, volts, amperes, watts, ampere-hours, watt-hours, degrees Celsius.
// A quantity the file does not have, or a cell left empty, is NaN: only the
// time is always there. The reader (SampleReader.h) makes these; discharge
// logs and logged load profiles both read them.

#include <cmath>
#include <cstdint>
#include <limits>

namespace Voltmere {

// What a cycler's step column says the row is. Discharge and Charge fix the
// current's sign whatever the file wrote; Unknown leaves the reader's rule.
enum class TStep : std::uint8_t { Unknown, Rest, Charge, Discharge };

inline constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

struct TSample {
    double Seconds = 0;         // since the file's first sample; a clock passing midnight adds a day
    double Volts = NoValue;     // at the terminals, under load or at rest
    double Amperes = NoValue;   // discharge positive, charge negative
    double Watts = NoValue;     // as the device wrote it, discharge positive; not V * I
    double AmpHours = NoValue;  // the device's own charge counter, as it counts
    double WattHours = NoValue; // the device's own energy counter
    double Celsius = NoValue;
    double ChargerAmperes = NoValue; // what a charger or the panels deliver, as written
    double LoadAmperes = NoValue;    // what the loads draw, as written
    TStep Step = TStep::Unknown;
    std::int64_t StepNumber = -1; // a cycler's step index or count as written; -1 when the file has none
    std::uint64_t Line = 0;     // of the file, from 1, for messages
};

inline bool Has(double Value) { return !std::isnan(Value); }

} // namespace Voltmere
