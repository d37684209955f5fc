#pragma once
// What a battery monitor takes: n on its 0.01 step within its range, and the
// capacity at the 20-hour rate.

#include <cstdint>
#include <vector>

#include "Common/Law/Fit.h"
#include "Common/Law/Law.h"

namespace Voltmere {

struct TMonitorSettings {
    std::int64_t NHundredths = 0; // n on the 0.01 step, clamped to 1.00-1.50
    bool Clamped = false;
    long double C20 = 0;          // the capacity at the 20-hour rate, in Ah
    bool C20Stated = false;       // C20 is stated by the table's ratings, not the law's
    std::vector<long double> C20Ratings; // the capacities stated at 20 h, smallest first
};
TMonitorSettings MonitorSettings(const TLaw& Law);

// After a datasheet fit: when the table holds a rating at exactly 20 h, the
// C20 to enter is that rating's stated capacity, the figure the battery is
// sold by and the monitor's manual asks for, not the fitted line's value
// there (234.68 Ah on a datasheet that states 226); otherwise the fitted
// law's capacity at 20 h. When several ratings state it, their mean: every
// one of them counts alike, so the order of the table cannot change the
// answer (the report says so, and which they were).
TMonitorSettings MonitorSettings(const TFit& Fit);

} // namespace Voltmere
