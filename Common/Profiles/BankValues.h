#pragma once
// The values a load profile is put to a bank with, each with the range a
// battery can have and the message that gives it, so the command line and
// the window refuse the same values in the same words:
//   "--dod '150' is out of range: a depth of discharge is from 1 to 100 %"

// Each is read by ReadInRange (Text/Quantity.h).
#include "Common/Text/Quantity.h"

namespace Voltmere {

inline constexpr TValueRange DepthRange{"a depth of discharge", 1, 100, "%"};
inline constexpr TValueRange DaysRange{"the days to last", 0.01L, 365, "days"};
inline constexpr TValueRange TemperatureRange{"a battery's temperature", -40, 60, "°C"};
inline constexpr TValueRange CoefficientRange{"a temperature coefficient", 0, 2, "%/°C"};
inline constexpr TValueRange ReferenceRange{"a reference temperature", -20, 50, "°C"};
inline constexpr TValueRange BatteryC20Range{"a battery's C20", 0.1L, 100000, "Ah"};

} // namespace Voltmere
