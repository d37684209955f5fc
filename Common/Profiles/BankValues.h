#pragma once
// The values a load profile is put to a bank with, each with the range a
// battery can have and the message that gives it, so the command line and
// the window refuse the same values in the same words:
//   "--dod '150' is out of range: a depth of discharge is from 1 to 100 %"

// Each is read by ReadInRange (Text/Quantity.h).
#include "Common/Text/Quantity.h"

#include <cmath>
#include <cstdint>

namespace Voltmere {

inline constexpr TValueRange DepthRange{"a depth of discharge", 1, 100, "%"};
inline constexpr TValueRange DaysRange{"the days to last", 0.01L, 365, "days"};
inline constexpr TValueRange TemperatureRange{"a battery's temperature", -40, 60, "°C"};
inline constexpr TValueRange CoefficientRange{"a temperature coefficient", 0, 2, "%/°C"};
inline constexpr TValueRange ReferenceRange{"a reference temperature", -20, 50, "°C"};
inline constexpr TValueRange BatteryC20Range{"a battery's C20", 0.1L, 100000, "Ah"};

// How many batteries of BatteryVolts make the system's SystemVolts in series
// (each string then as many in parallel as the capacity needs), or why they
// cannot: a system's voltage is a whole multiple of its batteries'.
struct TSeries {
    std::uint64_t Count = 1;
    std::string Problem;
};
inline TSeries SeriesOf(long double SystemVolts, long double BatteryVolts)
{
    TSeries Series;
    const long double Ratio = SystemVolts / BatteryVolts;
    const long double Whole = std::round(Ratio);
    // The two voltages are decimals as typed: "12.8" over "3.2" is 4 within
    // the rounding of their binary forms, no more.
    if (!(Whole >= 1 && std::fabs(Ratio - Whole) <= 1e-9L * Ratio)) {
        const std::string Battery = GivenText(BatteryVolts);
        Series.Problem = "the system's " + GivenText(SystemVolts) + " V is not a whole multiple of the battery's "
                       + Battery + " V: batteries of " + Battery + " V in series make " + Battery + " V, "
                       + GivenText(2 * BatteryVolts) + " V, " + GivenText(3 * BatteryVolts) + " V and so on";
        return Series;
    }
    Series.Count = static_cast<std::uint64_t>(Whole);
    return Series;
}

} // namespace Voltmere
